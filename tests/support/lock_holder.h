// Another process that holds a file open for sole use until it is released, the
// way a second copy of the program would while it reads or writes the file.
#pragma once

#include <pm/dos.h>

#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace test_support {

class LockHolder {
public:
    // Returns once the child holds the file (opened with the given mode), or has
    // failed to; held() says which.
    explicit LockHolder(const std::string& path, ULONG mode = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            HFILE hf = 0;
            ULONG action = 0;
            APIRET rc = DosOpen(path.c_str(), &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr);
            char answer = rc == NO_ERROR ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char answer = 'n';
        if (pid_ > 0 && read(ready[0], &answer, 1) == 1)
            held_ = answer == 'y';
        close(ready[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    // How the program names this holder: user, program and process.
    std::string holder() const
    {
        struct passwd* user = getpwuid(geteuid());
        std::ifstream comm("/proc/self/comm");
        std::string program;
        std::getline(comm, program);
        return std::string(user ? user->pw_name : "?") + " (" + program + ", process " + std::to_string(pid_) + ")";
    }

    // Ends the child; its open file goes with it.
    void release()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace test_support
