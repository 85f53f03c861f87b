// What the overlay shows as one number, for the back end to tell a
// changed overlay from an unchanged one.
#include "platform/shell_view/shell_view_internal.h"

#include <initializer_list>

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
        Add(static_cast<const void*>(e.shortcut));
        Add(e.rect);
        Add(static_cast<uint64_t>(static_cast<uint32_t>(e.mark)));
    }
    // Text by what it holds: a box's lines are written anew in place.
    void AddText(const char* text)
    {
        for (const char* c = text; c != nullptr && *c != '\0'; ++c) Add(static_cast<uint64_t>(static_cast<unsigned char>(*c)));
        Add(static_cast<uint64_t>(0));
    }
};

}  // namespace

uint64_t OverlayDigest(const UiMenuView& m, const UiAboutView& a, const UiHintView& h)
{
    Digest d;
    d.Add(static_cast<uint64_t>(static_cast<uint32_t>(h.cellCount)));
    for (int32_t i = 0; i < h.cellCount && i < 2; ++i) d.Add(h.cells[i]);
    d.Add(static_cast<uint64_t>(h.line != nullptr));
    if (h.line != nullptr) {
        d.AddText(h.line);
        d.Add(h.lineBox);
    }
    d.Add(m.bar);
    d.Add(static_cast<uint64_t>(m.itemTextIndent) << 32 | static_cast<uint32_t>(m.shortcutIndent));
    d.Add(static_cast<uint64_t>(m.titleCount));
    for (int32_t i = 0; i < m.titleCount && i < UiMaxEntries; ++i) d.Add(m.titles[i]);
    d.Add(static_cast<uint64_t>(static_cast<uint32_t>(m.hotTitle)) << 32 | static_cast<uint32_t>(m.hotLook));
    d.Add(static_cast<uint64_t>(m.dropped));
    if (m.dropped) {
        d.Add(m.dropRect);
        d.Add(static_cast<uint64_t>(m.itemCount) << 32 | static_cast<uint32_t>(m.hotItem));
        for (int32_t i = 0; i < m.itemCount && i < UiMaxEntries; ++i) d.Add(m.items[i]);
    }
    d.Add(static_cast<uint64_t>(a.open));
    if (a.open) {
        for (const GfxRect& r : {a.frame, a.client, a.caption, a.closeBox, a.icon, a.okButton}) d.Add(r);
        d.Add(static_cast<uint64_t>(a.lineCount));
        for (int32_t i = 0; i < a.lineCount && i < UiMaxBoxLines; ++i) {
            d.Add(a.textLines[i]);
            d.AddText(a.lines[i]);
        }
        for (const char* text : {a.title, a.okLabel}) d.Add(static_cast<const void*>(text));
        d.Add(static_cast<uint64_t>(a.okPressed) << 1 | static_cast<uint64_t>(a.closePressed));
    }
    return d.value;
}
