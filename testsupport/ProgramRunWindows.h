// Starts a program of ours on Windows as a person's command line would, without a shell
// between: its arguments quoted the way its start-up code splits them, its standard
// streams the handles the test hands it (a file, a device, a pipe), in a job bounded in
// time that ends it with everything it started.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "JobRunWindows.h"
#include "os/WindowsFiles.h"

namespace test_support {

// Opens `path` as an inheritable handle for a child's standard stream: `disposition` is
// CREATE_ALWAYS for a file the test reads afterwards, OPEN_EXISTING for a device.
inline HANDLE inheritableHandle(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(os::windows::wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherited, disposition, 0, nullptr);
}

struct StandardStreams {
    HANDLE input, output, errors;  // inheritable
};

// Runs `program` in `folder` (this process's own when empty) for at most `seconds`.
// Every inheritable handle open here is inherited, so the caller makes only the three
// streams inheritable and closes its own copies once this returns. Not started:
// `finished` is false and `status` -1.
inline JobRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const StandardStreams& streams, const std::string& folder, double seconds) {
    std::wstring commandLine;
    os::windows::appendCommandLineArgument(commandLine, os::windows::wide(program));
    for (const std::string& argument : arguments)
        os::windows::appendCommandLineArgument(commandLine, os::windows::wide(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams.input;
    startup.hStdOutput = streams.output;
    startup.hStdError = streams.errors;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    const std::wstring workingFolder = os::windows::wide(folder);
    PROCESS_INFORMATION child{};
    JobRun run;
    if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                       folder.empty() ? nullptr : workingFolder.c_str(), &startup, &child))
        run = runInJob(job, child, seconds);
    if (job) CloseHandle(job);
    return run;
}

}  // namespace test_support
