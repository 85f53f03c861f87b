// What the shell view's own files share: the look's colours and sizes,
// the widgets, the label cache, the fonts and the icon, and the state of
// the picture being drawn. Only platform/shell_view/ includes it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "platform/fonts/fonts.h"
#include "platform/picture.h"
#include "platform/shell_view/shell_view.h"

constexpr int32_t FontPixels = 12;
constexpr int32_t MaxLabels = 128;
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
    char text[MaxLabelBytes];  // what source held when it was rendered
    TTF_Font* font;
    SDL_Texture* texture;
    int32_t width;
    int32_t height;
    int32_t underlineX;
    int32_t underlineWidth;
};


extern char g_uiError[1536];
extern char g_uiWarning[2048];
// Adds a line to what UiWarning() says, after those before it.
void AddUiWarning(const char* line);
extern GfxDevice* g_uiDevice;
// The placement of the picture being drawn; every position is in picture
// pixels and goes through it.
extern PicturePlacement g_placement;

// Widgets (widgets_sdl.cpp). Lines and points are a picture pixel thick,
// whatever the scale.
void SetColour(SDL_Renderer* renderer, Colour colour);
SDL_Rect ToWindow(const GfxRect& rect);
void Fill(SDL_Renderer* renderer, const GfxRect& rect, Colour colour);
void HLine(SDL_Renderer* renderer, int32_t x0, int32_t x1, int32_t y, Colour colour);
void VLine(SDL_Renderer* renderer, int32_t x, int32_t y0, int32_t y1, Colour colour);
void Point(SDL_Renderer* renderer, int32_t x, int32_t y);
// A one-pixel edge: topLeft along the top and left, bottomRight along the
// bottom and right.
void Edge(SDL_Renderer* renderer, const GfxRect& rect, Colour topLeft, Colour bottomRight);
GfxRect Shrink(const GfxRect& rect, int32_t by);
// The two-pixel raised edge of windows, menus and buttons.
void RaisedEdge(SDL_Renderer* renderer, const GfxRect& rect);
void DrawCaption(SDL_Renderer* renderer, const GfxRect& caption);
void DrawCloseBox(SDL_Renderer* renderer, const GfxRect& box, bool pressed);
void FocusRect(SDL_Renderer* renderer, const GfxRect& rect);
void DrawButton(SDL_Renderer* renderer, const GfxRect& rect, const char* label, bool pressed);

// Labels (labels_sdl.cpp): rendered on first use and kept per text and font.
const Label* FindLabel(const char* text, TTF_Font* font);
// The window pixels of a picture pixel's width, at least one.
int32_t PixelSize();
// Draws a label with its top-left at the window pixel (x, y), shifted by
// shift picture pixels (a pushed button's label moves down and right).
void DrawLabel(SDL_Renderer* renderer, const char* text, TTF_Font* font, int32_t x, int32_t y,
               int32_t shift, Colour colour);
// Where a label goes to lie centred in a picture rectangle, in window pixels.
int32_t CentredLeft(const GfxRect& rect, const char* text, TTF_Font* font);
int32_t CentredTop(const GfxRect& rect, TTF_Font* font);
int32_t WindowLeft(int32_t pictureX);
void ForgetLabels();

// Fonts (menu_font_sdl.cpp).
// The faces as the font lookup found them, for opening them again at
// another size.
extern FontFace g_regularFace;
extern FontFace g_boldFace;
extern TTF_Font* g_regular;
extern TTF_Font* g_bold;
extern int32_t g_fontPixels;  // the size the fonts are open at
// The menu font's size at the picture's scale.
int32_t ScaledFontPixels();
bool FindFont(int32_t weight, FontFace& face);
bool OpenFontsAt(int32_t pixels);
void CloseFonts();

// The About box's icon (icon_sdl.cpp); null when there is none. The icon
// files are read once, at the start (refusals go to UiWarning), and
// LoadIcon picks the one for the picture's scale.
extern SDL_Texture* g_icon;
void ReadIcons();
void LoadIcon();
void ReleaseIcons();

// What the two views show, as one number (overlay_digest.cpp).
uint64_t OverlayDigest(const UiMenuView& menu, const UiAboutView& about, const UiHintView& hint);
