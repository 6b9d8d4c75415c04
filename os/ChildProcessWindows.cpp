/*
 * Runs a program with its standard input and output on pipes to this process, and takes down its
 * descendants with it. start() keeps the process, job and input handles in a Running and gives the
 * reading end of the output to output_ as a descriptor. write() needs a successful start() before
 * it, since it uses running_ unchecked. finish() closes both pipes, waits out the grace period,
 * ends what remains and reports how the program went; the destructor does the same with no grace.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "os/ChildProcess.h"
#include "os/WindowsFiles.h"

namespace os {

namespace {

// Null and INVALID_HANDLE_VALUE both count as closed, and the handle is left null, so closing
// twice does no harm.
void closeIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

// Sole owner of its handles: a start() that fails part way releases whatever was filled in so far
// simply by returning.
struct ChildProcess::Running {
    HANDLE process = nullptr;
    HANDLE job = nullptr;    // holds the program and every process it starts
    HANDLE input = nullptr;  // the write end of the program's standard input
    ~Running() {
        closeIfOpen(input);
        closeIfOpen(process);
        // The job stops whatever is still in it when its last handle closes.
        closeIfOpen(job);
    }
};

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() { finish(0); }

bool ChildProcess::start(const std::vector<std::string>& arguments, std::string* why) {
    if (arguments.empty()) {
        *why = "no program named";
        return false;
    }
    // Takes the error code as an argument because the cleanup before a return may overwrite
    // GetLastError().
    const auto failure = [&](DWORD error) {
        *why = os::windows::systemMessage(error);
        return false;
    };
    std::unique_ptr<Running> running(new Running);
    // The program's ends of the pipes are the only handles it inherits.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr, childOutput = nullptr, outputRead = nullptr, childErrors = nullptr;
    if (!CreatePipe(&childInput, &running->input, &inherited, 0)) return failure(GetLastError());
    if (!CreatePipe(&outputRead, &childOutput, &inherited, 0)) {
        const DWORD error = GetLastError();
        closeIfOpen(childInput);
        return failure(error);
    }
    // CreatePipe made both ends inheritable. A copy of this writing end held by another process
    // would keep the program from seeing the end of its input.
    SetHandleInformation(running->input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    // Writes to a program that stops reading return at once instead of waiting.
    DWORD noWait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    SetNamedPipeHandleState(running->input, &noWait, nullptr, nullptr);
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (errors != nullptr && errors != INVALID_HANDLE_VALUE)
        DuplicateHandle(GetCurrentProcess(), errors, GetCurrentProcess(), &childErrors, 0, TRUE, DUPLICATE_SAME_ACCESS);
    const auto closeChildEnds = [&] {
        closeIfOpen(childInput);
        closeIfOpen(childOutput);
        closeIfOpen(childErrors);
    };

    // The attribute list keeps a pointer to this array, not a copy, so the array must live until
    // the list is deleted. Without a standard error, childErrors stays null and only the first two
    // entries count.
    HANDLE inheritedHandles[3] = {childInput, childOutput, childErrors};
    const DWORD inheritedCount = childErrors ? 3 : 2;
    SIZE_T listSize = 0;
    // This first call is expected to fail; it only fills in listSize.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<unsigned char> listMemory(listSize);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritedHandles,
                                   inheritedCount * sizeof(HANDLE), nullptr, nullptr)) {
        const DWORD error = GetLastError();
        closeChildEnds();
        closeIfOpen(outputRead);
        return failure(error);
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = childInput;
    startup.StartupInfo.hStdOutput = childOutput;
    startup.StartupInfo.hStdError = childErrors;
    startup.lpAttributeList = list;

    std::wstring commandLine;
    // CreateProcessW takes one writable string instead of an argument array.
    for (const std::string& argument : arguments) windows::appendCommandLineArgument(commandLine, windows::wide(argument));
    // The job is made first and the program started suspended, so that nothing it starts
    // can escape the job before the program is in it.
    running->job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (running->job) SetInformationJobObject(running->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    PROCESS_INFORMATION started{};
    const BOOL created = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup.StartupInfo, &started);
    // Read before the cleanup below can change it.
    const DWORD createError = GetLastError();
    DeleteProcThreadAttributeList(list);
    // While this process held the writing end of the output, reading output_ would never reach its
    // end.
    closeChildEnds();
    if (!created) {
        closeIfOpen(outputRead);
        return failure(createError);
    }
    // Without a job the program still runs, but finish() can then stop only the program itself.
    if (running->job) AssignProcessToJobObject(running->job, started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    running->process = started.hProcess;
    // On success the descriptor owns the handle, and _close(output_) closes both; on failure the
    // handle is still ours to close.
    output_ = _open_osfhandle(reinterpret_cast<intptr_t>(outputRead), _O_RDONLY | _O_BINARY);
    if (output_ < 0) {
        CloseHandle(outputRead);
        *why = "cannot read the program's output";
        return false;  // the job stops the program as `running` goes
    }
    running_ = std::move(running);
    return true;
}

bool ChildProcess::write(const std::string& text, int timeoutMilliseconds, std::string* why) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    std::size_t done = 0;
    while (done < text.size()) {
        // At most 65536 bytes a call: 150000 bytes, if taken whole each time, go as 65536, 65536
        // and 18928.
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 16));
        DWORD written = 0;
        if (!WriteFile(running_->input, text.data() + done, asked, &written, nullptr)) {
            const DWORD error = GetLastError();
            *why = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? "has closed its input"
                                                                        : os::windows::systemMessage(error);
            return false;
        }
        done += written;
        if (written > 0) continue;
        // Looked at only when a call wrote nothing, so a program that keeps reading may take
        // longer than the timeout in all.
        if (std::chrono::steady_clock::now() >= deadline) {
            *why = "does not take its input";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Closing the pipes first lets a program waiting for input see its end, and makes one blocked on
// output fail, so either can exit within the grace period. Returns an empty string for status 0 or
// when nothing is running, so a second call is harmless.
std::string ChildProcess::finish(int graceMilliseconds) {
    if (output_ >= 0) _close(output_);
    output_ = -1;
    if (!running_) return {};
    closeIfOpen(running_->input);
    // Settled before anything is killed, so the status reported is the program's own and not the 1
    // passed to the terminating calls below.
    const bool exited = WaitForSingleObject(running_->process, static_cast<DWORD>(graceMilliseconds)) == WAIT_OBJECT_0;
    DWORD status = 0;
    if (exited) GetExitCodeProcess(running_->process, &status);
    // Whatever the program left running goes with it, as its process group does on Linux.
    if (running_->job) TerminateJobObject(running_->job, 1);
    if (!exited) {
        // Needed when there is no job; the wait after it ensures the program is gone before
        // finish() returns.
        TerminateProcess(running_->process, 1);
        WaitForSingleObject(running_->process, INFINITE);
    }
    running_.reset();
    if (!exited) return "was still running and has been stopped";
    if (status != 0) return "exited with status " + std::to_string(status);
    return {};
}

}  // namespace os
