// A writer interrupted by Ctrl-C from its console, in a process of its own: it leaves
// neither its new file nor the file a freed library recorded, and the event still ends
// it. The Windows form of the POSIX signal test.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr DWORD kStillWaiting = 3;  // the writer's status when nothing interrupted it

class InterruptionCleanupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A console of our own, shared with the writers only: Ctrl-C reaches every
        // process of a console, and this program ignores it (its writers take it again).
        FreeConsole();
        AllocConsole();
        SetConsoleCtrlHandler(nullptr, TRUE);
    }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("interruption-cleanup-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (writer.hProcess) {
            TerminateProcess(writer.hProcess, 1);
            WaitForSingleObject(writer.hProcess, INFINITE);
            CloseHandle(writer.hProcess);
            CloseHandle(writer.hThread);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Starts the writer in a process group of its own and waits until it is writing.
    void startWriter() {
        std::wstring line = L"\"" + fs::path(INTERRUPTION_WRITER).wstring() + L"\" \"" +
                            (folder / "out.rib").wstring() + L"\" \"" + (folder / "ready").wstring() + L"\" \"" +
                            fs::path(INTERRUPTION_PROBE).wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                            &startup, &writer))
            return;
        for (int tries = 0; tries < 3000 && !fs::exists(folder / "ready"); ++tries)
            if (WaitForSingleObject(writer.hProcess, 10) == WAIT_OBJECT_0) break;
    }

    fs::path folder;
    PROCESS_INFORMATION writer{};
};

TEST_F(InterruptionCleanupTest, CtrlCRemovesTheNewFileAndTheLibrarysFileAndEndsTheWriter) {
    startWriter();
    ASSERT_NE(writer.hProcess, nullptr) << "error " << GetLastError();
    ASSERT_TRUE(fs::exists(folder / "ready")) << "the writer never got to writing";
    const std::vector<std::string> writing = entries();
    ASSERT_EQ(writing.size(), 3u) << "the new file beside out.rib, the library's file and the writer's mark";
    EXPECT_EQ(writing[0].rfind(".out.rib.", 0), 0u) << writing[0];
    EXPECT_EQ(writing[1], "out.rib.recorded-by-library");

    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, writer.dwProcessId)) << "error " << GetLastError();
    ASSERT_EQ(WaitForSingleObject(writer.hProcess, 20000), WAIT_OBJECT_0) << "the writer runs on";
    DWORD status = 0;
    GetExitCodeProcess(writer.hProcess, &status);
    EXPECT_NE(status, kStillWaiting) << "the writer was not interrupted";
    EXPECT_EQ(entries(), std::vector<std::string>{"ready"});
}

}  // namespace
