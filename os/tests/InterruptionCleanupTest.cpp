// A writer interrupted by SIGINT, SIGTERM or SIGHUP, in a child process of the test:
// it leaves neither its new file nor its helper's process group, and still dies of the
// signal. Another copy of the cleanup (a library's) is handed the signal too; a
// program's own handler is left in place.
#include "os/InterruptionCleanup.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os/FileReplacement.h"

extern char** environ;

namespace {

// How the child's program had set the signal before the writer made its first record.
enum class Before { Default, AnotherCopy, ProgramsOwn };

constexpr int kProgramsOwnStatus = 7;
std::string markerPath;

// Stands in for the handler another library's copy of the cleanup installs: marked as
// the cleanup marks its own, and ending the process as the last in the chain does.
void anotherCopy(int signal, siginfo_t*, void*) {
    ::close(::open(markerPath.c_str(), O_WRONLY | O_CREAT, 0644));
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void programsOwn(int) { ::_exit(kProgramsOwnStatus); }

class InterruptionCleanupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/interruption-cleanup-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        markerPath = folder + "/marker";
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            ::closedir(dir);
        }
        return names;
    }

    // The child writes part of a file and starts a helper in a group of its own, then
    // waits to be interrupted. Returns its number and the helper's.
    std::pair<pid_t, pid_t> startWriter(Before before) {
        int ready[2];
        if (::pipe(ready) != 0) return {-1, -1};
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                struct sigaction action {};
                sigfillset(&action.sa_mask);
                if (before == Before::AnotherCopy) {
                    action.sa_sigaction = anotherCopy;
                    action.sa_flags = SA_SIGINFO;
                } else {
                    action.sa_handler = before == Before::ProgramsOwn ? programsOwn : SIG_DFL;
                }
                ::sigaction(signal, &action, nullptr);
            }
            os::FileReplacement file;
            if (!file.begin(folder + "/out.rib", nullptr)) ::_exit(1);
            std::FILE* out = file.openForWriting();
            std::fputs("WorldBegin\n", out);
            std::fflush(out);
            posix_spawnattr_t attributes;
            posix_spawnattr_init(&attributes);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup(&attributes, 0);
            char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("1000"), nullptr};
            pid_t helper = -1;
            if (posix_spawnp(&helper, "sleep", nullptr, &attributes, argv, environ) != 0) ::_exit(1);
            os::killOnInterruption(helper);
            if (::write(ready[1], &helper, sizeof helper) != sizeof helper) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        pid_t helper = -1;
        if (::read(ready[0], &helper, sizeof helper) != sizeof helper) helper = -1;
        ::close(ready[0]);
        return {writer, helper};
    }

    std::string folder;
};

// Gone, or ended and waiting for whoever adopted it to reap it.
bool ended(pid_t process) {
    for (int tries = 0; tries < 500; ++tries) {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        if (fields >> state && (state == 'Z' || state == 'X')) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(InterruptionCleanupTest, EachSignalRemovesTheNewFileEndsTheHelperAndEndsTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Before before : {Before::Default, Before::AnotherCopy}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (before == Before::AnotherCopy ? ", after another copy" : ""));
            const auto [writer, helper] = startWriter(before);
            ASSERT_GT(writer, 0);
            ASSERT_GT(helper, 0);
            ASSERT_EQ(entries().size(), 1u) << "the new file is being written";
            ::kill(writer, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_TRUE(ended(helper)) << "helper " << helper << " runs on";
            ::kill(-helper, SIGKILL);
            const std::vector<std::string> left = entries();
            if (before == Before::AnotherCopy) {
                EXPECT_EQ(left, std::vector<std::string>{"marker"}) << "the other copy was handed the signal";
                std::remove(markerPath.c_str());
            } else {
                EXPECT_EQ(left, std::vector<std::string>{});
            }
        }
    }
}

TEST_F(InterruptionCleanupTest, AProgramsOwnHandlerIsLeftInPlace) {
    const auto [writer, helper] = startWriter(Before::ProgramsOwn);
    ASSERT_GT(writer, 0);
    ::kill(writer, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kProgramsOwnStatus) << status;
    ::kill(-helper, SIGKILL);
    EXPECT_EQ(entries().size(), 1u) << "the program decides what becomes of its file";
}

// A library that made a record and was freed again (hairrib frees its bridge, and with
// it the RIB library, once the RIB is written) must not leave the signal to code that is
// gone.
TEST_F(InterruptionCleanupTest, ALibraryThatMadeARecordStaysLoaded) {
    const std::string path = folder + "/.out.rib.tmp";
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::signal(SIGTERM, SIG_DFL);
        ::close(::open(path.c_str(), O_WRONLY | O_CREAT, 0644));
        void* probe = ::dlopen(INTERRUPTION_PROBE, RTLD_NOW | RTLD_LOCAL);
        using Record = int (*)(const char*);
        const auto record = probe ? reinterpret_cast<Record>(::dlsym(probe, "recordForRemovalOnInterruption")) : nullptr;
        if (!record || record(path.c_str()) < 0) ::_exit(1);
        ::dlclose(probe);
        ::kill(::getpid(), SIGTERM);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exited with " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

}  // namespace
