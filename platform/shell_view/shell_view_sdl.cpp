// Drawing of the menu bar, its open menu and the modal boxes with SDL2, in
// the look of a classic desktop: light grey faces, bevelled 3D edges, a
// blue caption. It draws over the game's frame through the graphics back
// end's overlay, in picture pixels mapped to the window's through the
// picture's placement; the widgets, labels, fonts, icon and the overlay's
// digest are in the files beside this one.
#include "platform/shell_view/shell_view.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

#include "platform/fonts/fonts.h"
#include "platform/gfx/gfx_sdl.h"
#include "platform/shell_view/shell_view_internal.h"

char g_uiError[1536];
char g_uiWarning[2048];
GfxDevice* g_uiDevice = nullptr;
PicturePlacement g_placement = PlacePictureAt(1);

namespace {

bool g_ttfStarted = false;
UiMenuView g_menuView{};
UiAboutView g_aboutView{};
UiHintView g_hintView{};

// The hint's frame in a cell: yellow, three pixels wide, between black
// lines so that it shows on every tile.
constexpr Colour HintFrame{255, 214, 0};

void DrawHint(SDL_Renderer* renderer, const UiHintView& view)
{
    for (int32_t i = 0; i < view.cellCount && i < 2; ++i) {
        const GfxRect& cell = view.cells[i];
        Edge(renderer, cell, Text, Text);
        Edge(renderer, Shrink(cell, 1), HintFrame, HintFrame);
        Edge(renderer, Shrink(cell, 2), HintFrame, HintFrame);
        Edge(renderer, Shrink(cell, 3), HintFrame, HintFrame);
        Edge(renderer, Shrink(cell, 4), Text, Text);
    }
    if (view.line != nullptr) {
        Fill(renderer, view.lineBox, Face);
        RaisedEdge(renderer, view.lineBox);
        DrawLabel(renderer, view.line, g_regular, CentredLeft(view.lineBox, view.line, g_regular),
                  CentredTop(view.lineBox, g_regular), 0, Text);
    }
}

// An item's mark in the space before its label, centred on the item's
// height: the classic seven-pixel check, or a bullet of five.
void DrawMark(SDL_Renderer* renderer, const GfxRect& item, int32_t mark, Colour colour)
{
    static const char* const Check[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
    static const char* const Bullet[] = {".###.", "#####", "#####", "#####", ".###."};
    const char* const* rows = mark == UiMarkCheck ? Check : Bullet;
    const int32_t size = mark == UiMarkCheck ? 7 : 5;
    const int32_t left = item.left + 5 + (7 - size) / 2;
    const int32_t top = (item.top + item.bottom - size) / 2;
    SetColour(renderer, colour);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            if (rows[y][x] == '#') Point(renderer, left + x, top + y);
        }
    }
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
        if (item.label == nullptr) {
            // A separator: an etched line across the menu.
            const int32_t y = (item.rect.top + item.rect.bottom) / 2 - 1;
            HLine(renderer, item.rect.left + 1, item.rect.right - 2, y, Shadow);
            HLine(renderer, item.rect.left + 1, item.rect.right - 2, y + 1, Highlight);
            continue;
        }
        const bool hot = i == view.hotItem;
        if (hot) {
            Fill(renderer, item.rect, Selection);
        }
        const Colour colour = hot ? Highlight : Text;
        if (item.mark != UiMarkNone) DrawMark(renderer, item.rect, item.mark, colour);
        DrawLabel(renderer, item.label, g_regular, WindowLeft(item.rect.left + view.itemTextIndent),
                  CentredTop(item.rect, g_regular), 0, colour);
        if (item.shortcut != nullptr) {
            const Label* shortcut = FindLabel(item.shortcut, g_regular);
            const int32_t width = shortcut != nullptr ? shortcut->width : 0;
            DrawLabel(renderer, item.shortcut, g_regular, WindowLeft(item.rect.right - view.shortcutIndent) - width,
                      CentredTop(item.rect, g_regular), 0, colour);
        }
    }
}

