// The options in force, and the speeds' names.
#include "app/play/options.h"

#include <cstring>

Options g_options;

namespace {

const char* const SpeedNames[] = {"normal", "fast", "instant"};

}  // namespace

const char* SpeedName(int32_t speed)
{
    return speed >= SpeedNormal && speed <= SpeedInstant ? SpeedNames[speed] : SpeedNames[SpeedNormal];
}

bool ParseSpeed(const char* word, int32_t& speed)
{
    for (int32_t candidate = SpeedNormal; candidate <= SpeedInstant; ++candidate) {
        if (std::strcmp(word, SpeedNames[candidate]) == 0) {
            speed = candidate;
            return true;
        }
    }
    return false;
}
