// Checks the art tool's output: reproducible bytes, sheet layout, openings readable at the
// cell edges, transparency where the game expects it, and no colour-key black in tiles.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

namespace fs = std::filesystem;

constexpr int kTile = 64;
const char* const kIcons[] = {"icon16.png", "icon32.png", "icon48.png", "icon64.png", "icon128.png", "icon256.png"};
const char* const kOutputs[] = {"tile.pdn", "tile@2x.pdn", "tile@3x.pdn", "tile@4x.pdn", "icon16.png",
                                "icon32.png", "icon48.png", "icon64.png", "icon128.png", "icon256.png",
                                "icon192.png", "icon512.png", "tolvane.ico", "installer.bmp"};

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Decoded DecodePng(const std::vector<std::uint8_t>& bytes) {
    Decoded out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return out;
}

bool RunTool(const fs::path& outDir) {
    fs::remove_all(outDir);
    const std::string command = std::string("\"") + TOLVANE_ART_EXE + "\" \"" + outDir.string() + "\"";
    return std::system(command.c_str()) == 0;
}

class ArtOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path scratch = TOLVANE_ART_SCRATCH;
        toolRan = RunTool(scratch / "first") && RunTool(scratch / "second");
        for (const char* name : kOutputs) {
            first[name] = ReadBytes(scratch / "first" / name);
            second[name] = ReadBytes(scratch / "second" / name);
        }
        sheet = DecodePng(first["tile.pdn"]);
    }

    void SetUp() override {
        ASSERT_TRUE(toolRan);
        ASSERT_EQ(sheet.width, 640);
        ASSERT_EQ(sheet.height, 480);
    }

    // Top-left texel of the cell holding `code` in the band starting at sheet row `band`.
    static void CellOrigin(int code, int band, int& x, int& y) {
        x = (code % 10) * kTile;
        y = (code / 10 + band) * kTile;
    }

    static inline bool toolRan = false;
    static inline std::map<std::string, std::vector<std::uint8_t>> first, second;
    static inline Decoded sheet;
};

const int kBands[] = {0, 2, 4}; // resting, marked, hover

TEST_F(ArtOutput, SameBytesOnEveryRun) {
    for (const char* name : kOutputs) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(first[name].empty());
        EXPECT_EQ(first[name], second[name]);
    }
}

// Every icon is drawn at its own size, not scaled from another: its outline is as sharp
// at 256 pixels as at 16, no more than two pixels from clear to opaque across the
// top-left tile's left edge.
TEST_F(ArtOutput, IconsAreSquareAtTheirNamedSizeWithSharpEdges) {
    const struct { const char* name; int size; } icons[] = {
        {"icon16.png", 16}, {"icon32.png", 32}, {"icon48.png", 48},
        {"icon64.png", 64}, {"icon128.png", 128}, {"icon256.png", 256},
        {"icon192.png", 192}, {"icon512.png", 512}};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        Decoded image = DecodePng(first[icon.name]);
        ASSERT_EQ(image.width, icon.size);
        ASSERT_EQ(image.height, icon.size);
        const int y = icon.size / 4;
        int firstInk = -1, firstOpaque = -1;
        for (int x = 0; x < icon.size / 2 && firstOpaque < 0; ++x) {
            const int alpha = image.At(x, y)[3];
            if (alpha > 0 && firstInk < 0) firstInk = x;
            if (alpha == 255) firstOpaque = x;
        }
        ASSERT_GE(firstInk, 0);
        ASSERT_GE(firstOpaque, 0);
        EXPECT_LE(firstOpaque - firstInk, 2);
    }
}

