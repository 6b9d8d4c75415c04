// What a run ended by an interruption must not leave behind: a new file being written
// beside its target (os::FileReplacement) with part of the output in it, and, on POSIX,
// a helper program's process group running on without anyone to read its answer. Each
// is recorded here while it lives, and removed or ended when the run is interrupted.
//
// On POSIX the interruptions are SIGINT, SIGTERM and SIGHUP (InterruptionCleanup.cpp).
// The handler removes the files and kills the groups, then lets the signal end the
// process as it would have, so that the exit status still says "killed by signal". It
// is installed with the first record, and only over a signal's default action: a signal
// the program ignores (nohup) or handles itself stays its own.
//
// On Windows they are the console's control events: Ctrl-C, Ctrl-Break, the console
// closing, logoff and shutdown (InterruptionCleanupWindows.cpp). The handler removes the
// files and hands the event on to the handlers before it, the default one ending the
// process. A helper's job object ends the helper with the process, so no group is
// recorded there.
//
// Copies of this code linked into several libraries of one process (a program and the
// RIB library it loads) each keep their own records and each see the interruption.
#pragma once

#ifndef _WIN32
#include <signal.h>
#include <sys/types.h>
#endif

#include <string>

namespace os {

// While it lives, interruptions wait for the calling thread, so that a thing and its
// record come into being as one step: an interruption between the two would leave the
// thing behind. On POSIX the three signals are blocked on the calling thread, and a
// program started meanwhile gets the signal mask from before (previousMask), not the
// held one; on Windows the handler's thread waits for it.
class InterruptionsHeld {
  public:
    InterruptionsHeld();
    ~InterruptionsHeld();
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

#ifndef _WIN32
    const sigset_t& previousMask() const { return previous_; }

  private:
    sigset_t previous_;
#endif
};

// A record's number, for forgetting it; -1 when none was made (the list is full, or the
// file's folder cannot be reached): the thing is then left behind by an interruption, as
// it would be without the list.
using InterruptionRecord = int;

// The file at `path` is removed on an interruption.
InterruptionRecord removeOnInterruption(const std::string& path);
#ifndef _WIN32
// Every process of the group is killed on an interruption.
InterruptionRecord killOnInterruption(pid_t group);
#endif
// The thing is gone or in its place (renamed, reaped): an interruption leaves it alone.
void forgetOnInterruption(InterruptionRecord record);

}  // namespace os
