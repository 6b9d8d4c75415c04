#include "os/InterruptionCleanup.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace os {

namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

// Far more than a process writes at once (one file per output stream) or runs helpers.
constexpr int kRecords = 64;

enum State : int { kFree, kFilling, kFile, kGroup };

// Everything the handler reads is plain data in fixed places, published by `state`: it
// may run on any thread, between any two steps of the others.
struct Record {
    std::atomic<int> state{kFree};
    pid_t owner = 0;  // a child made by fork() inherits the list but owns none of it
    int folder = -1;  // the file's folder, opened as a place to remove a name in
    char name[NAME_MAX + 1] = {};
    pid_t group = 0;
};

Record records[kRecords];

// The handler that was in place before ours, when it was another copy's of this code.
struct sigaction handedOn[NSIG];

// Our handlers block every signal while they run and take the signal's details. Another
// copy's handler looks the same, and is the one handler ours hands a signal on to; a
// program's own handler is never replaced, so it is never handed anything.
void markAsOurs(struct sigaction& action) {
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
}

bool isOurs(const struct sigaction& action) {
    if (!(action.sa_flags & SA_SIGINFO) || action.sa_sigaction == nullptr) return false;
    for (int signal = 1; signal < 32; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP && sigismember(&action.sa_mask, signal) != 1) return false;
    return true;
}

void onInterruption(int signal, siginfo_t* info, void* context) {
    const pid_t self = getpid();
    for (Record& record : records) {
        if (record.owner != self) continue;
        const int state = record.state.load(std::memory_order_acquire);
        if (state == kFile) unlinkat(record.folder, record.name, 0);
        if (state == kGroup) kill(-record.group, SIGKILL);
    }
    if (isOurs(handedOn[signal])) {
        handedOn[signal].sa_sigaction(signal, info, context);
        return;
    }
    // The signal waits while this handler runs and then ends the process by its default
    // action, as it would have without us.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// The library that holds this copy stays loaded once its handler is in place: freed
// (a bridge is freed after its RIB is written), it would leave the signal to code that
// is gone.
void keepThisLibraryLoaded() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&onInterruption), &self) != 0 && self.dli_fname != nullptr)
        dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kInterruptions) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0) continue;
            if (!isOurs(current) && current.sa_handler != SIG_DFL) continue;
            keepThisLibraryLoaded();
            handedOn[signal] = current;
            struct sigaction ours {};
            ours.sa_sigaction = onInterruption;
            markAsOurs(ours);
            sigaction(signal, &ours, nullptr);
        }
    });
}

// A free record, marked as being filled; null when every one is taken.
Record* claim() {
    installHandlers();
    for (Record& record : records) {
        int expected = kFree;
        if (record.state.compare_exchange_strong(expected, kFilling)) {
            record.owner = getpid();
            return &record;
        }
    }
    return nullptr;
}

InterruptionRecord publish(Record& record, State state) {
    record.state.store(state, std::memory_order_release);
    return static_cast<InterruptionRecord>(&record - records);
}

}  // namespace

InterruptionsHeld::InterruptionsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kInterruptions) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

InterruptionsHeld::~InterruptionsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

InterruptionRecord removeOnInterruption(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > NAME_MAX) return -1;
    // The folder is held open, not named: the process may change its working folder
    // before the signal comes.
    const int opened = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return -1;
    Record* record = claim();
    if (record == nullptr) {
        close(opened);
        return -1;
    }
    record->folder = opened;
    std::memcpy(record->name, name.c_str(), name.size() + 1);
    return publish(*record, kFile);
}

InterruptionRecord killOnInterruption(pid_t group) {
    if (group <= 0) return -1;
    Record* record = claim();
    if (record == nullptr) return -1;
    record->group = group;
    return publish(*record, kGroup);
}

void forgetOnInterruption(InterruptionRecord number) {
    if (number < 0 || number >= kRecords) return;
    Record& record = records[number];
    const int state = record.state.exchange(kFilling, std::memory_order_acq_rel);
    if (state == kFile) close(record.folder);
    record.folder = -1;
    record.group = 0;
    record.state.store(kFree, std::memory_order_release);
}

}  // namespace os
