// A back end that draws nothing and records nothing, for measuring the
// game's own work per tick apart from any drawing.
#include "platform/graphics.h"

namespace {

// One byte whose address stands in for every object this back end hands out. The create and load
// calls return it through Handle, so a caller that checks for null sees success, and since nothing
// is allocated the release calls have nothing to free.
char g_handle;

// T can't be deduced and must be named by the caller. The result is a token to pass around: no T
// lives at that address, so it must not be dereferenced.
template <typename T>
T* Handle()
{
    return reinterpret_cast<T*>(&g_handle);
}

}  // namespace

GfxSystem* GfxCreateSystem() { return Handle<GfxSystem>(); }
GfxDevice* GfxCreateDevice(GfxSystem*, GfxWindow*) { return Handle<GfxDevice>(); }
GfxTexture* GfxLoadTexture(GfxDevice*, const char*, int32_t, int32_t, uint32_t) { return Handle<GfxTexture>(); }
void GfxExpectRows(GfxTexture*, int32_t) {}
void GfxExpectCells(GfxTexture*, int32_t) {}
GfxFont* GfxCreateFont(GfxDevice*, int32_t, int32_t, const char*) { return Handle<GfxFont>(); }
void GfxPrepareTexture(const char*, int32_t, int32_t, uint32_t) {}
void GfxPrepareFont(int32_t, int32_t, const char*) {}
GfxSprite* GfxCreateSprite(GfxDevice*) { return Handle<GfxSprite>(); }
void GfxRelease(GfxSprite*) {}
void GfxRelease(GfxFont*) {}
void GfxRelease(GfxTexture*) {}
void GfxRelease(GfxDevice*) {}
void GfxRelease(GfxSystem*) {}
const char* GfxLastError() { return ""; }
void GfxClear(GfxDevice*, uint32_t) {}
void GfxBeginScene(GfxDevice*) {}
void GfxEndScene(GfxDevice*) {}
void GfxBeginSprites(GfxSprite*) {}
void GfxEndSprites(GfxSprite*) {}
void GfxSetTransform(GfxSprite*, const GfxMatrix&) {}
void GfxDrawRegion(GfxSprite*, GfxTexture*, const GfxRect&, uint32_t) {}
void GfxDrawText(GfxFont*, GfxSprite*, const char*, const GfxRect&, uint32_t) {}
void GfxPresent(GfxDevice*) {}
bool GfxWriteFrame(GfxDevice*, const char*) { return false; }
