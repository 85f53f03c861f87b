// The main loop: every pass first runs the tick if one is due, and
// otherwise takes one waiting event and dispatches it. While the menu bar is
// in use the loop only waits for events, so no tick runs and the time that
// passed arrives afterwards as one interval.
//
// A pass at which no tick is due and no event waits sleeps until the next event or the millisecond at which the tick falls
// due, instead of polling again at once, so the ticks keep their 17 ms
// schedule and the processor is free in between. The clock is read on
// every pass, not only when the queue is empty: under a flood of input the
// ticks would otherwise stop until the flood ends. And at rest the loop
// stops ticking altogether until the next event (see below), once the
// effects that still sound have ended and the audio device has closed.
#include "app/shell/main_loop.h"

#include <cstdio>
#include <cstdlib>

#include "app/shell/about.h"
#include "app/shell/about_loop.h"
#include "app/shell/choose_option.h"
#include "app/shell/dispatch.h"
#include "app/shell/hint_marks.h"
#include "app/keep/kept_game.h"
#include "app/play/loop.h"
#include "app/shell/menu.h"
#include "app/shell/pointer.h"
#include "app/shell/shell_state.h"
#include "app/shell/sound.h"
#include "board/board.h"
#include "board/game.h"
#include "platform/shell_view/shell_view.h"
#include "platform/window/window.h"

namespace {

// What the audio device still plays after the mixer has finished an
// effect: about two of its buffers.
constexpr uint32_t SoundTailMs = 50;

// A debugging aid: with TOLVANE_TICK_LOG set to a path, every tick writes
// a line there: the clock reading in milliseconds, the same clock in
// microseconds, and how many frames have been presented so far.
void OpenTickLog()
{
    const char* path = std::getenv("TOLVANE_TICK_LOG");
    if (path != nullptr && path[0] != '\0') {
        g_shell.tickLog = std::fopen(path, "w");
    }
}

// The log is written out when the game comes to rest and at least once a
// second, not a line at a time: a write a tick would cost the running game
// more than the measurements it serves can tolerate, and at rest, where no
// tick comes to fill the buffer, the lines so far (the first frame's among
// them, which the start-up measurement waits for) are in the file.
uint32_t g_tickLogWrittenMs = 0;

void LogTick(uint32_t nowMs, bool atRest)
{
    if (g_shell.tickLog == nullptr) return;
    std::fprintf(g_shell.tickLog, "%u %llu %lld\n", nowMs, static_cast<unsigned long long>(ClockMicros()),
                 static_cast<long long>(UiPresentedFrames()));
    if (atRest || nowMs - g_tickLogWrittenMs >= 1000) {
        std::fflush(g_shell.tickLog);
        g_tickLogWrittenMs = nowMs;
    }
}

void CloseTickLog()
{
    if (g_shell.tickLog != nullptr) {
        std::fclose(g_shell.tickLog);
        g_shell.tickLog = nullptr;
    }
}

// Dispatches one event; true when it stood the game still for a while: it
// ran a box, or the menu bar is in use now.
// Shows the hint as it stands now when it changed, also while no tick runs.
void ShowHintIf(bool changed)
{
    if (changed) {
        UiShowHint(HintView());
        UiRedraw();
    }
}

bool Handle(const WindowEvent& event)
{
    const bool menuWasActive = MenuActive();
    const bool hintShown = HintShown();
    HintSeesEvent(event);
    const DispatchResult result = DispatchWindowEvent(event);
    if (result.menuChanged) {
        UiShowMenu(MenuView());
    }
    // Without ticks the frame is drawn again here; otherwise the next tick
    // presents it, as the back end compares the menu's state, the window's
    // size and its exposes along with the frame.
    if ((result.menuChanged || result.repaint) && MenuActive()) {
        UiRedraw();
    }
    // Every modal box and every menu that closes ends here: the board
    // catches up with where the pointer went meanwhile.
    switch (result.command) {
    case CommandAbout:
    case CommandHowToPlay:
    case CommandScores:
        RunBox(result.command == CommandAbout       ? BoxAbout
               : result.command == CommandHowToPlay ? BoxHowToPlay
                                                    : BoxScores);
        CatchUpPointer(*g_board);
        return true;
    case CommandHint:
        AskForHint(ClockMs());
        break;
    case CommandNewGame:
    case CommandRestart:
        PlayGame(result.command == CommandNewGame ? NextGameNumber() : g_gameNumber, stderr);
        ShowGameInTitle(g_gameNumber);
        ForgetSoundBoard();
        break;
    default:
        if (IsOptionCommand(result.command)) {
            ChooseOption(result.command, stderr);
        }
        break;
    }
    ShowHintIf(HintShown() != hintShown || (result.command == CommandHint && HintShown()));
    if (menuWasActive && !MenuActive()) {
        CatchUpPointer(*g_board);
    }
    return MenuActive();
}

}  // namespace

