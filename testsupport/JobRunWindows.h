// Running a Windows process inside a job object that bounds it: the step the tests'
// bounded child and the tests that start our programs both take.
#pragma once

#include <windows.h>

namespace test_support {

struct JobRun {
    bool finished = false;  // within the time bound
    bool exited = false;    // rather than ended by an exception
    int status = -1;
};

// Puts `child`, created suspended, into `job` (when there is one), lets it run for at
// most `seconds`, and past them ends it with everything it started. An exception that
// ended the process leaves its code (0xC0000005, ...) as the status: that is the Windows
// form of "ended by a signal". The child's handles are closed.
inline JobRun runInJob(HANDLE job, const PROCESS_INFORMATION& child, double seconds) {
    JobRun run;
    if (job) AssignProcessToJobObject(job, child.hProcess);
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    run.finished = WaitForSingleObject(child.hProcess, static_cast<DWORD>(seconds * 1000)) == WAIT_OBJECT_0;
    if (!run.finished) {
        if (job) TerminateJobObject(job, 1);
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    run.exited = run.finished && (status & 0xC0000000u) != 0xC0000000u;
    run.status = run.exited ? static_cast<int>(status) : -1;
    return run;
}

}  // namespace test_support
