#include "os/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
