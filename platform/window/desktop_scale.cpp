// The whole scale an X11 desktop draws at, from GDK_SCALE or the X
// resources' Xft.dpi. No X11 or SDL here: desktop_x11.cpp reads the two.
#include <cstdlib>
#include <cstring>

#include "platform/window/desktop_scale.h"

namespace {

constexpr int32_t MaxDesktopScale = 16;

// A whole number from 1 to MaxDesktopScale that is all of text, else 0.
int32_t WholeScale(const char* text)
{
    if (text == nullptr || text[0] == '\0') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 1 && value <= MaxDesktopScale ? static_cast<int32_t>(value) : 0;
}

}  // namespace

int32_t DesktopScale(const char* gdkScale, const char* resources)
{
    const int32_t fromGdk = WholeScale(gdkScale);
    if (fromGdk > 0) return fromGdk;
    static const char Name[] = "Xft.dpi:";
    const size_t nameLength = sizeof Name - 1;
    // The resource database's lines are "name:\tvalue".
    for (const char* line = resources; line != nullptr && *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        if (std::strncmp(line, Name, nameLength) == 0) {
            char* after = nullptr;
            const double dpi = std::strtod(line + nameLength, &after);
            // 96 dots per inch is the scale of 1; a scale between two whole
            // ones counts as the lower one.
            if (after != line + nameLength && dpi >= 96.0 && dpi < 96.0 * (MaxDesktopScale + 1)) {
                return static_cast<int32_t>(dpi / 96.0);
            }
            return 1;
        }
        line = end != nullptr ? end + 1 : nullptr;
    }
    return 1;
}