void DrawAbout(SDL_Renderer* renderer, const UiAboutView& view)
{
    Fill(renderer, view.frame, Face);
    RaisedEdge(renderer, view.frame);
    DrawCaption(renderer, view.caption);
    DrawLabel(renderer, view.title, g_bold, WindowLeft(view.caption.left + 4), CentredTop(view.caption, g_bold), 0,
              Highlight);
    DrawCloseBox(renderer, view.closeBox, view.closePressed);
    if (g_icon != nullptr && view.icon.right > view.icon.left) {
        const SDL_Rect dest = ToWindow(view.icon);
        SDL_RenderCopy(renderer, g_icon, nullptr, &dest);
    }
    for (int32_t i = 0; i < view.lineCount && i < UiMaxBoxLines; ++i) {
        const GfxRect& line = view.textLines[i];
        const SDL_Rect clip = ToWindow(line);
        SDL_RenderSetClipRect(renderer, &clip);
        DrawLabel(renderer, view.lines[i], g_regular, WindowLeft(line.left), CentredTop(line, g_regular), 0, Text);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    DrawButton(renderer, view.okButton, view.okLabel, view.okPressed);
}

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
    DrawHint(renderer, g_hintView);
    DrawMenuBar(renderer, g_menuView);
    if (g_aboutView.open) {
        DrawAbout(renderer, g_aboutView);
    }
}

// Where DrawOverlay draws now: the menu bar, the open menu, the About box
// and the hint, each within its rectangle.
int32_t OverlayReach(GfxRect* rects, int32_t capacity, void*)
{
    GfxRect reach[5];
    int32_t count = 0;
    reach[count++] = g_menuView.bar;
    if (g_menuView.dropped) reach[count++] = g_menuView.dropRect;
    if (g_aboutView.open) reach[count++] = g_aboutView.frame;
    for (int32_t i = 0; i < g_hintView.cellCount && i < 2; ++i) reach[count++] = g_hintView.cells[i];
    if (g_hintView.line != nullptr) reach[count++] = g_hintView.lineBox;
    for (int32_t i = 0; i < count && i < capacity; ++i) rects[i] = reach[i];
    return count;
}

}  // namespace

bool UiStart(GfxDevice* device)
{
    g_uiDevice = device;
    if (!StartFontLookup()) {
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
    ReadIcons();
    LoadIcon();
    GfxSetOverlay(device, DrawOverlay, nullptr);
    GfxSetOverlayReach(device, OverlayReach);
    return true;
}

void UiStop()
{
    if (g_uiDevice != nullptr) {
        GfxSetOverlay(g_uiDevice, nullptr, nullptr);
    }
    CloseFonts();
    ReleaseIcons();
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

void AddUiWarning(const char* line)
{
    const size_t used = std::strlen(g_uiWarning);
    std::snprintf(g_uiWarning + used, sizeof g_uiWarning - used, "%s%s", used > 0 ? "\ntolvane: warning: " : "",
                  line);
}

namespace {

void SetOverlayState()
{
    GfxSetOverlayState(g_uiDevice, OverlayDigest(g_menuView, g_aboutView, g_hintView));
}

}  // namespace

// Labels are rendered when a view arrives, so that a frame drawn at the
// scale they were rendered for does not have to; the first frame at a new
// scale, which opens the fonts anew, renders them as it draws.
void UiShowMenu(const UiMenuView& view)
{
    g_menuView = view;
    if (g_uiDevice == nullptr) {
        return;
    }
    SetOverlayState();
    for (int32_t i = 0; i < view.titleCount; ++i) FindLabel(view.titles[i].label, g_regular);
    for (int32_t i = 0; i < view.itemCount; ++i) {
        if (view.items[i].label != nullptr) FindLabel(view.items[i].label, g_regular);
        if (view.items[i].shortcut != nullptr) FindLabel(view.items[i].shortcut, g_regular);
    }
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
    for (int32_t i = 0; i < view.lineCount && i < UiMaxBoxLines; ++i) FindLabel(view.lines[i], g_regular);
    FindLabel(view.okLabel, g_regular);
}

void UiShowHint(const UiHintView& view)
{
    g_hintView = view;
    if (g_uiDevice == nullptr) {
        return;
    }
    SetOverlayState();
    if (view.line != nullptr) FindLabel(view.line, g_regular);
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
