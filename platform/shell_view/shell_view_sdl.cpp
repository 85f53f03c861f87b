// Drawing of the menu bar, its open menu and the About box with SDL2, in
// the look of a classic desktop: light grey faces, bevelled 3D edges, a
// blue caption. It draws over the game's frame through the graphics back
// end's overlay, in picture pixels mapped to the window's through the
// picture's placement; its font is a sans-serif face found through
// fontconfig, one with Hangul where there is one, opened at the picture's
// scale, its labels rendered once per scale and kept.
#include "platform/shell_view/shell_view.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/files/files.h"
#include "platform/fonts/fonts.h"
#include "platform/gfx/gfx.h"

namespace {

constexpr int32_t FontPixels = 12;
constexpr int32_t MaxLabels = 24;
constexpr int32_t MaxLabelBytes = 96;

struct Colour {
    Uint8 r, g, b;
};

constexpr Colour Face{212, 208, 200};
constexpr Colour Highlight{255, 255, 255};
constexpr Colour Shadow{128, 128, 128};
constexpr Colour DarkShadow{64, 64, 64};
constexpr Colour Text{0, 0, 0};
constexpr Colour Selection{10, 36, 106};
constexpr Colour CaptionStart{10, 36, 106};
constexpr Colour CaptionEnd{166, 202, 240};

// One label rendered white on transparent, tinted when drawn; the
// mnemonic's underline lies at underlineX, underlineWidth wide.
struct Label {
    const char* source;
    TTF_Font* font;
    SDL_Texture* texture;
    int32_t width;
    int32_t height;
    int32_t underlineX;
    int32_t underlineWidth;
};

// A face as fontconfig found it, for opening it again at another size.
struct FaceFile {
    char path[1024];
    int index;
};

char g_uiError[1536];
char g_uiWarning[512];
GfxDevice* g_uiDevice = nullptr;
FaceFile g_regularFace{};
FaceFile g_boldFace{};
TTF_Font* g_regular = nullptr;
TTF_Font* g_bold = nullptr;
int32_t g_fontPixels = 0;  // the size the fonts are open at
// The placement of the picture being drawn; every position below is in
// picture pixels and goes through it.
PicturePlacement g_placement = PlacePictureAt(1);
SDL_Texture* g_icon = nullptr;
bool g_ttfStarted = false;
Label g_labels[MaxLabels];
int32_t g_labelCount = 0;
UiMenuView g_menuView{};
UiAboutView g_aboutView{};

void SetColour(SDL_Renderer* renderer, Colour colour)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
}

// The menu font's size at the picture's scale.
int32_t ScaledFontPixels()
{
    const int32_t pixels = static_cast<int32_t>(FontPixels * PictureScale(g_placement) + 0.5);
    return pixels > 0 ? pixels : 1;
}

SDL_Rect ToWindow(const GfxRect& rect)
{
    const GfxRect w = WindowRect(g_placement, rect);
    return SDL_Rect{w.left, w.top, w.right - w.left, w.bottom - w.top};
}

void Fill(SDL_Renderer* renderer, const GfxRect& rect, Colour colour)
{
    SetColour(renderer, colour);
    const SDL_Rect area = ToWindow(rect);
    SDL_RenderFillRect(renderer, &area);
}

// Lines and points are a picture pixel thick, whatever the scale.
void HLine(SDL_Renderer* renderer, int32_t x0, int32_t x1, int32_t y, Colour colour)
{
    Fill(renderer, GfxRect{x0, y, x1 + 1, y + 1}, colour);
}

void VLine(SDL_Renderer* renderer, int32_t x, int32_t y0, int32_t y1, Colour colour)
{
    Fill(renderer, GfxRect{x, y0, x + 1, y1 + 1}, colour);
}

void Point(SDL_Renderer* renderer, int32_t x, int32_t y)
{
    const SDL_Rect area = ToWindow(GfxRect{x, y, x + 1, y + 1});
    SDL_RenderFillRect(renderer, &area);
}

// A one-pixel edge: topLeft along the top and left, bottomRight along the
// bottom and right.
void Edge(SDL_Renderer* renderer, const GfxRect& rect, Colour topLeft, Colour bottomRight)
{
    const int32_t right = rect.right - 1;
    const int32_t bottom = rect.bottom - 1;
    HLine(renderer, rect.left, right - 1, rect.top, topLeft);
    VLine(renderer, rect.left, rect.top, bottom - 1, topLeft);
    HLine(renderer, rect.left, right, bottom, bottomRight);
    VLine(renderer, right, rect.top, bottom, bottomRight);
}

