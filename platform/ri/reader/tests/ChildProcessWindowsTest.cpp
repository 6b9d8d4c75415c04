// The Windows helper process of RunProgram, on its own: it answers through its pipes, a
// silent one is stopped when asked to finish, and a child it leaves running goes with
// its job instead of running on unseen.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "os/ChildProcess.h"
#include "os/Platform.h"

namespace {

// What the program writes up to its end byte 0377, or what came before a silence of
// `milliseconds`. A helper's standard output in text mode ends its lines with "\r\n",
// white space to RIB: the '\r' is left out here.
std::string answer(const os::ChildProcess& program, int milliseconds) {
    std::string text;
    char byte = 0;
    while (os::waitForInput(program.output(), milliseconds) > 0 && _read(program.output(), &byte, 1) == 1) {
        if (byte == '\377') return text;
        if (byte != '\r') text += byte;
    }
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(WindowsChildProcess, AHelperAnswersThroughItsPipes) {
    os::ChildProcess program;
    std::string why;
    ASSERT_TRUE(program.start({ANSWER_PROGRAM, "ascii"}, &why)) << why;
    ASSERT_TRUE(program.write("0 3\n", 10000, &why)) << why;
    EXPECT_EQ(answer(program, 10000), "Sphere 3 -1 1 360\n");
    ASSERT_TRUE(program.write("0 4\n", 10000, &why)) << why;
    EXPECT_EQ(answer(program, 10000), "Sphere 4 -1 1 360\n");
    EXPECT_EQ(program.finish(10000), "");
}

TEST(WindowsChildProcess, ASilentHelperIsStoppedWhenFinished) {
    os::ChildProcess program;
    std::string why;
    ASSERT_TRUE(program.start({ANSWER_PROGRAM, "silent"}, &why)) << why;
    ASSERT_TRUE(program.write("0 1\n", 10000, &why)) << why;
    EXPECT_EQ(answer(program, 300), "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(program.finish(100), "was still running and has been stopped");
    EXPECT_LT(secondsSince(start), 10.0);
}

TEST(WindowsChildProcess, AChildTheHelperLeavesGoesWithItsJob) {
    unsigned long left = 0;
    {
        os::ChildProcess program;
        std::string why;
        ASSERT_TRUE(program.start({LEAVING_PROGRAM}, &why)) << why;
        const std::string text = answer(program, 10000);
        ASSERT_EQ(std::sscanf(text.c_str(), "# %lu", &left), 1) << text;
        EXPECT_EQ(program.finish(10000), "");
    }
    // Gone, or going: a process handle can still be opened on one that is ending.
    HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(left));
    if (child != nullptr) {
        EXPECT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0) << "the helper's child runs on";
        CloseHandle(child);
    }
}

}  // namespace
