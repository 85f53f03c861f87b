// Whole numbers in the game's own text files.
#pragma once

#include <cstdint>
#include <string>

// A decimal integer, an optional minus sign and at most 11 digits after
// any leading zeros, nothing else on the word, within [low, high].
bool ParseDecimal(const std::string& word, int64_t low, int64_t high, int64_t& value);