GfxRect Shrink(const GfxRect& rect, int32_t by)
{
    return GfxRect{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// The two-pixel raised edge of windows, menus and buttons.
void RaisedEdge(SDL_Renderer* renderer, const GfxRect& rect)
{
    Edge(renderer, rect, Face, DarkShadow);
    Edge(renderer, Shrink(rect, 1), Highlight, Shadow);
}

const Label* FindLabel(const char* text, TTF_Font* font)
{
    for (int32_t i = 0; i < g_labelCount; ++i) {
        if (g_labels[i].source == text && g_labels[i].font == font) {
            return &g_labels[i];
        }
    }
    if (g_labelCount == MaxLabels) {
        return nullptr;
    }
    // The shown text is the label without its '&'; the letter after it is
    // the mnemonic and is underlined.
    char shown[MaxLabelBytes];
    int32_t length = 0;
    int32_t mnemonicAt = -1;
    for (const char* c = text; *c != '\0' && length < MaxLabelBytes - 1; ++c) {
        if (*c == '&' && c[1] != '\0') {
            ++c;
            if (*c != '&') {
                mnemonicAt = length;
            }
        }
        shown[length++] = *c;
    }
    shown[length] = '\0';
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, length > 0 ? shown : " ", white);
    if (surface == nullptr) {
        return nullptr;
    }
    Label& label = g_labels[g_labelCount];
    label = Label{text, font, nullptr, surface->w, surface->h, 0, 0};
    label.texture = SDL_CreateTextureFromSurface(GfxSdlRenderer(g_uiDevice), surface);
    SDL_FreeSurface(surface);
    if (label.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    if (mnemonicAt >= 0) {
        char prefix[MaxLabelBytes];
        std::memcpy(prefix, shown, static_cast<size_t>(mnemonicAt));
        prefix[mnemonicAt] = '\0';
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, prefix, &w, &h);
        label.underlineX = w;
        const char letter[2] = {shown[mnemonicAt], '\0'};
        TTF_SizeUTF8(font, letter, &w, &h);
        label.underlineWidth = w;
    }
    ++g_labelCount;
    return &label;
}

// The window pixels of a picture pixel's width, at least one.
int32_t PixelSize()
{
    const int32_t size = WindowX(g_placement, 1) - WindowX(g_placement, 0);
    return size > 0 ? size : 1;
}

// Draws a label with its top-left at the window pixel (x, y), shifted by
// shift picture pixels (a pushed button's label moves down and right).
void DrawLabel(SDL_Renderer* renderer, const char* text, TTF_Font* font, int32_t x, int32_t y,
               int32_t shift, Colour colour)
{
    const Label* label = FindLabel(text, font);
    if (label == nullptr) {
        return;
    }
    x += shift * PixelSize();
    y += shift * PixelSize();
    SDL_SetTextureColorMod(label->texture, colour.r, colour.g, colour.b);
    const SDL_Rect dest{x, y, label->width, label->height};
    SDL_RenderCopy(renderer, label->texture, nullptr, &dest);
    if (label->underlineWidth > 0) {
        const SDL_Rect line{x + label->underlineX, y + TTF_FontAscent(font) + PixelSize(),
                            label->underlineWidth, PixelSize()};
        SetColour(renderer, colour);
        SDL_RenderFillRect(renderer, &line);
    }
}

// Where a label goes to lie centred in a picture rectangle, in window pixels.
int32_t CentredLeft(const GfxRect& rect, const char* text, TTF_Font* font)
{
    const Label* label = FindLabel(text, font);
    const SDL_Rect area = ToWindow(rect);
    return area.x + (area.w - (label == nullptr ? 0 : label->width)) / 2;
}

int32_t CentredTop(const GfxRect& rect, TTF_Font* font)
{
    const SDL_Rect area = ToWindow(rect);
    return area.y + (area.h - TTF_FontHeight(font)) / 2;
}

int32_t WindowLeft(int32_t pictureX)
{
    return WindowX(g_placement, pictureX);
}

void DrawMenuBar(SDL_Renderer* renderer, const UiMenuView& view)
{
    Fill(renderer, view.bar, Face);
    for (int32_t i = 0; i < view.titleCount; ++i) {
        const UiEntry& title = view.titles[i];
        const bool hot = i == view.hotTitle;
        const bool sunken = hot && view.hotLook == UiTitleSunken;
        if (hot) {
            if (sunken) {
                Edge(renderer, title.rect, Shadow, Highlight);
            } else {
                Edge(renderer, title.rect, Highlight, Shadow);
            }
        }
        DrawLabel(renderer, title.label, g_regular, CentredLeft(title.rect, title.label, g_regular),
                  CentredTop(title.rect, g_regular), sunken ? 1 : 0, Text);
    }
    if (!view.dropped) {
        return;
    }
    Fill(renderer, view.dropRect, Face);
    RaisedEdge(renderer, view.dropRect);
    for (int32_t i = 0; i < view.itemCount; ++i) {
        const UiEntry& item = view.items[i];
        const bool hot = i == view.hotItem;
        if (hot) {
            Fill(renderer, item.rect, Selection);
        }
        DrawLabel(renderer, item.label, g_regular, WindowLeft(item.rect.left + view.itemTextIndent),
                  CentredTop(item.rect, g_regular), 0, hot ? Highlight : Text);
    }
}

void DrawCaption(SDL_Renderer* renderer, const GfxRect& caption)
{
    // The caption runs from dark to light blue, left to right, one colour
    // per window column.
    const SDL_Rect area = ToWindow(caption);
    const int32_t span = area.w > 1 ? area.w - 1 : 1;
    for (int32_t x = 0; x < area.w; ++x) {
        const Colour colour{
            static_cast<Uint8>(CaptionStart.r + (CaptionEnd.r - CaptionStart.r) * x / span),
            static_cast<Uint8>(CaptionStart.g + (CaptionEnd.g - CaptionStart.g) * x / span),
            static_cast<Uint8>(CaptionStart.b + (CaptionEnd.b - CaptionStart.b) * x / span)};
        SetColour(renderer, colour);
        const SDL_Rect column{area.x + x, area.y, 1, area.h};
        SDL_RenderFillRect(renderer, &column);
    }
}

void DrawCloseBox(SDL_Renderer* renderer, const GfxRect& box, bool pressed)
{
    Fill(renderer, box, Face);
    if (pressed) {
        Edge(renderer, box, DarkShadow, Highlight);
        Edge(renderer, Shrink(box, 1), Shadow, Face);
    } else {
        RaisedEdge(renderer, box);
    }
    // The cross, two pixels thick.
    const int32_t shift = pressed ? 1 : 0;
    const int32_t left = box.left + 4 + shift;
    const int32_t top = box.top + 3 + shift;
    const int32_t size = 6;
    SetColour(renderer, Text);
    for (int32_t i = 0; i <= size; ++i) {
        Point(renderer, left + i, top + i);
        Point(renderer, left + i + 1, top + i);
        Point(renderer, left + size - i, top + i);
        Point(renderer, left + size - i + 1, top + i);
    }
}

// The dotted focus rectangle inside a button.
void FocusRect(SDL_Renderer* renderer, const GfxRect& rect)
{
    SetColour(renderer, Text);
    for (int32_t x = rect.left; x < rect.right; x += 2) {
        Point(renderer, x, rect.top);
        Point(renderer, x, rect.bottom - 1);
    }
    for (int32_t y = rect.top; y < rect.bottom; y += 2) {
        Point(renderer, rect.left, y);
        Point(renderer, rect.right - 1, y);
    }
}

void DrawButton(SDL_Renderer* renderer, const GfxRect& rect, const char* label, bool pressed)
{
    // The default button has a black frame around its edge.
    Fill(renderer, rect, Face);
    Edge(renderer, rect, Text, Text);
    const GfxRect inner = Shrink(rect, 1);
    if (pressed) {
        Edge(renderer, inner, Shadow, Shadow);
    } else {
        RaisedEdge(renderer, inner);
    }
    DrawLabel(renderer, label, g_regular, CentredLeft(rect, label, g_regular), CentredTop(rect, g_regular),
              pressed ? 1 : 0, Text);
    FocusRect(renderer, Shrink(rect, 4));
}

void DrawAbout(SDL_Renderer* renderer, const UiAboutView& view)
{
    Fill(renderer, view.frame, Face);
    RaisedEdge(renderer, view.frame);
    DrawCaption(renderer, view.caption);
    DrawLabel(renderer, view.title, g_bold, WindowLeft(view.caption.left + 4), CentredTop(view.caption, g_bold), 0,
              Highlight);
    DrawCloseBox(renderer, view.closeBox, view.closePressed);
    if (g_icon != nullptr) {
        const SDL_Rect dest = ToWindow(view.icon);
        SDL_RenderCopy(renderer, g_icon, nullptr, &dest);
    }
    for (int32_t i = 0; i < 2; ++i) {
        const GfxRect& line = view.textLines[i];
        const SDL_Rect clip = ToWindow(line);
        SDL_RenderSetClipRect(renderer, &clip);
        DrawLabel(renderer, view.lines[i], g_regular, WindowLeft(line.left), CentredTop(line, g_regular), 0, Text);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    DrawButton(renderer, view.okButton, view.okLabel, view.okPressed);
}

bool OpenFontsAt(int32_t pixels);
void LoadIcon();

void DrawOverlay(SDL_Renderer* renderer, const PicturePlacement& placement, void*)
{
    g_placement = placement;
    // Text is rasterised at the picture's size, not scaled as a bitmap.
    const int32_t pixels = ScaledFontPixels();
    if (pixels != g_fontPixels) {
        if (!OpenFontsAt(pixels)) return;
        LoadIcon();
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    DrawMenuBar(renderer, g_menuView);
    if (g_aboutView.open) {
        DrawAbout(renderer, g_aboutView);
    }
}

// The menus' and the About box's font at a weight: a sans-serif face with
// Hangul for the About text, or else one for Latin text alone, which the
// menus need, and the warning that the About text's Hangul will not show.
bool FindFont(int32_t weight, FaceFile& face)
{
    bool hasHangul = false;
    FcPattern* match = MatchSansFace(weight, hasHangul);
    const bool found = match != nullptr && FaceFilePath(match, face.path, sizeof face.path, &face.index);
    if (found && !hasHangul) {
        std::snprintf(g_uiWarning, sizeof g_uiWarning,
                      "no font with Hangul such as NanumGothic is installed (Debian: fonts-nanum); "
                      "the About box's Korean text is drawn with %s",
                      FaceFamily(match));
    }
    if (match != nullptr) FcPatternDestroy(match);
    if (!found) {
        std::snprintf(g_uiError, sizeof g_uiError,
                      "cannot find any scalable sans-serif font for the menus through fontconfig "
                      "(Debian: fonts-dejavu-core)");
    }
    return found;
}

TTF_Font* OpenFont(const FaceFile& face, int32_t pixels)
{
    TTF_Font* font = TTF_OpenFontIndex(face.path, pixels, face.index);
    if (font == nullptr) {
        std::snprintf(g_uiError, sizeof g_uiError, "cannot open the menu font '%s': %s", face.path,
                      TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

void ForgetLabels()
{
    for (int32_t i = 0; i < g_labelCount; ++i) {
        SDL_DestroyTexture(g_labels[i].texture);
    }
    g_labelCount = 0;
}

void CloseFonts()
{
    ForgetLabels();
    if (g_bold != nullptr) TTF_CloseFont(g_bold);
    if (g_regular != nullptr) TTF_CloseFont(g_regular);
    g_bold = nullptr;
    g_regular = nullptr;
    g_fontPixels = 0;
}

// The About box's icon, beside the tile sheet, drawn 32 picture pixels
// square: the smallest of the icon files at least as large as that in the
// window, or the 32-pixel one; without any the box shows none.
void LoadIcon()
{
    if (g_icon != nullptr) SDL_DestroyTexture(g_icon);
    g_icon = nullptr;
    const int32_t wanted = ToWindow(GfxRect{0, 0, 32, 32}).w;
    SDL_Surface* icon = nullptr;
    for (int32_t size : {32, 48, 64, 128, 256}) {
        if (size < wanted && size != 256) continue;
        char name[32];
        std::snprintf(name, sizeof name, "icon%d.png", size);
        icon = IMG_Load(DataFile(name).c_str());
        if (icon != nullptr) break;
    }
    if (icon == nullptr) icon = IMG_Load(DataFile("icon32.png").c_str());
    if (icon == nullptr) return;
    g_icon = SDL_CreateTextureFromSurface(GfxSdlRenderer(g_uiDevice), icon);
    SDL_FreeSurface(icon);
    if (g_icon != nullptr) {
        SDL_SetTextureBlendMode(g_icon, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(g_icon, SDL_ScaleModeLinear);
    }
}

// Opens both fonts at a size; the labels are rendered anew as they are
// drawn.
bool OpenFontsAt(int32_t pixels)
{
    CloseFonts();
    g_regular = OpenFont(g_regularFace, pixels);
    g_bold = g_regular != nullptr ? OpenFont(g_boldFace, pixels) : nullptr;
    if (g_bold == nullptr) {
        CloseFonts();
        return false;
    }
    g_fontPixels = pixels;
    return true;
}

}  // namespace

bool UiStart(GfxDevice* device)
{
    g_uiDevice = device;
    if (FcInit() == FcFalse) {
        std::snprintf(g_uiError, sizeof g_uiError, "cannot start fontconfig");
        return false;
    }
    if (TTF_Init() != 0) {
        std::snprintf(g_uiError, sizeof g_uiError, "cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }
    g_ttfStarted = true;
    g_uiWarning[0] = '\0';
    g_placement = PlacePictureAt(1);
    if (!FindFont(400, g_regularFace) || !FindFont(700, g_boldFace) || !OpenFontsAt(ScaledFontPixels())) {
        UiStop();
        return false;
    }
    LoadIcon();
    GfxSetOverlay(device, DrawOverlay, nullptr);
    return true;
}

void UiStop()
{
    if (g_uiDevice != nullptr) {
        GfxSetOverlay(g_uiDevice, nullptr, nullptr);
    }
    CloseFonts();
    if (g_icon != nullptr) {
        SDL_DestroyTexture(g_icon);
        g_icon = nullptr;
    }
    if (g_ttfStarted) {
        TTF_Quit();
        g_ttfStarted = false;
    }
    g_uiDevice = nullptr;
}

const char* UiLastError()
{
    return g_uiError;
}

const char* UiWarning()
{
    return g_uiWarning;
}

// Labels are rendered when a view arrives, so that drawing a frame never
// has to.
namespace {

// What the overlay shows, boiled down to one number for the back end to
// compare with what it last presented: FNV-1a over every value of the two
// views that the drawing reads.
struct Digest {
    uint64_t value = 14695981039346656037ull;
    void Add(uint64_t v)
    {
        for (int32_t i = 0; i < 8; ++i) {
            value = (value ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
        }
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add(const GfxRect& r)
    {
        Add(static_cast<uint64_t>(static_cast<uint32_t>(r.left)) << 32 | static_cast<uint32_t>(r.top));
        Add(static_cast<uint64_t>(static_cast<uint32_t>(r.right)) << 32 | static_cast<uint32_t>(r.bottom));
    }
    void Add(const UiEntry& e)
    {
        Add(static_cast<const void*>(e.label));
        Add(e.rect);
    }
};

void SetOverlayState()
{
    Digest d;
    const UiMenuView& m = g_menuView;
    d.Add(m.bar);
    d.Add(static_cast<uint64_t>(m.itemTextIndent));
    d.Add(static_cast<uint64_t>(m.titleCount));
    for (int32_t i = 0; i < m.titleCount && i < UiMaxEntries; ++i) d.Add(m.titles[i]);
    d.Add(static_cast<uint64_t>(static_cast<uint32_t>(m.hotTitle)) << 32 | static_cast<uint32_t>(m.hotLook));
    d.Add(static_cast<uint64_t>(m.dropped));
    if (m.dropped) {
        d.Add(m.dropRect);
        d.Add(static_cast<uint64_t>(m.itemCount) << 32 | static_cast<uint32_t>(m.hotItem));
        for (int32_t i = 0; i < m.itemCount && i < UiMaxEntries; ++i) d.Add(m.items[i]);
    }
    const UiAboutView& a = g_aboutView;
    d.Add(static_cast<uint64_t>(a.open));
    if (a.open) {
        for (const GfxRect& r : {a.frame, a.client, a.caption, a.closeBox, a.icon, a.okButton, a.textLines[0],
                                 a.textLines[1]}) {
            d.Add(r);
        }
        for (const char* text : {a.title, a.lines[0], a.lines[1], a.okLabel}) d.Add(static_cast<const void*>(text));
        d.Add(static_cast<uint64_t>(a.okPressed) << 1 | static_cast<uint64_t>(a.closePressed));
    }
    GfxSetOverlayState(g_uiDevice, d.value);
}

}  // namespace

void UiShowMenu(const UiMenuView& view)
{
    g_menuView = view;
    if (g_uiDevice == nullptr) {
        return;
    }
    SetOverlayState();
    for (int32_t i = 0; i < view.titleCount; ++i) FindLabel(view.titles[i].label, g_regular);
    for (int32_t i = 0; i < view.itemCount; ++i) FindLabel(view.items[i].label, g_regular);
}

void UiShowAbout(const UiAboutView& view)
{
    g_aboutView = view;
    if (g_uiDevice == nullptr) {
        return;
    }
    SetOverlayState();
    if (!view.open) {
        return;
    }
    FindLabel(view.title, g_bold);
    FindLabel(view.lines[0], g_regular);
    FindLabel(view.lines[1], g_regular);
    FindLabel(view.okLabel, g_regular);
}

void UiRedraw()
{
    if (g_uiDevice != nullptr) {
        GfxRedraw(g_uiDevice);
    }
}

int64_t UiPresentedFrames()
{
    return g_uiDevice != nullptr ? GfxPresentedFrames(g_uiDevice) : 0;
}
