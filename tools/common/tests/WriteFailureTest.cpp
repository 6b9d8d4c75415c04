// Each program that writes a file, given one it cannot write in full, ends with a
// failure that names the file, leaves an earlier file of the name as it was and
// nothing of its attempt beside it, and never removes or replaces a device it was
// given (run as root, a rename over /dev/full would replace the device node).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileText.h"

namespace {

namespace fs = std::filesystem;

using test_support::readFile;

struct ProgramRun {
    int status;
    std::string err;
};

class WriteFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bin = fs::current_path().string();
        dir = bin + "/write_failures/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Large enough that its expansion exceeds the smallest file-size limit.
        std::ofstream rib(dir + "/in.rib");
        rib << "WorldBegin\n";
        for (int i = 0; i < 200; ++i) rib << "Sphere " << i + 1 << " -1 1 360\n";
        rib << "WorldEnd\n";
        std::ofstream(dir + "/prototype.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    }

    // `limit` caps the size of files the program may write, in 512-byte blocks, with the
    // signal that would end it ignored so that its writes fail as on a full disk.
    ProgramRun run(const std::string& arguments, int limitBlocks = 0) {
        std::string command = "cd '" + dir + "' && ";
        if (limitBlocks > 0) command += "trap '' XFSZ; ulimit -f " + std::to_string(limitBlocks) + "; ";
        // Kept outside the folder, whose entries the tests compare.
        const std::string errors = dir + ".stderr";
        command += "'" + bin + "/" + arguments + " >/dev/null 2>'" + errors + "'";
        const int raw = std::system(("sh -c \"" + escaped(command) + "\"").c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(errors)};
    }

    static std::string escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
            out += c;
        }
        return out;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The program and its arguments up to the output file, and what follows it.
    struct Program {
        std::string before, after;
    };
    std::vector<Program> programs() const {
        return {
            {"hairrib' '" SAMPLE_HAIR "'", ""},
            {"ribsample'", ""},
            {"ribsample' --gzip", ""},
            {"ribexpand' in.rib", ""},
            {"ribexpand' --binary in.rib", ""},
            {"ribgenhost' corvaneRibGen.so", " --node hairA --arg 'string FileName=" + dir + "/hairA.hair'"},
            {"hairgen' --strands 400", ""},
            {"hairshape' prototype.obj", ""},
        };
    }

    std::string bin, dir;
};

bool isCharacterDevice(const char* path, dev_t* rdev) {
    struct stat st;
    if (lstat(path, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    *rdev = st.st_rdev;
    return true;
}

TEST_F(WriteFailureTest, EveryProgramFailsOnAFullDeviceAndLeavesTheDevice) {
    dev_t before = 0;
    if (!isCharacterDevice("/dev/full", &before)) GTEST_SKIP() << "/dev/full is not a character device here";
    for (const Program& p : programs()) {
        const ProgramRun r = run(p.before + " /dev/full" + p.after);
        EXPECT_NE(r.status, 0) << p.before << ": " << r.err;
        EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << p.before << ": " << r.err;
        dev_t after = 0;
        ASSERT_TRUE(isCharacterDevice("/dev/full", &after)) << p.before << " replaced /dev/full";
        ASSERT_EQ(after, before) << p.before;
    }
}

TEST_F(WriteFailureTest, AFailedWriteLeavesTheEarlierFileAndNothingBesideIt) {
    // ribgenhost and hairshape write too little for the limit to stop them.
    for (const Program& p : programs()) {
        if (p.before.rfind("ribgenhost", 0) == 0 || p.before.rfind("hairshape", 0) == 0) continue;
        std::ofstream(dir + "/out") << "earlier";
        fs::permissions(dir + "/out", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const std::vector<std::string> beforeRun = entries();
        const ProgramRun r = run(p.before + " out" + p.after, 1);
        EXPECT_NE(r.status, 0) << p.before << ": " << r.err;
        EXPECT_NE(r.err.find("out"), std::string::npos) << p.before << ": " << r.err;
        EXPECT_EQ(readFile(dir + "/out"), "earlier") << p.before;
        EXPECT_EQ(entries(), beforeRun) << p.before;
        EXPECT_EQ(fs::status(dir + "/out").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

TEST_F(WriteFailureTest, AWholeWriteReplacesTheFileThroughALink) {
    for (const Program& p : programs()) {
        std::ofstream(dir + "/real") << "earlier";
        fs::remove(dir + "/link");
        fs::create_symlink("real", dir + "/link");
        const ProgramRun r = run(p.before + " link" + p.after);
        EXPECT_EQ(r.status, 0) << p.before << ": " << r.err;
        EXPECT_TRUE(fs::is_symlink(dir + "/link")) << p.before;
        EXPECT_NE(readFile(dir + "/real"), "earlier") << p.before;
        EXPECT_GT(fs::file_size(dir + "/real"), 0u) << p.before;
    }
}

// "prog /dev/stdout | next": the name is the kernel's link to the pipe, which is
// written where it is and leaves nothing in the folder.
TEST_F(WriteFailureTest, EveryProgramWritesIntoAPipeThroughStandardOutput) {
    for (const Program& p : programs()) {
        const std::vector<std::string> beforeRun = entries();
        const std::string command = "cd '" + dir + "' && { '" + bin + "/" + p.before + " /dev/stdout" + p.after +
                                    " 2>'" + dir + ".stderr'; echo $? >'" + dir + ".status'; } | wc -c >'" + dir +
                                    ".bytes'";
        ASSERT_EQ(std::system(("sh -c \"" + escaped(command) + "\"").c_str()), 0) << p.before;
        EXPECT_EQ(readFile(dir + ".status"), "0\n") << p.before << ": " << readFile(dir + ".stderr");
        EXPECT_GT(std::stol(readFile(dir + ".bytes")), 0) << p.before;
        fs::remove(dir + "/hairA.hair");  // the groom ribgenhost is asked to make
        EXPECT_EQ(entries(), beforeRun) << p.before;
    }
}

}  // namespace
