// Writing 16-bit mono PCM samples as a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the samples at rate to path: a new file beside it, renamed into
// its place once whole. False when either step fails.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int32_t rate);
