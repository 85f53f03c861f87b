// Preloaded into the game under test: at each XShmAttach, writes to the
// file named by TOLVANE_SHM_WATCH the segment's id and whether it is
// already marked for removal (so that no kill of the game from then on
// leaves it), then attaches as asked.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>

extern "C" Bool XShmAttach(Display* display, XShmSegmentInfo* segment)
{
    using Attach = Bool (*)(Display*, XShmSegmentInfo*);
    static const Attach real = reinterpret_cast<Attach>(dlsym(RTLD_NEXT, "XShmAttach"));
    shmid_ds info{};
    const bool known = shmctl(segment->shmid, IPC_STAT, &info) == 0;
    const bool marked = known && (info.shm_perm.mode & SHM_DEST) != 0;
    if (const char* path = std::getenv("TOLVANE_SHM_WATCH")) {
        if (std::FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "attach %d %s\n", segment->shmid, marked ? "marked" : "unmarked");
            std::fclose(out);
        }
    }
    return real != nullptr ? real(display, segment) : False;
}
