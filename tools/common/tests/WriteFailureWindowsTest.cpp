// The Windows form of WriteFailureTest.cpp: each program that writes a file, given one it
// cannot write in full, ends with a failure that names what it could not write, never
// presents a cut-off output as success, leaves an earlier file of the name as it was and
// nothing of its attempt beside it, and never replaces a device it was given. The
// programs start without a shell, their standard streams handed to them as handles.
//
// A full disk is produced here through Wine's drive Z:, which is the Linux root:
// "Z:\dev\full" is the Linux full device, and WriteFile on it fails with
// ERROR_DISK_FULL through the same calls a full disk fails in, whether the programs open
// it as their target or are handed it as standard output. Windows itself has no such
// device; there these cases say so and do not run. Windows has no limit on the size of a
// file a process writes (the Linux test's way to fill a disk under a regular file): an
// earlier file that another program holds open, which Windows refuses to replace, makes
// the replacement of a regular file fail instead, after the new file was written whole.
// (A read-only attribute would do the same on Windows; Wine, run as root, keeps none.)
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FileText.h"
#include "ProgramRunWindows.h"

namespace {

namespace fs = std::filesystem;

using test_support::readFile;

constexpr const char* kFullDevice = "Z:\\dev\\full";
constexpr double kTimeBound = 60;

struct ProgramRun {
    bool finished = false;
    int status = -1;
    std::string err;
};

// The program, the arguments before its output file and those after it.
struct Program {
    std::string name;
    std::vector<std::string> before, after;
};

// Whether the name is still a character device.
bool isCharacterDevice(const char* path) {
    const HANDLE device = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (device == INVALID_HANDLE_VALUE) return false;
    const bool character = GetFileType(device) == FILE_TYPE_CHAR;
    CloseHandle(device);
    return character;
}

// A message about lost output says so in words of writing ("cannot write", "was not
// written", "writing ... failed").
bool speaksOfWriting(const std::string& err) { return err.find("writ") != std::string::npos || err.find("Writ") != std::string::npos; }

class WriteFailureOnWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        bin = fs::current_path().generic_string();
        dir = bin + "/write_failures/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream rib(dir + "/in.rib", std::ios::binary);
        rib << "WorldBegin\n";
        for (int i = 0; i < 200; ++i) rib << "Sphere " << i + 1 << " -1 1 360\n";
        rib << "WorldEnd\n";
        rib.close();
        std::ofstream(dir + "/prototype.obj", std::ios::binary) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove(dir + ".stderr");
    }

    std::vector<Program> programs() const {
        return {
            {"hairrib", {SAMPLE_HAIR}, {}},
            {"ribsample", {}, {}},
            {"ribsample", {"--gzip"}, {}},
            {"ribexpand", {"in.rib"}, {}},
            {"ribexpand", {"--binary", "in.rib"}, {}},
            {"ribgenhost", {"corvaneRibGen.dll"}, {"--node", "hairA", "--arg", "string FileName=" + dir + "/hairA.hair"}},
            {"hairgen", {"--strands", "400"}, {}},
            // One strand: the whole output waits in the C library's buffer until the file
            // is closed, and only the closing finds the disk full.
            {"hairgen", {"--strands", "1"}, {}},
            {"hairshape", {"prototype.obj"}, {}},
        };
    }

    // Runs `p` in the test's folder with `output` as its output file, standard input
    // empty and standard output `standardOutput` (the null device when none is given).
    ProgramRun run(const Program& p, const std::string& output, HANDLE standardOutput = nullptr) const {
        std::vector<std::string> arguments = p.before;
        arguments.push_back(output);
        arguments.insert(arguments.end(), p.after.begin(), p.after.end());
        // Kept outside the folder, whose entries the tests compare.
        const std::string errors = dir + ".stderr";
        const HANDLE input = test_support::inheritableHandle("NUL", GENERIC_READ, OPEN_EXISTING);
        const HANDLE nothing = test_support::inheritableHandle("NUL", GENERIC_WRITE, OPEN_EXISTING);
        const HANDLE err = test_support::inheritableHandle(errors, GENERIC_WRITE, CREATE_ALWAYS);
        const test_support::JobRun job = test_support::runProgram(
            bin + "/" + p.name + ".exe", arguments, {input, standardOutput ? standardOutput : nothing, err}, dir,
            kTimeBound);
        for (const HANDLE handle : {input, nothing, err}) CloseHandle(handle);
        return {job.finished, job.status, readFile(errors)};
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string nameOf(const Program& p) {
        std::string name = p.name;
        for (const std::string& argument : p.before) name += " " + argument;
        return name;
    }

    std::string bin, dir;
};

TEST_F(WriteFailureOnWindows, EveryProgramFailsOnAFullDeviceAndLeavesTheDevice) {
    if (!isCharacterDevice(kFullDevice)) GTEST_SKIP() << kFullDevice << " is no full device here (only Wine maps it)";
    const std::vector<std::string> beforeRun = entries();
    for (const Program& p : programs()) {
        const ProgramRun r = run(p, kFullDevice);
        ASSERT_TRUE(r.finished) << nameOf(p) << " still running after " << kTimeBound << " s";
        EXPECT_NE(r.status, 0) << nameOf(p) << ": " << r.err;
        EXPECT_NE(r.err.find(kFullDevice), std::string::npos) << nameOf(p) << ": " << r.err;
        ASSERT_TRUE(isCharacterDevice(kFullDevice)) << nameOf(p) << " replaced " << kFullDevice;
        fs::remove(dir + "/hairA.hair");  // the groom ribgenhost is asked to make
        EXPECT_EQ(entries(), beforeRun) << nameOf(p);
    }
}

