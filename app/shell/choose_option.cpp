// The Options menu's items.
#include "app/shell/choose_option.h"

#include "app/shell/menu.h"
#include "app/play/options.h"
#include "app/say/say.h"
#include "app/keep/settings.h"
#include "app/shell/sound.h"
#include "platform/window/window.h"

std::string g_settingsPath;

bool IsOptionCommand(int32_t command)
{
    return command >= CommandSpeedNormal && command <= CommandFrameRate;
}

void ChooseOption(int32_t command, std::FILE* warn)
{
    switch (command) {
    case CommandSpeedNormal:
        g_options.speed = SpeedNormal;
        break;
    case CommandSpeedFast:
        g_options.speed = SpeedFast;
        break;
    case CommandSpeedInstant:
        g_options.speed = SpeedInstant;
        break;
    case CommandSound:
        // The same switch as the M key: it also silences or opens the device.
        ToggleSound(warn);
        break;
    case CommandFrameRate:
        g_options.frameRate = !g_options.frameRate;
        break;
    default:
        return;
    }
    if (g_settingsPath.empty()) return;
    std::string why;
    if (!SaveSettings(g_settingsPath, GameWindowShape(), g_options, why)) {
        Say(warn, "tolvane: warning: the options are not kept for the next start: %s\n", why.c_str());
    }
}
