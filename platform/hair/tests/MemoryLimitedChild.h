// Runs a piece of code in a child process whose memory may grow by only a little, as
// under `ulimit -v`: an allocation the code cannot make then fails there, and the test
// sees what the code did about it instead of the machine's memory.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "BoundedChild.h"

namespace hair::testing {

struct ChildOutcome {
    bool exitedNormally = false;  // false: ended by a signal or an exception (an abort, a crash)
    int status = -1;
    std::string text;  // what the code returned
};

// `code` runs in the child with room for `headroom` more bytes of memory; its text comes
// back as the child's standard error, which the hair library never writes. The
// sanitizers' large reservations are already in the address space when the limit is
// set, so the headroom means the same under them.
inline ChildOutcome runUnderMemoryLimit(unsigned long long headroom, const std::function<std::string()>& code) {
    const test_support::ChildOutcome child = test_support::runBounded(
        [&] {
            test_support::limitOwnMemory(headroom);
            const std::string text = code();
            return std::fwrite(text.data(), 1, text.size(), stderr) == text.size() ? 0 : 3;
        },
        ~test_support::Bytes(0), 120);
    return ChildOutcome{child.finished && child.exited, child.status, child.errors};
}

}  // namespace hair::testing
