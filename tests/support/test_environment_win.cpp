// Test processes' environment variables on Windows, through the C
// runtime's own copy that getenv reads.
#include <cstdlib>

#include "tests/support/test_environment.h"

void SetTestVariable(const char* name, const char* value)
{
    _putenv_s(name, value);
}

void UnsetTestVariable(const char* name)
{
    // An empty value removes the variable.
    _putenv_s(name, "");
}
