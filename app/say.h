// Lines for standard error whose paths and reasons may hold any bytes: an
// escape sequence or a byte that is no part of UTF-8 text is shown as
// \xNN, as tolvane-sim shows them, so that no line can work the terminal.
#pragma once

#include <cstdio>
#include <string>

// The text with every control byte, and every byte that does not belong to
// a well-formed UTF-8 character, written \xNN; printable text, Hangul
// included, as it is.
std::string Printable(const std::string& text);
// printf into a line, then the line as Printable to out.
void Say(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