int RunMainLoop()
{
    OpenTickLog();
    UiShowMenu(MenuView());
    // Set when the last tick found the game at rest; the loop then ticks no
    // more until an event comes.
    bool asleep = false;
    // Set from the event that ended a sleep until the tick that shows it.
    bool waking = false;
    uint32_t wokeMs = 0;
    while (!g_shell.quitPosted) {
        // Every pass follows a wait: a stop signal ends the game as the
        // close box does, whatever its quit event is doing.
        if (StopSignalled()) {
            PostQuit();
            break;
        }
        // A hint asked for during a move shows once the board rests, and a
        // shown one goes when its time is up.
        ShowHintIf(UpdateHint(ClockMs()));
        WindowEvent event;
        if (MenuActive()) {
            RestSound();
            if (NextWindowEvent(event, -1)) {
                Handle(event);
            } else {
                EndOnFailedWait();
            }
            continue;
        }
        // A tick that is due runs before the next event is taken, so a
        // stream of events that never lets the queue run dry still gets its
        // ticks on time; the events are all dispatched, in order, between
        // them.
        const uint32_t nowMs = ClockMs();
        const int32_t untilTick = MsUntilTick(nowMs);
        g_fastForward = FastForwardHeld();
        if (untilTick == 0 && !asleep) {
            if (waking) {
                // The events that came with the one that woke the loop (the
                // pointer entering the window and moving, a press and its
                // release) are taken before the tick that shows them, for
                // at most a tick's length.
                if (nowMs - wokeMs < TickMs && NextWindowEvent(event, 0)) {
                    waking = !Handle(event);
                    continue;
                }
                // The time the events took is no interval of the game's
                // either: the tick reads as any tick on time.
                RestartClock(nowMs);
                waking = false;
            }
            KeepBeforeFrame();
            if (IdlePass(nowMs)) {
                PlayFrameSounds();
                KeepAfterTick(stderr);
            }
            // At rest a tick changes nothing on the board and draws the
            // frame the tick before it drew: the board's state is the same,
            // the cursor and the selection change only with events, the HUD
            // shows the same score and, on a tick on time, the same frame
            // rate, and the window needs drawing again only after an event.
            // The back end presents nothing then. So once a tick has put
            // that frame on screen, the ticks that would follow can be
            // skipped without the player seeing any difference, and the loop
            // waits for the next event with no timeout instead of waking 60
            // times a second.
            asleep = FrameAtRest();
            LogTick(nowMs, asleep);
            continue;
        }
        bool got = NextWindowEvent(event, 0);
        if (!got && asleep && HintShown()) {
            // Asleep with a hint on screen: until the hint's time is up.
            got = WaitWindowEventUntil(event, HintEndsMs());
        } else if (!got && asleep && SoundingMs() > 0) {
            // Asleep while effects still sound: until they have ended
            // (and the device's last buffer with them), when the device
            // may rest.
            got = WaitWindowEventUntil(event, nowMs + static_cast<uint32_t>(SoundingMs()) + SoundTailMs);
        } else if (!got && asleep) {
            RestSound();
            got = NextWindowEvent(event, -1);
            if (!got) EndOnFailedWait();
        } else if (!got) {
            got = WaitWindowEventUntil(event, nowMs + static_cast<uint32_t>(untilTick));
        }
        if (!got) {
            continue;
        }
        if (asleep) {
            // The first event restarts the fixed step: after a sleep longer
            // than a tick the tick that shows it follows at once, and the
            // time asleep is no interval of the game's. The menu or the
            // About box opened from rest still count their own time as one
            // interval, as they do when the game is running.
            asleep = false;
            wokeMs = ClockMs();
            RestartClock(wokeMs);
            waking = MsUntilTick(wokeMs) == 0;
        }
        if (Handle(event)) {
            waking = false;
        }
    }
    CloseTickLog();
    return g_shell.exitStatus;
}
