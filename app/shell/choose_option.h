// What the Options menu's items do: set the option in g_options, and keep
// the choice in the settings file at once, so that it outlasts a game that
// does not end cleanly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The settings file the game reads and writes; empty until main sets it
// (the tests' shells keep nothing).
extern std::string g_settingsPath;

// Whether command is one of the Options menu's items.
bool IsOptionCommand(int32_t command);
// Carries it out; a failed save is one warning on warn.
void ChooseOption(int32_t command, std::FILE* warn);
