#include <windows.h>

#include <mutex>
#include <string>

#include "os/InterruptionCleanup.h"
#include "os/WindowsFiles.h"

namespace os {

namespace {

// Far more than a process writes at once (one file per output stream).
constexpr int kRecords = 64;

struct Records {
    // Taken shared by InterruptionsHeld and exclusively by the handler, so that the
    // handler waits for a file and its record to come into being together.
    SRWLOCK held = SRWLOCK_INIT;
    std::mutex table;
    bool used[kRecords] = {};
    std::wstring paths[kRecords];  // full paths: the working folder may change meanwhile
};

// Never destroyed: an event may come while the process runs its exit.
Records& records() {
    static Records* kept = new Records;
    return *kept;
}

// Runs on a thread of its own that the system starts for the event. Returning FALSE
// hands the event to the handler registered before this one; the last is the system's,
// which ends the process.
BOOL WINAPI onConsoleEvent(DWORD) {
    Records& r = records();
    AcquireSRWLockExclusive(&r.held);
    {
        std::lock_guard<std::mutex> lock(r.table);
        // A file still open for writing goes when its last handle closes: with the
        // process, which the event is about to end.
        for (int i = 0; i < kRecords; ++i)
            if (r.used[i]) DeleteFileW(r.paths[i].c_str());
    }
    ReleaseSRWLockExclusive(&r.held);
    return FALSE;
}

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library holding this copy stays loaded: freed (a bridge is freed after its
        // RIB is written), it would leave the event to code that is gone.
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(&onConsoleEvent), &self);
        SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    });
}

}  // namespace

InterruptionsHeld::InterruptionsHeld() { AcquireSRWLockShared(&records().held); }

InterruptionsHeld::~InterruptionsHeld() { ReleaseSRWLockShared(&records().held); }

InterruptionRecord removeOnInterruption(const std::string& path) {
    const std::wstring name = windows::wide(path);
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (name.empty() || size == 0) return -1;
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
    if (written == 0 || written >= size) return -1;
    full.resize(written);
    installHandler();
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.table);
    for (int i = 0; i < kRecords; ++i) {
        if (r.used[i]) continue;
        r.used[i] = true;
        r.paths[i] = std::move(full);
        return i;
    }
    return -1;
}

void forgetOnInterruption(InterruptionRecord number) {
    if (number < 0 || number >= kRecords) return;
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.table);
    r.used[number] = false;
    r.paths[number].clear();
}

}  // namespace os
