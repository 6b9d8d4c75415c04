#include "os/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/InterruptionCleanup.h"

extern char** environ;

namespace os {

namespace {

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

void sleepMilliseconds(int milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

struct ChildProcess::Running {
    pid_t pid = -1;
    int input = -1;
    os::InterruptionRecord interruptionRecord = -1;  // the group's, for killing on an interruption
};

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() { finish(0); }

bool ChildProcess::start(const std::vector<std::string>& arguments, std::string* why) {
    if (arguments.empty()) {
        *why = "no program named";
        return false;
    }
    // The input is a socket so that writing to a program that has gone fails with
    // an error (MSG_NOSIGNAL) instead of a SIGPIPE that would end this process.
    int inputPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    int outputPipe[2];
    if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
        *why = std::strerror(errno);
        ::close(inputPair[0]);
        ::close(inputPair[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputPair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    // Files opened elsewhere in the process without close-on-exec (by a procedural
    // library, say) stay ours all the same.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // An interruption kills the program's group once it is recorded, and must not come
    // between its start and its record; the program itself starts with the signal mask
    // from before.
    os::InterruptionsHeld held;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &held.previousMask());
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    const os::InterruptionRecord record = result == 0 ? os::killOnInterruption(pid) : -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inputPair[1]);
    ::close(outputPipe[1]);
    if (result != 0) {
        ::close(inputPair[0]);
        ::close(outputPipe[0]);
        *why = std::strerror(result);
        return false;
    }
    running_.reset(new Running{pid, inputPair[0], record});
    output_ = outputPipe[0];
    return true;
}

bool ChildProcess::write(const std::string& text, int timeoutMilliseconds, std::string* why) {
    std::size_t done = 0;
    while (done < text.size()) {
        pollfd ready{running_->input, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, timeoutMilliseconds);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            *why = polled == 0 ? "does not take its input" : std::strerror(errno);
            return false;
        }
        const ssize_t n = ::send(running_->input, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            *why = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ChildProcess::finish(int graceMilliseconds) {
    closeIfOpen(output_);
    if (!running_) return {};
    closeIfOpen(running_->input);
    const pid_t pid = running_->pid;
    const os::InterruptionRecord record = running_->interruptionRecord;
    running_.reset();
    // Watched without reaping: until it is reaped the program's number stays its own,
    // so its group can be stopped without touching anyone else's.
    siginfo_t ended{};
    constexpr int kStep = 10;
    for (int waited = 0;; waited += kStep) {
        ended.si_pid = 0;
        const int watched = ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
        if ((watched == 0 && ended.si_pid != 0) || (watched < 0 && errno != EINTR) || waited >= graceMilliseconds)
            break;
        sleepMilliseconds(kStep);
    }
    const bool exited = ended.si_pid != 0;
    ::kill(-pid, SIGKILL);
    // Until it is reaped below, the program's number names no other group.
    os::forgetOnInterruption(record);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!exited) return "was still running and has been stopped";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
    return {};
}

}  // namespace os