// Openings per code as the game reads them; written out rather than derived from the
// mask so a wrong bit order in the tool shows up here.
// The Windows icon holds every icon PNG byte for byte, each entry naming its size (0 for
// 256), 32 bits per pixel, and where its bytes lie; nothing lies beyond the last one.
TEST_F(ArtOutput, WindowsIconHoldsEveryIconPng) {
    const std::vector<std::uint8_t>& ico = first["tolvane.ico"];
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(ico.at(at) | ico.at(at + 1) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(u16(0), 0u);
    EXPECT_EQ(u16(2), 1u);
    ASSERT_EQ(u16(4), std::size(kIcons));
    std::size_t end = 6 + 16 * std::size(kIcons);
    const int sizes[] = {16, 32, 48, 64, 128, 256};
    for (std::size_t i = 0; i < std::size(kIcons); ++i) {
        SCOPED_TRACE(kIcons[i]);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico.at(entry), sizes[i] % 256);
        EXPECT_EQ(ico.at(entry + 1), sizes[i] % 256);
        EXPECT_EQ(u16(entry + 4), 1u);
        EXPECT_EQ(u16(entry + 6), 32u);
        const std::uint32_t length = u32(entry + 8), offset = u32(entry + 12);
        ASSERT_EQ(offset, end);
        ASSERT_LE(offset + length, ico.size());
        EXPECT_EQ(std::vector<std::uint8_t>(ico.begin() + offset, ico.begin() + offset + length),
                  first[kIcons[i]]);
        end = offset + length;
    }
    EXPECT_EQ(end, ico.size());
}

// The Windows icon's entries, each decoded; empty where the table does not hold.
std::vector<Decoded> IcoImages(const std::vector<std::uint8_t>& ico) {
    std::vector<Decoded> images;
    if (ico.size() < 6) return images;
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(ico[at] | ico[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::size_t count = u16(4);
    if (ico.size() < 6 + 16 * count) return {};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = u32(6 + 16 * i + 8), offset = u32(6 + 16 * i + 12);
        if (offset > ico.size() || length > ico.size() - offset) return {};
        images.push_back(DecodePng(std::vector<std::uint8_t>(ico.begin() + offset, ico.begin() + offset + length)));
    }
    return images;
}

bool SamePicture(const Decoded& a, const Decoded& b) {
    return a.width > 0 && a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// What lies in resources/ is what the tool draws today: the same pixels in
// every PNG and in every entry of the Windows icon, the same bytes in the
// installer's picture (the compressed bytes may differ with the zlib that
// wrote them, so they are not compared).
TEST_F(ArtOutput, CommittedArtIsWhatTheToolDraws) {
    const fs::path resources = TOLVANE_ART_RESOURCES;
    for (const char* name : kOutputs) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> committed = ReadBytes(resources / name);
        ASSERT_FALSE(committed.empty());
        const std::string file = name;
        if (file == "installer.bmp") {
            EXPECT_EQ(committed, first[name]);
        } else if (file == "tolvane.ico") {
            const std::vector<Decoded> ours = IcoImages(committed), drawn = IcoImages(first[name]);
            ASSERT_EQ(ours.size(), std::size(kIcons));
            ASSERT_EQ(drawn.size(), std::size(kIcons));
            for (std::size_t i = 0; i < ours.size(); ++i) {
                SCOPED_TRACE(kIcons[i]);
                EXPECT_TRUE(SamePicture(ours[i], drawn[i]));
            }
        } else {
            EXPECT_TRUE(SamePicture(DecodePng(committed), DecodePng(first[name])));
        }
    }
}

// The installer's side picture: a 164 by 314 BMP of 24 bits a pixel, its
// rows bottom first, with the icon over the blue near its top.
TEST_F(ArtOutput, InstallerPictureIsABmpWithTheIcon) {
    const std::vector<std::uint8_t>& bmp = first["installer.bmp"];
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bmp.at(at) | bmp.at(at + 1) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(18), 164u);
    EXPECT_EQ(u32(22), 314u);
    EXPECT_EQ(u16(28), 24u);
    EXPECT_EQ(u32(30), 0u);
    ASSERT_EQ(bmp.size(), 54u + 164u * 3 * 314);
    // Blue, green, red of the pixel at (x, y) counted from the top.
    auto pixel = [&](int x, int y) { return &bmp[54 + (static_cast<std::size_t>(313 - y) * 164 + x) * 3]; };
    const std::uint8_t* corner = pixel(0, 0);
    EXPECT_GT(corner[0], corner[2]) << "blue at the top left";
    const std::uint8_t* below = pixel(0, 313);
    EXPECT_LT(below[0], corner[0]) << "darker at the bottom";
    // The icon's top-left tile, 128 pixels wide at (18, 48): its light
    // face, not the background's blue.
    const std::uint8_t* face = pixel(18 + 16, 48 + 16);
    EXPECT_GT(face[2], 150) << "the icon near the top";
}

