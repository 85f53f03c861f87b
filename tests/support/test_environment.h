// Setting and clearing an environment variable for the rest of a test
// process, the same call on every system (test_environment_posix.cpp,
// test_environment_win.cpp).
#pragma once

void SetTestVariable(const char* name, const char* value);
void UnsetTestVariable(const char* name);
