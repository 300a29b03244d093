// Runs a piece of a test in a child process, so that it may crash, be killed or
// give up its privileges without touching the test itself.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace test_support {

// The child's exit status (the body's result), or -signal when it was killed.
inline int run_in_child(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1000;
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

// The user a child becomes to meet file permissions that root would pass by.
inline constexpr uid_t kNobody = 65534;

// In a child: stops being root, if it is. False when that fails.
inline bool drop_root()
{
    if (geteuid() != 0)
        return true;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

} // namespace test_support
