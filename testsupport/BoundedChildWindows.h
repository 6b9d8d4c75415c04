// The Windows child of BoundedChild.h. Windows cannot fork, so the test program is
// started again on the running test alone (--gtest_filter), told which of the test's
// bounded pieces to run: the child goes through the test as far as that piece, handed
// the outcomes the parent had for the pieces before it so that it takes the same path,
// runs the piece with its standard error in a file and exits with what it returns.
// The child runs in a job object that bounds its memory and stops it with everything
// it started; its temporary files go to a folder of its own, removed after it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "JobRunWindows.h"
#include "os/WindowsFiles.h"

namespace test_support {

namespace bounded_child {

constexpr const wchar_t* kCall = L"TEST_SUPPORT_BOUNDED_CALL";        // the piece the child runs
constexpr const wchar_t* kErrors = L"TEST_SUPPORT_BOUNDED_ERRORS";    // its standard error
constexpr const wchar_t* kEarlier = L"TEST_SUPPORT_BOUNDED_EARLIER";  // the outcomes before it

// The bounded pieces the running test has met so far, and what they came to.
struct TestRun {
    std::string test;
    std::vector<ChildOutcome> outcomes;
};

inline std::string currentTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

inline TestRun& run() {
    static TestRun current;
    const std::string test = currentTest();
    if (current.test != test) current = TestRun{test, {}};
    return current;
}

inline void writeOutcomes(const std::filesystem::path& file, const std::vector<ChildOutcome>& outcomes) {
    std::ofstream out(file, std::ios::binary);
    for (const ChildOutcome& o : outcomes)
        out << o.finished << ' ' << o.exited << ' ' << o.status << ' ' << o.errors.size() << '\n' << o.errors;
}

inline std::vector<ChildOutcome> readOutcomes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<ChildOutcome> outcomes;
    ChildOutcome o;
    size_t size = 0;
    while (in >> o.finished >> o.exited >> o.status >> size && in.get() == '\n') {
        o.errors.assign(size, '\0');
        in.read(&o.errors[0], static_cast<std::streamsize>(size));
        outcomes.push_back(o);
    }
    return outcomes;
}

// This process's environment with `changes` (NAME=value) in place of what it holds.
inline std::wstring environmentWith(const std::vector<std::wstring>& changes) {
    std::vector<std::wstring> entries;
    const auto nameOf = [](const std::wstring& entry) {
        return entry.substr(0, entry.find(L'=', 1));  // "=C:=C:\x" names "=C:"
    };
    const auto changed = [&](const std::wstring& entry) {
        return std::any_of(changes.begin(), changes.end(),
                           [&](const std::wstring& c) { return _wcsicmp(nameOf(c).c_str(), nameOf(entry).c_str()) == 0; });
    };
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; block && *entry; entry += std::wcslen(entry) + 1)
        if (!changed(entry)) entries.emplace_back(entry);
    if (block) FreeEnvironmentStringsW(block);
    entries.insert(entries.end(), changes.begin(), changes.end());
    std::sort(entries.begin(), entries.end(),
              [&](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    std::wstring text;
    for (const std::wstring& entry : entries) text += entry + L'\0';
    return text + L'\0';
}

// A job that stops what it holds when its handle closes, with `memory` bytes per process
// (no limit for 0, or for more than the address space holds).
inline HANDLE memoryBoundedJob(Bytes memory) {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (memory != 0 && memory < (Bytes(1) << 47)) {
        limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        limits.ProcessMemoryLimit = static_cast<SIZE_T>(memory);
    }
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// In the child, at its piece: standard error goes to the parent's file from here on.
inline void sendErrorsTo(const wchar_t* path) {
    std::fflush(stderr);
    const int file = _wopen(path, _O_WRONLY | _O_BINARY | _O_TRUNC);
    if (file < 0) return;
    _dup2(file, 2);
    _close(file);
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
}

// Starts `commandLine` (of `program`, or the program it names when null) in a job bounded
// in memory and time, its standard input and output the null device and its standard
// error the file `errorsFile`, and hands back how it ended and what it wrote there.
inline ChildOutcome runCommand(const wchar_t* program, std::wstring commandLine, wchar_t* environment,
                               const std::filesystem::path& errorsFile, Bytes memory, double seconds) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                 OPEN_EXISTING, 0, nullptr);
    HANDLE errors = CreateFileW(errorsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = nothing;
    startup.hStdError = errors;
    HANDLE job = memoryBoundedJob(whyMemoryIsNotLimited() ? 0 : memory);
    PROCESS_INFORMATION child{};
    std::fflush(nullptr);
    const BOOL started = CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | (environment ? CREATE_UNICODE_ENVIRONMENT : 0), environment,
                                        nullptr, &startup, &child);
    const DWORD whyNot = GetLastError();
    CloseHandle(nothing);
    CloseHandle(errors);
    ChildOutcome outcome;
    if (started) {
        const JobRun run = runInJob(job, child, seconds);
        outcome.finished = run.finished;
        outcome.exited = run.exited;
        outcome.status = run.status;
        std::ifstream in(errorsFile, std::ios::binary);
        outcome.errors.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        outcome.errors = "cannot start the program: error " + std::to_string(whyNot);
    }
    if (job) CloseHandle(job);
    return outcome;
}

inline ChildOutcome runInChild(const std::string& test, Bytes memory, double seconds, int call,
                               const std::vector<ChildOutcome>& earlier) {
    namespace fs = std::filesystem;
    static int children = 0;
    std::error_code ignored;
    const fs::path scratch = fs::temp_directory_path() /
                             ("bounded-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++children));
    const fs::path temporary = scratch / "tmp";
    fs::create_directories(temporary, ignored);
    const fs::path errorsFile = scratch / "errors", earlierFile = scratch / "earlier";
    writeOutcomes(earlierFile, earlier);

    wchar_t program[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, program, sizeof program / sizeof *program);
    std::wstring commandLine;
    os::windows::appendCommandLineArgument(commandLine, program);
    os::windows::appendCommandLineArgument(commandLine, L"--gtest_filter=" + std::wstring(test.begin(), test.end()));
    std::wstring environment = environmentWith({std::wstring(kCall) + L"=" + std::to_wstring(call),
                                                std::wstring(kErrors) + L"=" + errorsFile.wstring(),
                                                std::wstring(kEarlier) + L"=" + earlierFile.wstring(),
                                                L"TMP=" + temporary.wstring(), L"TEMP=" + temporary.wstring()});
    const ChildOutcome outcome = runCommand(program, commandLine, &environment[0], errorsFile, memory, seconds);
    fs::remove_all(scratch, ignored);
    return outcome;
}

}  // namespace bounded_child

inline Bytes addressSpaceInUse() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof counters))
        return 0;
    return counters.PrivateUsage;
}

