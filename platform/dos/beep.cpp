// DosBeep: the terminal bell, where there is a terminal. It must never fail nor
// keep the caller waiting, since it is used on the way out of a failed start.
#include <pm/dos.h>

#include <fcntl.h>
#include <unistd.h>

namespace pm::testing {
namespace {
unsigned beeps = 0;
}
unsigned beep_count()
{
    return beeps;
}
} // namespace pm::testing

APIRET DosBeep(ULONG, ULONG)
{
    ++pm::testing::beeps;
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        (void)!write(fd, "\a", 1);
        close(fd);
    }
    return NO_ERROR;
}
