// libFuzzer target: any bytes as a tolvane-sim script, read and, when valid,
// run on a fresh game. Long runs are cut short so each input stays quick.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/random.h"
#include "render/frame.h"
#include "render/graphics_objects.h"
#include "tools/sim/script.h"

namespace {

// Ticks one input may ask for; a settle counts as its limit.
constexpr int64_t TickBudget = 20000;

std::FILE* g_sink = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_sink == nullptr) {
        g_sink = std::fopen("/dev/null", "w");
        InitD3D(nullptr);
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ParseScript(std::string(reinterpret_cast<const char*>(data), size), commands, error)) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
        return 0;
    }
    int64_t asked = 0;
    for (const ScriptCommand& command : commands) {
        if (command.op == ScriptOp::Tick) asked += command.a;
        if (command.op == ScriptOp::Settle) asked += SettleLimit;
        // Frames and saves write files, loads read them: not for fuzzing.
        if (command.op == ScriptOp::Frame || command.op == ScriptOp::Save || command.op == ScriptOp::Load) return 0;
    }
    if (asked > TickBudget) return 0;
    *g_board = Board();
    SeedRandom(1);
    FillBoard(*g_board);
    g_hudText[0] = '\0';
    RunScript(commands, g_sink, g_sink);
    return 0;
}
