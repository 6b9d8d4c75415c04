// Runs a piece of code in a child process whose address space may grow by only a
// little, as under `ulimit -v`: an allocation the code cannot make then fails there,
// and the test sees what the code did about it instead of the machine's memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "BoundedChild.h"

namespace hair::testing {

struct ChildOutcome {
    bool exitedNormally = false;  // false: killed by a signal (an abort, a crash)
    int status = -1;
    std::string text;  // what the code returned
};

// `code` runs in the child with room for `headroom` more bytes of address space; its
// text comes back through a pipe. The sanitizers' large reservations are already in
// the address space when the limit is set, so the headroom means the same under them.
inline ChildOutcome runUnderMemoryLimit(unsigned long long headroom, const std::function<std::string()>& code) {
    ChildOutcome outcome;
    int ends[2];
    if (::pipe(ends) != 0) return outcome;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const rlim_t size = test_support::addressSpaceInUse() + headroom;
        const rlimit limit{size, size};
        ::setrlimit(RLIMIT_AS, &limit);
        const std::string text = code();
        if (::write(ends[1], text.data(), text.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(ends[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) outcome.text.append(buffer, size_t(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.exitedNormally = WIFEXITED(status);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace hair::testing