TEST_F(ArtOutput, EdgeMiddlesAreOpaqueExactlyOnOpenSides) {
    const struct { int code; const char* open; } cases[] = {
        {0, "R"},    {1, "L"},    {2, "LR"},    {3, "D"},    {4, "DR"},
        {5, "DL"},   {6, "DLR"},  {7, "U"},     {8, "UR"},   {9, "UL"},
        {10, "ULR"}, {11, "UD"},  {12, "UDR"},  {13, "UDL"}, {14, "UDLR"},
    };
    // Both texels straddling the middle of each edge, in cell coordinates.
    const struct { char side; int x[2], y[2]; } edges[] = {
        {'U', {31, 32}, {0, 0}},
        {'D', {31, 32}, {63, 63}},
        {'L', {0, 0}, {31, 32}},
        {'R', {63, 63}, {31, 32}},
    };
    for (int band : kBands) {
        for (const auto& c : cases) {
            int cellX, cellY;
            CellOrigin(c.code, band, cellX, cellY);
            for (const auto& edge : edges) {
                const bool open = std::string(c.open).find(edge.side) != std::string::npos;
                for (int i = 0; i < 2; ++i) {
                    const int alpha = sheet.At(cellX + edge.x[i], cellY + edge.y[i])[3];
                    SCOPED_TRACE(::testing::Message() << "band " << band << " code " << c.code << " side " << edge.side);
                    if (open)
                        EXPECT_GT(alpha, 200);
                    else
                        EXPECT_EQ(alpha, 0);
                }
            }
        }
    }
}

// The larger sheets are the same art drawn at their own resolution: averaged back down
// to the 1x sheet's texels they match it, yet they are not its texels repeated.
TEST_F(ArtOutput, LargerSheetsAreTheSameArtAtTheirOwnResolution) {
    for (int factor = 2; factor <= 4; ++factor) {
        const std::string name = "tile@" + std::to_string(factor) + "x.pdn";
        SCOPED_TRACE(name);
        const Decoded large = DecodePng(first[name]);
        ASSERT_EQ(large.width, 640 * factor);
        ASSERT_EQ(large.height, 480 * factor);
        long worstAlpha = 0;
        double colourError = 0;
        long opaque = 0;
        long detailed = 0;
        for (int y = 0; y < 6 * kTile; ++y) {
            for (int x = 0; x < 640; ++x) {
                long sum[4] = {0, 0, 0, 0};
                bool uniform = true;
                const std::uint8_t* corner = large.At(x * factor, y * factor);
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        const std::uint8_t* t = large.At(x * factor + dx, y * factor + dy);
                        for (int i = 0; i < 3; ++i) sum[i] += t[i] * t[3];
                        sum[3] += t[3];
                        uniform = uniform && std::equal(t, t + 4, corner);
                    }
                }
                const std::uint8_t* small = sheet.At(x, y);
                const long alpha = sum[3] / (factor * factor);
                worstAlpha = std::max(worstAlpha, std::labs(alpha - small[3]));
                if (small[3] == 255 && sum[3] == 255L * factor * factor) {
                    ++opaque;
                    for (int i = 0; i < 3; ++i) colourError += std::abs(sum[i] / (255.0 * factor * factor) - small[i]);
                    if (!uniform) ++detailed;
                }
            }
        }
        ASSERT_GT(opaque, 0);
        EXPECT_LE(worstAlpha, 48) << "an edge lies elsewhere than in the 1x sheet";
        EXPECT_LT(colourError / (3.0 * opaque), 2.0) << "the colours differ from the 1x sheet";
        EXPECT_GT(detailed, opaque / 4) << "mostly blocks of one colour: a stretched 1x sheet";
    }
}

