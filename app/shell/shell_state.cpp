// The shell's state and its reset.
#include "app/shell/shell_state.h"

#include "app/shell/hint_marks.h"

ShellState g_shell;

void ResetShell()
{
    if (g_shell.tickLog != nullptr) {
        std::fclose(g_shell.tickLog);
    }
    g_shell = ShellState{};
    ForgetHint();
}
