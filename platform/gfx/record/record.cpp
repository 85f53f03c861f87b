// Recording draw calls into a frame: the transform of a region resolved to
// whole destination pixels, the region clipped to its texture, the text
// copied; and comparing two recorded frames. Nothing here allocates, so a
// frame costs no heap whatever it draws.
#include "platform/gfx/record/record.h"

#include <cmath>
#include <cstring>

namespace {

// Beyond this a coordinate is far off the frame; clamping keeps the
// rounding and the int32 arithmetic after it in range.
constexpr double FarAway = 1.0e6;

// Rounds half away from zero, as lround does, without its call: the
// fraction left by truncating is exact for coordinates this near.
int32_t RoundCoordinate(double value)
{
    if (value < -FarAway) value = -FarAway;
    if (value > FarAway) value = FarAway;
    const auto whole = static_cast<int32_t>(value);
    const double fraction = value - whole;
    if (fraction >= 0.5) return whole + 1;
    if (fraction <= -0.5) return whole - 1;
    return whole;
}

GfxCommand* NextCommand(GfxFrame& frame)
{
    if (frame.count == GfxFrameCommandCapacity) {
        ++frame.dropped;
        return nullptr;
    }
    GfxCommand* command = &frame.commands[frame.count++];
    *command = GfxCommand{};
    return command;
}

bool SameCommand(const GfxCommand& a, const GfxCommand& b)
{
    return a.kind == b.kind && a.argb == b.argb && a.texture == b.texture && a.font == b.font &&
           a.turned == b.turned && a.flip == b.flip && a.source.x == b.source.x &&
           a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h &&
           a.dest.x == b.dest.x && a.dest.y == b.dest.y && a.dest.w == b.dest.w &&
           a.dest.h == b.dest.h && a.textStart == b.textStart && a.textLength == b.textLength;
}

}  // namespace

void ResetFrame(GfxFrame& frame)
{
    frame.cleared = false;
    frame.clearArgb = 0;
    frame.count = 0;
    frame.dropped = 0;
    frame.textUsed = 0;
}

bool SameFrame(const GfxFrame& a, const GfxFrame& b)
{
    if (a.cleared != b.cleared || a.clearArgb != b.clearArgb || a.count != b.count ||
        a.dropped != b.dropped || a.textUsed != b.textUsed) {
        return false;
    }
    for (int32_t i = 0; i < a.count; ++i) {
        if (!SameCommand(a.commands[i], b.commands[i])) return false;
    }
    return std::memcmp(a.text, b.text, static_cast<size_t>(a.textUsed)) == 0;
}

// The region's own coordinates (0, 0 at its top-left corner) go through the
// transform's scale and translation. Corners are rounded before the size is
// taken, so regions that meet at a shared edge stay seamless.
void RecordRegion(GfxFrame& frame, GfxTexture* texture, int32_t width, int32_t height, const GfxMatrix& m,
                  const GfxRect& source, uint32_t argb)
{
    if (!std::isfinite(m.m11) || !std::isfinite(m.m22) || !std::isfinite(m.dx) ||
        !std::isfinite(m.dy) || m.m11 == 0.0f || m.m22 == 0.0f) {
        return;
    }
    // Only the part of the region that lies on the texture is drawn, and
    // only where it would have landed.
    const int32_t left = source.left > 0 ? source.left : 0;
    const int32_t top = source.top > 0 ? source.top : 0;
    const int32_t right = source.right < width ? source.right : width;
    const int32_t bottom = source.bottom < height ? source.bottom : height;
    if (left >= right || top >= bottom) return;

    const double x0 = static_cast<double>(left - source.left) * m.m11 + m.dx;
    const double x1 = static_cast<double>(right - source.left) * m.m11 + m.dx;
    const double y0 = static_cast<double>(top - source.top) * m.m22 + m.dy;
    const double y1 = static_cast<double>(bottom - source.top) * m.m22 + m.dy;
    const int32_t destLeft = RoundCoordinate(x0 < x1 ? x0 : x1);
    const int32_t destRight = RoundCoordinate(x0 < x1 ? x1 : x0);
    const int32_t destTop = RoundCoordinate(y0 < y1 ? y0 : y1);
    const int32_t destBottom = RoundCoordinate(y0 < y1 ? y1 : y0);
    if (destRight <= destLeft || destBottom <= destTop) return;
    if (destRight <= 0 || destBottom <= 0 || destLeft >= GfxFrameWidth || destTop >= GfxFrameHeight) {
        return;
    }

    GfxCommand* command = NextCommand(frame);
    if (command == nullptr) return;
    command->kind = GfxCommandKind::Region;
    command->argb = argb;
    command->texture = texture;
    command->dest = GfxFrameRect{destLeft, destTop, destRight - destLeft, destBottom - destTop};
    const bool mirrorX = m.m11 < 0.0f;
    const bool mirrorY = m.m22 < 0.0f;
    if (mirrorX && mirrorY) {
        // A half turn: the same texels, read from the turned copy.
        command->turned = 1;
        command->source =
            GfxFrameRect{width - right, height - bottom, right - left, bottom - top};
    } else {
        command->flip = (mirrorX ? GfxFlipHorizontal : 0) | (mirrorY ? GfxFlipVertical : 0);
        command->source = GfxFrameRect{left, top, right - left, bottom - top};
    }
}

void RecordText(GfxFrame& frame, GfxFont* font, const char* text, const GfxRect& rect, uint32_t argb)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const size_t length = std::strlen(text);
    const size_t room = static_cast<size_t>(GfxFrameTextCapacity - frame.textUsed);
    if (length > room) {
        ++frame.dropped;
        return;
    }
    GfxCommand* command = NextCommand(frame);
    if (command == nullptr) return;
    command->kind = GfxCommandKind::Text;
    command->argb = argb;
    command->font = font;
    command->dest = GfxFrameRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    command->textStart = frame.textUsed;
    command->textLength = static_cast<int32_t>(length);
    std::memcpy(frame.text + frame.textUsed, text, length);
    frame.textUsed += static_cast<int32_t>(length);
}
