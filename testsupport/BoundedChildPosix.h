// The POSIX child of BoundedChild.h: a fork, its address space limited with RLIMIT_AS.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace test_support {

// The first field of statm is the total address space in pages, the same quantity RLIMIT_AS
// bounds. The result is 0 where it cannot be read.
inline Bytes addressSpaceInUse() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<Bytes>(pages) * static_cast<Bytes>(::sysconf(_SC_PAGESIZE));
}

inline const char* whyMemoryIsNotLimited() {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space up front: no limit on
    // it can hold, and it has its own report for a process that runs out of memory.
    return "the address sanitizer takes the address space";
#else
    return nullptr;
#endif
}

inline void limitAddressSpace(Bytes bytes) {
    if (whyMemoryIsNotLimited() != nullptr) return;
    // Soft and hard limits are set together, so an unprivileged child can lower the bound later
    // but not raise it.
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
}

inline void limitOwnMemory(Bytes headroom) { limitAddressSpace(addressSpaceInUse() + headroom); }

// The body works on a forked copy of the process: its changes to variables are lost to the caller,
// and only the exit status and the text in the temporary file come back.
inline ChildOutcome runBounded(const std::function<int()>& body, Bytes memory, double seconds) {
    std::FILE* errors = std::tmpfile();
    if (errors == nullptr) return {};
    // Output still buffered at the fork would exist in both processes and be written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::fileno(errors), STDERR_FILENO);
        limitAddressSpace(memory);
        const int status = body();
        // _exit skips exit handlers and stdio's own flush, so buffered output has to be written
        // first.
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
        // After the kill, the blocking wait reaps the child and fills in its status; finished
        // stays false.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    // The child's writes moved the file offset both processes share, so reading must start over
    // from the beginning.
    std::rewind(errors);
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, errors)) > 0;) outcome.errors.append(buffer, got);
    std::fclose(errors);
    return outcome;
}

inline ChildOutcome runProgramBounded(const std::string& program, const std::vector<std::string>& arguments,
                                      Bytes memory, double seconds) {
    // These pointers borrow from the caller's strings, which outlive the call because runBounded
    // waits for the child.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return runBounded(
        [&] {
            const int nothing = ::open("/dev/null", O_RDWR);
            ::dup2(nothing, STDIN_FILENO);
            ::dup2(nothing, STDOUT_FILENO);
            ::execv(program.c_str(), argv.data());
            // Reached only when execv fails; on success the program replaces the child and
            // inherits its memory limit.
            return 127;
        },
        memory, seconds);
}

}  // namespace test_support
