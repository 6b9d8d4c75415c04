#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HairFixtures.h"

namespace {

namespace fs = std::filesystem;
using hair::testing::makeGroom;

struct ProgramRun {
    int status;
    std::string out, err;
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// hairrib runs from a folder of its own that holds a copy of the program and the hair
// library, and of the recording bridge when the test asks for one.
class HairribTest : public hair::testing::TempFolder {
  protected:
    void install(bool withBridge) {
        const fs::path bin = fs::current_path();
        for (const char* file : {"hairrib", "libcorvaneMath.so"}) fs::copy_file(bin / file, folder_ / file);
        if (withBridge) fs::copy_file(bin / "recording-bridge" / "IPrman.so", folder_ / "IPrman.so");
    }

    ProgramRun run(const std::string& arguments) {
        const std::string command =
            "cd '" + folder_.string() + "' && ./hairrib " + arguments + " >stdout.txt 2>stderr.txt";
        const int raw = std::system(command.c_str());
        ProgramRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000, contentsOf(folder_ / "stdout.txt"),
                          contentsOf(folder_ / "stderr.txt")};
        fs::remove(folder_ / "stdout.txt");
        fs::remove(folder_ / "stderr.txt");
        return result;
    }

    void writeGroom(const std::string& name) { write(name, makeGroom({3, 4}, hair::kAllHairArrays)); }
};

TEST_F(HairribTest, WithoutArgumentsPrintsUsageAndFails) {
    install(true);
    const ProgramRun r = run("");
    EXPECT_EQ(r.out, "4\n");
    EXPECT_EQ(r.err, "Dez: usage: hairrib hair-file [rib-file]\n");
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(fs::exists(folder_ / "bridge-was-loaded"));
}

TEST_F(HairribTest, MissingHairFileSucceedsWithoutTouchingTheBridge) {
    install(true);
    const ProgramRun r = run("missing.hair");
    EXPECT_EQ(r.out, "4\n");
    EXPECT_EQ(r.err, "Dez: Loading missing.hair failed\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(fs::exists(folder_ / "missing.hair.rib"));
    EXPECT_FALSE(fs::exists(folder_ / "bridge-was-loaded"));
}

TEST_F(HairribTest, CorruptHairFileIsALoadFailure) {
    install(true);
    std::ofstream(path("bad.hair")) << "HAIR but nothing more";
    const ProgramRun r = run("bad.hair");
    EXPECT_EQ(r.err, "Dez: Loading bad.hair failed\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(fs::exists(folder_ / "bad.hair.rib"));
}

TEST_F(HairribTest, MissingBridgeFailsWithTheLoadersMessage) {
    install(false);
    writeGroom("a.hair");
    const ProgramRun r = run("a.hair");
    EXPECT_EQ(r.out, "4\n");
    EXPECT_EQ(r.err, "Dez: Loading succesed\nModule IPrman.dll not found\n");
    EXPECT_EQ(r.status, 255);  // -1 as the shell sees it
    EXPECT_FALSE(fs::exists(folder_ / "a.hair.rib"));
}

TEST_F(HairribTest, OutputNameFollowsTheArguments) {
    install(true);
    writeGroom("a.hair");
    struct Case {
        const char* arguments;
        const char* written;
    };
    for (const Case& c : {Case{"a.hair", "a.hair.rib"}, Case{"a.hair out.rib", "out.rib"},
                          Case{"a.hair other.rib ignored.rib", "other.rib"}}) {
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.out, "4\n") << c.arguments;
        EXPECT_EQ(r.err, "Dez: Loading succesed\n") << c.arguments;
        EXPECT_EQ(r.status, 0) << c.arguments;
        EXPECT_TRUE(fs::exists(folder_ / c.written)) << c.arguments;
        EXPECT_FALSE(fs::exists(folder_ / "ignored.rib"));
    }
}

TEST_F(HairribTest, CallsArriveInOrderWithProceduralsExpanded) {
    install(true);
    writeGroom("a.hair");
    ASSERT_EQ(run("a.hair").status, 0);
    const std::string expected =
        "Begin a.hair.rib expand\n"
        "Option rib format=ascii\n"
        "Option rib compression=none\n"
        "AttributeBegin\n"
        "Basis 1 1\n"
        "Procedural\n"
        "Curves cubic 2 nonperiodic P width Cs Os\n"
        "AttributeEnd\n"
        "End\n";
    EXPECT_EQ(contentsOf(folder_ / "a.hair.rib"), expected);
}

}  // namespace
