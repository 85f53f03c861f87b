// tolvane-wl-input: a pointer and a keyboard for tests in a Wayland
// compositor that has no input devices of its own (headless sway). It
// makes one virtual pointer and one virtual keyboard on the seat, keeps
// them for as long as it runs, and reads commands on standard input, one a
// line, answering each with "ok" once the compositor has taken it (or
// "error: ..." for a line it does not understand):
//
//   move X Y W H   the pointer to (X, Y) in a layout W by H large, all in
//                  the compositor's logical units (fractions allowed)
//   down, up       the left button pressed, released
//   click          both
//   key CODE       a key pressed and released, CODE its Linux input code
//                  (1 Escape, 28 Enter, 87 F11)
//   keydown CODE, keyup CODE
//   mods MASK      the modifiers held from now on (8 Alt in the US map)
//
// It ends on end of input or when the compositor goes away.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-keyboard-client.h"
#include "virtual-pointer-client.h"

namespace {

constexpr uint32_t ButtonLeft = 0x110;  // BTN_LEFT
constexpr uint32_t Pressed = 1;
constexpr uint32_t Released = 0;
constexpr uint32_t KeymapFormatXkb = 1;
// Positions go out in 1/256 of a logical unit, so fractional ones survive.
constexpr double Steps = 256.0;

wl_seat* g_seat = nullptr;
zwlr_virtual_pointer_manager_v1* g_pointerManager = nullptr;
zwp_virtual_keyboard_manager_v1* g_keyboardManager = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && g_seat == nullptr) {
        g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        g_pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        g_keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener{OnGlobal, OnGlobalRemove};

uint32_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The US keymap as text, in a file the compositor maps.
bool SendKeymap(zwp_virtual_keyboard_v1* keyboard)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) return false;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool sent = false;
    if (text != nullptr) {
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("tolvane-keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
            zwp_virtual_keyboard_v1_keymap(keyboard, KeymapFormatXkb, fd, static_cast<uint32_t>(size));
            sent = true;
        }
        if (fd >= 0) close(fd);
        free(text);
    }
    if (keymap != nullptr) xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return sent;
}

uint32_t ToSteps(double value)
{
    return value <= 0 ? 0 : static_cast<uint32_t>(std::lround(value * Steps));
}

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tolvane-wl-input: cannot connect to the Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, nullptr);
    wl_display_roundtrip(display);
    if (g_seat == nullptr || g_pointerManager == nullptr || g_keyboardManager == nullptr) {
        std::fprintf(stderr, "tolvane-wl-input: the compositor offers no seat, virtual pointer or virtual keyboard\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_pointerManager, g_seat);
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g_keyboardManager, g_seat);
    if (!SendKeymap(keyboard)) {
        std::fprintf(stderr, "tolvane-wl-input: cannot make a US keymap with xkbcommon\n");
        return 1;
    }
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "tolvane-wl-input: the compositor refused the devices\n");
        return 1;
    }
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        const uint32_t time = NowMs();
        bool understood = true;
        if (command == "move") {
            double x = 0, y = 0, width = 0, height = 0;
            understood = static_cast<bool>(words >> x >> y >> width >> height) && width > 0 && height > 0;
            if (understood) {
                zwlr_virtual_pointer_v1_motion_absolute(pointer, time, ToSteps(x), ToSteps(y), ToSteps(width),
                                                        ToSteps(height));
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "down" || command == "up" || command == "click") {
            if (command != "up") {
                zwlr_virtual_pointer_v1_button(pointer, time, ButtonLeft, Pressed);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
            if (command != "down") {
                zwlr_virtual_pointer_v1_button(pointer, time, ButtonLeft, Released);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            uint32_t code = 0;
            understood = static_cast<bool>(words >> code);
            if (understood && command != "keyup") zwp_virtual_keyboard_v1_key(keyboard, time, code, Pressed);
            if (understood && command != "keydown") zwp_virtual_keyboard_v1_key(keyboard, time, code, Released);
        } else if (command == "mods") {
            uint32_t mask = 0;
            understood = static_cast<bool>(words >> mask);
            if (understood) zwp_virtual_keyboard_v1_modifiers(keyboard, mask, 0, 0, 0);
        } else {
            understood = false;
        }
        if (!understood) {
            std::cout << "error: " << line << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "tolvane-wl-input: the compositor has gone\n");
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