// "prog - > full": standard output is the full device, handed over as a handle.
TEST_F(WriteFailureOnWindows, EveryProgramFailsWhenItsStandardOutputIsFull) {
    if (!isCharacterDevice(kFullDevice)) GTEST_SKIP() << kFullDevice << " is no full device here (only Wine maps it)";
    for (const Program& p : programs()) {
        const HANDLE full = test_support::inheritableHandle(kFullDevice, GENERIC_WRITE, OPEN_EXISTING);
        ASSERT_NE(full, INVALID_HANDLE_VALUE);
        const ProgramRun r = run(p, "-", full);
        CloseHandle(full);
        ASSERT_TRUE(r.finished) << nameOf(p);
        EXPECT_NE(r.status, 0) << nameOf(p) << ": " << r.err;
        EXPECT_TRUE(speaksOfWriting(r.err)) << nameOf(p) << ": " << r.err;
    }
}

// "prog - | next" where next has already gone: Windows sends no signal, so every write
// fails (ERROR_NO_DATA) and only the program's own check stands between a lost output
// and a status of success.
TEST_F(WriteFailureOnWindows, EveryProgramFailsWhenTheReaderOfItsOutputHasGone) {
    for (const Program& p : programs()) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE reader = nullptr, writer = nullptr;
        ASSERT_TRUE(CreatePipe(&reader, &writer, &inherited, 0));
        CloseHandle(reader);
        const ProgramRun r = run(p, "-", writer);
        CloseHandle(writer);
        ASSERT_TRUE(r.finished) << nameOf(p);
        EXPECT_NE(r.status, 0) << nameOf(p) << ": " << r.err;
        EXPECT_TRUE(speaksOfWriting(r.err)) << nameOf(p) << ": " << r.err;
    }
}

// Another program holds the earlier file open without letting it be replaced (as an
// editor or viewer may): Windows refuses to put the new file in its place.
TEST_F(WriteFailureOnWindows, AFailedReplacementLeavesTheEarlierFileAndNothingBesideIt) {
    const std::string out = dir + "/out";
    for (const Program& p : programs()) {
        std::ofstream(out, std::ios::binary) << "earlier";
        const HANDLE held = CreateFileW(os::windows::wide(out).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const std::vector<std::string> beforeRun = entries();
        const ProgramRun r = run(p, "out");
        CloseHandle(held);
        ASSERT_TRUE(r.finished) << nameOf(p);
        EXPECT_NE(r.status, 0) << nameOf(p) << ": " << r.err;
        EXPECT_NE(r.err.find("out"), std::string::npos) << nameOf(p) << ": " << r.err;
        EXPECT_EQ(readFile(out), "earlier") << nameOf(p);
        fs::remove(dir + "/hairA.hair");  // the groom ribgenhost is asked to make
        EXPECT_EQ(entries(), beforeRun) << nameOf(p);
    }
}

// rename() refuses an existing name on Windows: a whole write still takes its place.
TEST_F(WriteFailureOnWindows, AWholeWriteReplacesAnEarlierFileAndLeavesNothingBesideIt) {
    const std::string out = dir + "/out";
    for (const Program& p : programs()) {
        std::ofstream(out, std::ios::binary) << "earlier";
        const std::vector<std::string> beforeRun = entries();
        const ProgramRun r = run(p, "out");
        ASSERT_TRUE(r.finished) << nameOf(p);
        EXPECT_EQ(r.status, 0) << nameOf(p) << ": " << r.err;
        EXPECT_NE(readFile(out), "earlier") << nameOf(p);
        EXPECT_GT(fs::file_size(out), 0u) << nameOf(p);
        fs::remove(dir + "/hairA.hair");
        EXPECT_EQ(entries(), beforeRun) << nameOf(p);
    }
}

// "prog - | next": written into the pipe where it is, nothing left in the folder.
TEST_F(WriteFailureOnWindows, EveryProgramWritesIntoAPipeThroughStandardOutput) {
    for (const Program& p : programs()) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE reader = nullptr, writer = nullptr;
        ASSERT_TRUE(CreatePipe(&reader, &writer, &inherited, 0));
        SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
        size_t bytes = 0;
        std::thread drain([&] {
            char buffer[65536];
            DWORD n = 0;
            while (ReadFile(reader, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes += n;
        });
        const std::vector<std::string> beforeRun = entries();
        const ProgramRun r = run(p, "-", writer);
        CloseHandle(writer);  // the reader sees the end once the program's copy is gone too
        drain.join();
        CloseHandle(reader);
        ASSERT_TRUE(r.finished) << nameOf(p);
        EXPECT_EQ(r.status, 0) << nameOf(p) << ": " << r.err;
        EXPECT_GT(bytes, 0u) << nameOf(p);
        fs::remove(dir + "/hairA.hair");
        EXPECT_EQ(entries(), beforeRun) << nameOf(p);
    }
}

}  // namespace
