// Test processes' environment variables through setenv and unsetenv.
#include <cstdlib>

#include "tests/support/test_environment.h"

void SetTestVariable(const char* name, const char* value)
{
    setenv(name, value, 1);
}

void UnsetTestVariable(const char* name)
{
    unsetenv(name);
}
