// A helper program run for a RunProgram procedural: its standard input and output are
// ours, it inherits no other descriptor, and it is never waited for without a limit.
// It leads a process group of its own (on Windows: a job object), and whatever is left
// of that group when the program is finished with is stopped with it: a helper's own
// children must not run on unseen, holding its output open. A run ended by SIGINT,
// SIGTERM or SIGHUP kills the group on its way out (os/InterruptionCleanup.h; on
// Windows the job goes with the process). ChildProcessPosix.cpp and
// ChildProcessWindows.cpp start and stop it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace os {

class ChildProcess {
  public:
    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `arguments[0]` (looked for on PATH when it holds no folder).
    bool start(const std::vector<std::string>& arguments, std::string* why);

    // Writes all of `text` to the program's standard input within the timeout. A
    // program that has gone or stopped reading is a failure, never a signal.
    bool write(const std::string& text, int timeoutMilliseconds, std::string* why);

    // The read end of the program's standard output, a C runtime descriptor.
    int output() const { return output_; }

    // Closes the program's input, gives it `graceMilliseconds` to exit, then kills its
    // process group; always reaps it. Returns a description of how it ended when that
    // was not a clean exit, else an empty string.
    std::string finish(int graceMilliseconds);

  private:
    // The running program as the platform holds it.
    struct Running;
    std::unique_ptr<Running> running_;
    int output_ = -1;
};

}  // namespace os
