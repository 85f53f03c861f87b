// Recording back end: no pixels, only a log of the calls made.
#include "tests/doubles/graphics_record.h"

namespace {

std::vector<GfxCall> g_calls;
std::vector<GfxCall> g_presented;
int64_t g_presents = 0;

// Distinct non-null handles; the recording back end owns no real objects.
char g_system;
char g_device;
// Each loaded texture gets this same address, so a log tells a texture from a font but not one
// texture from another.
char g_texture;
char g_font;
char g_sprite;

// For calls without arguments to keep; the unused fields are zero or empty.
void Record(GfxCallKind kind)
{
    g_calls.push_back(GfxCall{kind, 0, {}, {}, nullptr, {}});
}

}  // namespace

// Returns the live log, not a copy: a later GfxClear empties it, so copy what must outlast the
// frame.
const std::vector<GfxCall>& RecordedCalls()
{
    return g_calls;
}

// Unlike GfxClear, leaves no Clear entry behind.
void ClearRecording()
{
    g_calls.clear();
}

int64_t RecordedPresents()
{
    return g_presents;
}

const std::vector<GfxCall>& PresentedCalls()
{
    return g_presented;
}

GfxSystem* GfxCreateSystem()
{
    return reinterpret_cast<GfxSystem*>(&g_system);
}

GfxDevice* GfxCreateDevice(GfxSystem*, GfxWindow*)
{
    return reinterpret_cast<GfxDevice*>(&g_device);
}

GfxTexture* GfxLoadTexture(GfxDevice*, const char*, int32_t, int32_t, uint32_t)
{
    return reinterpret_cast<GfxTexture*>(&g_texture);
}

void GfxExpectRows(GfxTexture*, int32_t) {}
void GfxExpectCells(GfxTexture*, int32_t) {}

GfxFont* GfxCreateFont(GfxDevice*, int32_t, int32_t, const char*)
{
    return reinterpret_cast<GfxFont*>(&g_font);
}

// Nothing is read ahead: the recorded objects need no files.
void GfxPrepareTexture(const char*, int32_t, int32_t, uint32_t) {}
void GfxPrepareFont(int32_t, int32_t, const char*) {}

GfxSprite* GfxCreateSprite(GfxDevice*)
{
    return reinterpret_cast<GfxSprite*>(&g_sprite);
}

void GfxRelease(GfxSprite*) {}
void GfxRelease(GfxFont*) {}
void GfxRelease(GfxTexture*) {}
void GfxRelease(GfxDevice*) {}
void GfxRelease(GfxSystem*) {}

const char* GfxLastError()
{
    return "";
}

void GfxClear(GfxDevice*, uint32_t argb)
{
    // Must come before the push, so that Clear is the first entry of its frame.
    g_calls.clear();
    g_calls.push_back(GfxCall{GfxCallKind::Clear, argb, {}, {}, nullptr, {}});
}

void GfxBeginScene(GfxDevice*) { Record(GfxCallKind::BeginScene); }
void GfxEndScene(GfxDevice*) { Record(GfxCallKind::EndScene); }
void GfxBeginSprites(GfxSprite*) { Record(GfxCallKind::BeginSprites); }
void GfxEndSprites(GfxSprite*) { Record(GfxCallKind::EndSprites); }
void GfxPresent(GfxDevice*)
{
    Record(GfxCallKind::Present);
    ++g_presents;
    g_presented = g_calls;
}

void GfxSetTransform(GfxSprite*, const GfxMatrix& transform)
{
    g_calls.push_back(GfxCall{GfxCallKind::SetTransform, 0, transform, {}, nullptr, {}});
}

void GfxDrawRegion(GfxSprite*, GfxTexture* texture, const GfxRect& source, uint32_t argb)
{
    g_calls.push_back(GfxCall{GfxCallKind::DrawRegion, argb, {}, source, texture, {}});
}

void GfxDrawText(GfxFont* font, GfxSprite*, const char* text, const GfxRect& rect, uint32_t argb)
{
    // The text is copied into the entry's string, so the caller may reuse its buffer; it must not
    // be null.
    g_calls.push_back(GfxCall{GfxCallKind::DrawText, argb, {}, rect, font, text});
}

bool GfxWriteFrame(GfxDevice*, const char*)
{
    return false;
}
