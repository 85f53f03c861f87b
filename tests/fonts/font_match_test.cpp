// The faces fontconfig hands the menus and the About text, on made-up
// font configurations: with only DejaVu's folder and no matching rules (a
// configuration without conf.d), the menus' face is still DejaVu Sans,
// not the first face fontconfig falls back to (DejaVu's serif maths face);
// with the rules it is the same; and the face named is the one used.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fonts/fonts.h"

namespace fs = std::filesystem;

TEST(SansFace, TheFaceFoundIsSansSerifAndNamedAsItIs)
{
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!fs::exists(dejavu + "/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu fonts in " << dejavu;
    const fs::path folder = fs::path(testing::TempDir()) / ("tolvane-fonts-" + std::to_string(getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* name;
        bool rules;  // the system's matching rules (conf.d) included
    } cases[] = {
        {"only DejaVu's folder, no matching rules", false},
        {"only DejaVu's folder, with the system's rules", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path conf = folder / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << dejavu << "</dir>\n"
                            << "  <cachedir>" << (folder / "cache").string() << "</cachedir>\n"
                            << (c.rules ? "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n" : "")
                            << "</fontconfig>\n";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        ASSERT_TRUE(StartFontLookup());
        for (const int32_t weight : {400, 700}) {
            FontFace face{};
            ASSERT_TRUE(FindSansFace(weight, face)) << weight;
            EXPECT_STREQ(face.family, "DejaVu Sans") << weight;
            EXPECT_NE(std::strstr(face.path, "DejaVuSans"), nullptr) << face.path;
            EXPECT_FALSE(face.hasHangul);
        }
        EndFontLookup();
        unsetenv("FONTCONFIG_FILE");
    }
    fs::remove_all(folder);
}
