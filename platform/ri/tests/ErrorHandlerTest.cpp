// The library's reports reach the handler installed with RiErrorHandler, with a code and
// a severity; a lost output is severe, and never takes the place of an earlier file.
#include <dirent.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/resource.h>
#endif

#include <csignal>
#include <string>
#include <vector>

#include "RibTestSupport.h"
#include "reader/RibReader.h"

namespace ri {
namespace {

using test::tok;

struct Heard {
    RtInt code, severity;
    std::string message;
};
std::vector<Heard> heard;
RtVoid listen(RtInt code, RtInt severity, char* message) { heard.push_back({code, severity, message}); }

class ErrorHandlerTest : public test::RibFileTest {
  protected:
    void SetUp() override {
        heard.clear();
        RiErrorHandler(listen);
    }
    void TearDown() override { RiErrorHandler(RiErrorPrint); }

    std::string folder() const {
        const std::string file = path();
        return file.substr(0, file.find_last_of("/\\"));
    }
    // Names in the folder that start with the file's own name (or its hidden form).
    std::vector<std::string> filesLike(const std::string& base) const {
        std::vector<std::string> found;
        if (DIR* dir = opendir(folder().c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.find(base) != std::string::npos) found.push_back(name);
            }
            closedir(dir);
        }
        return found;
    }
};

#ifdef _WIN32
// Under Wine the drive Z: is the Linux root, and Z:\dev\full the Linux full device, on
// which WriteFile fails with the disk-full error as on a full disk: that is how a full
// disk is had here. Windows itself has no device that is always full.
const char* const kFullDevice = "Z:\\dev\\full";
bool isCharacterDevice(const char* path) {
    const int file = _open(path, _O_WRONLY | _O_BINARY);  // an existing name only
    if (file < 0) return false;
    const bool device = _isatty(file) != 0;  // the C runtime's word for a character device
    _close(file);
    return device;
}
#else
const char* const kFullDevice = "/dev/full";
bool isCharacterDevice(const char* path) {
    struct stat device;
    return stat(path, &device) == 0 && S_ISCHR(device.st_mode);
}
#endif

void smallScene() {
    RiWorldBegin();
    RiSphere(1, -1, 1, 360, RI_NULL);
    RiWorldEnd();
}

TEST_F(ErrorHandlerTest, LostOutputIsSevereWithItsCauseAndTheFileName) {
    struct Case {
        std::string file;
        RtInt code;
        std::string call;
    };
    std::vector<Case> cases = {
        {"/nonexistent/scene.rib", RIE_NOFILE, "RiBegin: cannot open \"/nonexistent/scene.rib\" for writing"},
    };
    const bool fullDevice = isCharacterDevice(kFullDevice);
#ifndef _WIN32
    ASSERT_TRUE(fullDevice) << kFullDevice;
#endif
    if (fullDevice)
        cases.push_back({kFullDevice, RIE_DISKFULL,
                         "RiEnd: writing \"" + std::string(kFullDevice) + "\" failed: No space left on device"});
    for (const Case& c : cases) {
        heard.clear();
        RiBegin(tok(c.file.c_str()));
        smallScene();
        RiEnd();
        ASSERT_EQ(heard.size(), 1u) << c.file;
        EXPECT_EQ(heard[0].code, c.code) << c.file;
        EXPECT_EQ(heard[0].severity, RIE_SEVERE) << c.file;
        EXPECT_EQ(heard[0].message.rfind(c.call, 0), 0u) << heard[0].message;
    }
    if (fullDevice) {
        EXPECT_TRUE(isCharacterDevice(kFullDevice)) << "the full device was replaced";
    }
}

TEST_F(ErrorHandlerTest, RequestProblemsAreErrorsTheStreamGoesOnAfter) {
    RiWorldEnd();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, RIE_NOTSTARTED);
    EXPECT_EQ(heard[0].severity, RIE_ERROR);
    EXPECT_EQ(heard[0].message, "RiWorldEnd: called outside RiBegin/RiEnd; ignored");

    heard.clear();
    const test::Written written = write([] { RiMotionBeginV(0, nullptr); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].severity, RIE_ERROR);
    EXPECT_EQ(written.errors, "") << "the installed handler prints nothing";
}

#ifndef _WIN32
// A file system that fills up while a regular file is written: the earlier file of the
// name is left exactly as it was and nothing of the attempt remains beside it. Left out
// on Windows, which has no limit on the size of a file a process writes to fill a disk
// under a regular file's name; the Windows form of a failed replacement (an earlier file
// another program holds open) is in write_failure_tests.
TEST_F(ErrorHandlerTest, FailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
    const std::string file = path();
    const std::string base = file.substr(file.rfind('/') + 1);
    std::ofstream(file, std::ios::binary) << "earlier";
    chmod(file.c_str(), 0640);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    RiBegin(tok(file.c_str()));
    RiWorldBegin();
    std::vector<RtFloat> points(30000, 0.5f);
    RiPoints(10000, RI_P, points.data(), RI_NULL);
    RiWorldEnd();
    RiEnd();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].severity, RIE_SEVERE);
    EXPECT_EQ(test::readFile(file), "earlier");
    EXPECT_EQ(filesLike(base), std::vector<std::string>{base});
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::remove(file.c_str());
}
#endif

TEST_F(ErrorHandlerTest, StandardHandlersAreWrittenByNameAndReadBack) {
    const test::Written written = write([] {
        RiErrorHandler(RiErrorIgnore);
        RiErrorHandler(RiErrorAbort);
        RiErrorHandler(listen);  // a handler of the program's own has no RIB name
        RiErrorHandler(RiErrorPrint);
    });
    const std::string rib = "ErrorHandler \"ignore\"\nErrorHandler \"abort\"\nErrorHandler \"print\"\n";
    EXPECT_EQ(written.body(), rib);

    const std::string in = path() + ".in";
    std::ofstream(in, std::ios::binary) << rib << "ErrorHandler \"explode\"\n";
    ReadOptions options;
    int problems = 0;
    RiErrorHandler(listen);
    const test::Written read = write([&] { problems = readRibFile(in.c_str(), options); });
    std::remove(in.c_str());
    EXPECT_EQ(read.body(), rib);
    EXPECT_EQ(problems, 1);
    EXPECT_NE(read.errors.find("unknown error handler \"explode\""), std::string::npos) << read.errors;
    // The handlers named in the file were written, not installed here: the reading
    // program's own handler still hears its problems, and "abort" ended nothing.
    heard.clear();
    RiWorldEnd();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].message.find("RiWorldEnd"), std::string::npos);
}

TEST_F(ErrorHandlerTest, IgnoreSilencesAndAbortEndsTheProgramOnAnError) {
    RiErrorHandler(RiErrorIgnore);
    ::testing::internal::CaptureStderr();
    RiWorldEnd();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    RiErrorHandler(RiErrorAbort);
    EXPECT_EXIT(RiWorldEnd(), ::testing::ExitedWithCode(1), "RiWorldEnd: called outside RiBegin/RiEnd");
}

}  // namespace
}  // namespace ri
