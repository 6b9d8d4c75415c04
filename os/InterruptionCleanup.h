// What a run ended by SIGINT, SIGTERM or SIGHUP must not leave behind: a new file being
// written beside its target (os::FileReplacement) with part of the output in it, and a
// helper program's process group running on without anyone to read its answer. Each is
// recorded here while it lives; the signal's handler removes the files and kills the
// groups, then lets the signal end the process as it would have, so that the exit status
// still says "killed by signal".
//
// The handler is installed with the first record, and only over a signal's default
// action: a signal the program ignores (nohup) or handles itself stays its own. Copies of
// this code linked into several libraries of one process (a program and the RIB library
// it loads) each keep their own records and hand the signal on to each other.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace os {

// While it lives, the three signals wait on the calling thread, so that a thing and its
// record come into being as one step: an interruption between the two would leave the
// thing behind. A program started meanwhile gets the signal mask from before
// (previousMask), not the held one.
class InterruptionsHeld {
  public:
    InterruptionsHeld();
    ~InterruptionsHeld();
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

    const sigset_t& previousMask() const { return previous_; }

  private:
    sigset_t previous_;
};

// A record's number, for forgetting it; -1 when none was made (the list is full, or the
// file's folder cannot be reached): the thing is then left behind by an interruption, as
// it would be without the list.
using InterruptionRecord = int;

// The file at `path` is removed on an interruption.
InterruptionRecord removeOnInterruption(const std::string& path);
// Every process of the group is killed on an interruption.
InterruptionRecord killOnInterruption(pid_t group);
// The thing is gone or in its place (renamed, reaped): an interruption leaves it alone.
void forgetOnInterruption(InterruptionRecord record);

}  // namespace os
