// Runs a piece of a test in a child process with a bound on its time and, where the
// build allows, on its address space, and hands back how it ended and what it wrote to
// standard error. A reader given hostile input must end within the bounds with its
// message and a failure result: a hang, a crash or running out of memory shows up as
// an outcome here instead of taking the test program down with it.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves terabytes of address space up front: no limit on it
// can hold, and it has its own report for a process that runs out of memory.
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif

// Bytes of address space the process holds now. A limit meant as "this much more" is
// set from it: the sanitizers' large reservations are already counted there.
inline rlim_t addressSpaceInUse() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

struct ChildOutcome {
    bool finished = false;  // within the time bound
    bool exited = false;    // rather than ended by a signal
    int status = -1;        // the exit status, when it exited
    std::string errors;     // what it wrote to standard error
};

// Runs `body` in a child whose address space is limited to `addressSpace` bytes; the
// child exits with what `body` returns. One still running after `seconds` is killed.
inline ChildOutcome runBounded(const std::function<int()>& body, rlim_t addressSpace, double seconds) {
    std::FILE* errors = std::tmpfile();
    if (errors == nullptr) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::fileno(errors), STDERR_FILENO);
        if (kAddressSpaceLimited) {
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        const int status = body();
        std::fflush(nullptr);
        ::_exit(status);
    }
    ChildOutcome outcome;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.finished = true;
            break;
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    std::rewind(errors);
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, errors)) > 0;) outcome.errors.append(buffer, got);
    std::fclose(errors);
    return outcome;
}

}  // namespace test_support
