#include "os/InputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class InputFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("input_file_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(InputFileTest, OpensARegularFileAndALinkToOneWithTheirSize) {
    std::ofstream(path("data")) << "12345";
    fs::create_symlink(path("data"), path("link"));
    for (const char* name : {"data", "link"}) {
        std::string why;
        os::InputFile input = os::openInputFile(path(name).c_str(), 100, &why);
        ASSERT_NE(input.file, nullptr) << why;
        EXPECT_EQ(input.size, 5u);
        char text[8] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, input.file), 5u);
        EXPECT_STREQ(text, "12345");
        std::fclose(input.file);
    }
}

TEST_F(InputFileTest, RefusesWhatIsNoRegularFileOrIsOverItsBudgetWithoutBlocking) {
    std::ofstream(path("big")) << "123456";
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink(path("fifo"), path("fifo-link"));
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {dir_.string(), "is a directory"},
        {path("fifo"), "not a regular file (a device, pipe or socket)"},
        {path("fifo-link"), "not a regular file (a device, pipe or socket)"},
        {"/dev/zero", "not a regular file (a device, pipe or socket)"},
        {path("missing"), "No such file or directory"},
        {path("big"), "is 6 bytes, more than the 5 allowed"},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        std::string why;
        os::InputFile input = os::openInputFile(c.path.c_str(), 5, &why);
        EXPECT_EQ(input.file, nullptr) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
}

// A writer waiting for a reader of its FIFO goes on as soon as anyone opens the other
// end; opened and closed again at once, as a refusal would, the FIFO kills the writer's
// first write with SIGPIPE. Refusing it must leave the writer waiting.
TEST_F(InputFileTest, RefusingAFifoLeavesItsWaitingWriterAlone) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int end = ::open(fifo.c_str(), O_WRONLY);
        ::_exit(end >= 0 && ::write(end, "RIB", 3) == 3 ? 0 : 1);
    }
    ASSERT_GT(writer, 0);
    // The writer is asleep in its open before the FIFO is looked at.
    const std::string state = "/proc/" + std::to_string(writer) + "/stat";
    for (int tries = 0; tries < 500; ++tries) {
        std::ifstream stat(state);
        std::string pid, name, running;
        stat >> pid >> name >> running;
        if (running == "S") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string why;
    EXPECT_EQ(os::openInputFile(fifo.c_str(), 100, &why).file, nullptr);
    EXPECT_EQ(why, "not a regular file (a device, pipe or socket)");
    // Time for a writer let through to write into the closed FIFO.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Without waiting for a writer that may be gone, nor for ever for its bytes.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    pollfd ready{reader, POLLIN, 0};
    ::poll(&ready, 1, 10000);
    char text[4] = {};
    EXPECT_EQ(::read(reader, text, sizeof text), 3);
    ::close(reader);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "exited");
}

}  // namespace
