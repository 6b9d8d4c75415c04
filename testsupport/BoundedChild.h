// Runs a piece of a test in a child process with a bound on its time and, where the
// system enforces one, on its memory, and hands back how it ended and what it wrote to
// standard error. A reader given hostile input must end within the bounds with its
// message and a failure result: a hang, a crash or running out of memory shows up as
// an outcome here instead of taking the test program down with it.
//
// The child is made the platform's way: BoundedChildPosix.h forks, with a resource
// limit on the address space; BoundedChildWindows.h starts the test program again on
// the same test, in a job object bounded in memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_support {

using Bytes = unsigned long long;

struct ChildOutcome {
    bool finished = false;  // within the time bound
    bool exited = false;    // rather than ended by a signal or, on Windows, an exception
    int status = -1;        // the exit status, when it exited
    std::string errors;     // what it wrote to standard error
};

// Bytes of memory the process holds now. A limit meant as "this much more" is set from
// it: the sanitizers' large reservations are already counted there.
Bytes addressSpaceInUse();

// Null when a child's memory limit holds here, else why it does not. Only a test that
// needs the limit to be reached asks: the others are bounded by the reader's budgets.
const char* whyMemoryIsNotLimited();

// Runs `body` in a child whose memory is limited to `memory` bytes; the child exits
// with what `body` returns. One still running after `seconds` is killed.
ChildOutcome runBounded(const std::function<int()>& body, Bytes memory, double seconds);

// Inside `body`: lowers the child's own limit to what it holds now and `headroom` more.
void limitOwnMemory(Bytes headroom);

// Runs a program with `arguments`, no shell between, under the same bounds; its standard
// input and output are the null device.
ChildOutcome runProgramBounded(const std::string& program, const std::vector<std::string>& arguments, Bytes memory,
                               double seconds);

}  // namespace test_support

#ifdef _WIN32
#include "BoundedChildWindows.h"
#else
#include "BoundedChildPosix.h"
#endif