// A system that keeps a job's memory limit reads it back; one that reads back nothing
// (Wine) does not enforce it either.
inline const char* whyMemoryIsNotLimited() {
    static const bool kept = [] {
        HANDLE job = bounded_child::memoryBoundedJob(Bytes(64) << 20);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        const bool read = job && QueryInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                                           sizeof limits, nullptr);
        if (job) CloseHandle(job);
        return read && limits.ProcessMemoryLimit == (SIZE_T(64) << 20);
    }();
    return kept ? nullptr : "this system does not keep a job object's memory limit";
}

// A job of its own inside the one the child runs in (jobs nest from Windows 8 on).
inline void limitOwnMemory(Bytes headroom) {
    if (whyMemoryIsNotLimited() != nullptr) return;
    HANDLE job = bounded_child::memoryBoundedJob(addressSpaceInUse() + headroom);
    if (job) AssignProcessToJobObject(job, GetCurrentProcess());  // held until the child exits
}

inline ChildOutcome runBounded(const std::function<int()>& body, Bytes memory, double seconds) {
    bounded_child::TestRun& run = bounded_child::run();
    const int call = static_cast<int>(run.outcomes.size());
    if (const wchar_t* wanted = _wgetenv(bounded_child::kCall)) {
        // The child: the pieces before its own come out as they did in the parent.
        const int target = std::stoi(wanted);
        if (call == target) {
            bounded_child::sendErrorsTo(_wgetenv(bounded_child::kErrors));
            const int status = body();
            std::fflush(nullptr);
            std::_Exit(status);
        }
        const std::vector<ChildOutcome> earlier = bounded_child::readOutcomes(_wgetenv(bounded_child::kEarlier));
        run.outcomes.push_back(call < static_cast<int>(earlier.size()) ? earlier[call] : ChildOutcome{});
        return run.outcomes.back();
    }
    run.outcomes.push_back(bounded_child::runInChild(run.test, memory, seconds, call, run.outcomes));
    return run.outcomes.back();
}

inline ChildOutcome runProgramBounded(const std::string& program, const std::vector<std::string>& arguments,
                                      Bytes memory, double seconds) {
    namespace fs = std::filesystem;
    static int programs = 0;
    const fs::path errorsFile =
        fs::temp_directory_path() /
        ("bounded-program-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++programs));
    std::wstring commandLine;
    os::windows::appendCommandLineArgument(commandLine, fs::path(program).wstring());
    for (const std::string& argument : arguments)
        os::windows::appendCommandLineArgument(commandLine, fs::path(argument).wstring());
    const ChildOutcome outcome = bounded_child::runCommand(nullptr, commandLine, nullptr, errorsFile, memory, seconds);
    std::error_code ignored;
    fs::remove(errorsFile, ignored);
    return outcome;
}

}  // namespace test_support
