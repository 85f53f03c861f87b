// Text from outside (arguments, paths, what a file held) made safe for a
// line on standard error: an escape sequence or a byte that is no part of
// UTF-8 text is shown as \xNN, so that no line can work the terminal.
// Shared by the game and tolvane-sim.
#pragma once

#include <cstddef>
#include <string>

// The text with every control byte but line ends and tabs, and every byte
// that does not belong to a well-formed UTF-8 character, written \xNN;
// printable text, Hangul included, as it is.
std::string Printable(const std::string& text);

// A piece of input quoted in an error line: as Printable, line ends and
// tabs escaped too, only its first QuotedLength bytes (a character is not
// cut in two) and "..." when there was more. So a huge word stays short.
constexpr size_t QuotedLength = 40;
std::string QuoteInput(const std::string& text);