TEST_F(ArtOutput, UnusedCellsAreFullyTransparent) {
    for (int band : kBands) {
        for (int column = 5; column < 10; ++column) {
            const int cellX = column * kTile, cellY = (band + 1) * kTile;
            int visible = 0;
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x) visible += sheet.At(cellX + x, cellY + y)[3] != 0;
            EXPECT_EQ(visible, 0) << "band " << band << " column " << column;
        }
    }
}

// The loader turns exactly opaque black into transparency, so no tile or icon may use it.
TEST_F(ArtOutput, NoOpaqueBlackInTilesOrIcons) {
    auto countBlack = [](const Decoded& image, int rows) {
        int black = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* t = image.At(x, y);
                black += t[0] == 0 && t[1] == 0 && t[2] == 0 && t[3] == 255;
            }
        }
        return black;
    };
    EXPECT_EQ(countBlack(sheet, 6 * kTile), 0) << "tile.pdn bands";
    for (const char* name : kIcons) {
        Decoded icon = DecodePng(first[name]);
        EXPECT_EQ(countBlack(icon, icon.height), 0) << name;
    }
}

// Linear filtering mixes a transparent texel's colour into its visible neighbour; that
// colour must be close to the neighbour's or scaled tiles get a dark fringe.
TEST_F(ArtOutput, TransparentTexelsNextToTheShapeCarryItsColour) {
    const int kMaxChannelGap = 80;
    const int steps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int band : kBands) {
        for (int code = 0; code < 15; ++code) {
            int cellX, cellY;
            CellOrigin(code, band, cellX, cellY);
            int worst = 0;
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    const std::uint8_t* t = sheet.At(cellX + x, cellY + y);
                    if (t[3] != 0) continue;
                    for (const auto& step : steps) {
                        const int nx = x + step[0], ny = y + step[1];
                        if (nx < 0 || ny < 0 || nx >= kTile || ny >= kTile) continue;
                        const std::uint8_t* n = sheet.At(cellX + nx, cellY + ny);
                        if (n[3] < 128) continue;
                        for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(t[i] - n[i]));
                    }
                }
            }
            EXPECT_LE(worst, kMaxChannelGap) << "band " << band << " code " << code;
        }
    }
}

// A marked or hovered tile must not be mistaken for a resting one: compare a texel on the
// block face, away from every pipe.
TEST_F(ArtOutput, LooksDifferOnTheBlockFace) {
    const int faceX = 14, faceY = 14;
    auto faceColour = [](int code, int band) {
        int x, y;
        CellOrigin(code, band, x, y);
        return sheet.At(x + faceX, y + faceY);
    };
    for (int code = 0; code < 15; ++code) {
        const std::uint8_t* rest = faceColour(code, 0);
        for (int band : {2, 4}) {
            const std::uint8_t* other = faceColour(code, band);
            int gap = 0;
            for (int i = 0; i < 3; ++i) gap += std::abs(rest[i] - other[i]);
            EXPECT_GE(gap, 30) << "band " << band << " code " << code;
        }
    }
}

} // namespace

// On a full disk (here a limit on the size of a file, which tile@2x.pdn
// is over) the tool fails, and what stood at the file it could not write
// stays whole, with no new file of its left beside it.
TEST(ArtTool, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path dir = fs::path(TOLVANE_ART_SCRATCH) / "full-disk";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "tile@2x.pdn") << "the sheet before";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100 * 1024, 100 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
        const std::string out = dir.string();
        execl(TOLVANE_ART_EXE, TOLVANE_ART_EXE, out.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::uint8_t> kept = ReadBytes(dir / "tile@2x.pdn");
    EXPECT_TRUE(std::string(kept.begin(), kept.end()) == "the sheet before")
        << "tile@2x.pdn now holds " << kept.size() << " other bytes";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tile.pdn", "tile@2x.pdn"}));
    fs::remove_all(dir);
}
