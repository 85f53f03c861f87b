// Text from outside (arguments, paths, what a file held) made safe for a
// line on standard error: escaped, and cut short when it is long.
#include "app/say/quote.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the well-formed UTF-8 character at text[at] that is no
// control character (but a line end or a tab, when lineEnds), or 0.
size_t PrintableCharacter(const std::string& text, size_t at, bool lineEnds)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    if (lineEnds && (lead == '\n' || lead == '\t')) return 1;
    size_t length = 0;
    uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
    const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF ||
        (point >= 0x80 && point <= 0x9F)) {
        return 0;
    }
    return length;
}

// Printable's text of text's first limit bytes, never cutting a character
// in two; at is where it stopped.
std::string PrintableUpTo(const std::string& text, size_t limit, bool lineEnds, size_t& at)
{
    std::string shown;
    for (at = 0; at < text.size() && at < limit;) {
        const size_t length = PrintableCharacter(text, at, lineEnds);
        if (length > 0) {
            shown.append(text, at, length);
            at += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
        shown += escaped;
        ++at;
    }
    return shown;
}

}  // namespace

std::string Printable(const std::string& text)
{
    size_t at = 0;
    return PrintableUpTo(text, text.size(), true, at);
}

std::string QuoteInput(const std::string& text)
{
    size_t at = 0;
    std::string shown = PrintableUpTo(text, QuotedLength, false, at);
    if (at < text.size()) shown += "...";
    return shown;
}

