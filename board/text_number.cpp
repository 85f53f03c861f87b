// Whole numbers in the game's own text files.
#include "board/text_number.h"

#include <cstdlib>

bool ParseDecimal(const std::string& word, int64_t low, int64_t high, int64_t& value)
{
    const size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
    if (start == word.size()) return false;
    // Leading zeros add nothing to the value: the cap counts the digits after them.
    size_t first = start;
    while (first + 1 < word.size() && word[first] == '0') ++first;
    if (word.size() - first > 11) return false;
    for (size_t i = start; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
    }
    value = std::strtoll(word.c_str(), nullptr, 10);
    return value >= low && value <= high;
}
