// One sleep on a window system's connection until it has something to read,
// a signal comes or the monotonic clock reaches a moment: the part the X11
// and the Wayland waits share (wait_x11.cpp, wait_wayland.cpp).
#include <poll.h>

#include <ctime>

#include "platform/window/window_internal.h"

int SleepOnConnection(int fd, int64_t untilNs)
{
    const int64_t leftNs = untilNs - MonotonicNs();
    if (leftNs <= 0) return 0;
    pollfd connection{fd, POLLIN, 0};
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(leftNs / 1000000000);
    timeout.tv_nsec = static_cast<long>(leftNs % 1000000000);
    return ppoll(&connection, 1, &timeout, nullptr);
}
