// The classic desktop's widgets in picture pixels: fills, one-pixel lines,
// bevelled edges, the caption's gradient, the close box and the default
// button.
#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/shell_view/shell_view_internal.h"

void SetColour(SDL_Renderer* renderer, Colour colour)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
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
