// Lines for standard error with their bytes shown safely.
#include "app/say/say.h"

#include <cstdarg>
#include <vector>

#include "app/say/quote.h"

void Say(std::FILE* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> line(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, again);
    va_end(again);
    std::fputs(Printable(line.data()).c_str(), out);
}
