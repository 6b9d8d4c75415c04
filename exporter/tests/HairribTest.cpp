#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FileText.h"
#include "HairFixtures.h"

namespace {

namespace fs = std::filesystem;
using hair::testing::makeGroom;

struct ProgramRun {
    int status;
    std::string out, err;
};

std::string contentsOf(const fs::path& file) { return test_support::readFile(file.string()); }

// The program, the hair library and the bridge by their file names, and how the
// command interpreter runs the program in its folder and hands back its status.
#ifdef _WIN32
const char* const kProgram = "hairrib.exe";
const char* const kHairLibrary = "libcorvaneMath.dll";
const char* const kBridge = "IPrman.dll";
const int kStatusOfMinusOne = -1;
std::string commandIn(const fs::path& folder, const std::string& arguments) {
    return "cd /d \"" + folder.string() + "\" && hairrib.exe " + arguments + " >stdout.txt 2>stderr.txt";
}
int statusOf(int raw) { return raw; }
// The program's messages are text, whose lines end in "\r\n" there.
std::string linesOf(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}
#else
const char* const kProgram = "hairrib";
const char* const kHairLibrary = "libcorvaneMath.so";
const char* const kBridge = "IPrman.so";
const int kStatusOfMinusOne = 255;
std::string commandIn(const fs::path& folder, const std::string& arguments) {
    return "cd '" + folder.string() + "' && ./hairrib " + arguments + " >stdout.txt 2>stderr.txt";
}
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000; }
std::string linesOf(std::string text) { return text; }
#endif

// hairrib runs from a folder of its own that holds a copy of the program and the hair
// library, and of the recording bridge when the test asks for one.
class HairribTest : public hair::testing::TempFolder {
  protected:
    void install(bool withBridge) {
        const fs::path bin = fs::current_path();
        for (const char* file : {kProgram, kHairLibrary}) fs::copy_file(bin / file, folder_ / file);
        if (withBridge) fs::copy_file(bin / "recording-bridge" / kBridge, folder_ / kBridge);
    }

    ProgramRun run(const std::string& arguments) {
        const int raw = std::system(commandIn(folder_, arguments).c_str());
        ProgramRun result{statusOf(raw), linesOf(contentsOf(folder_ / "stdout.txt")),
                          linesOf(contentsOf(folder_ / "stderr.txt"))};
        fs::remove(folder_ / "stdout.txt");
        fs::remove(folder_ / "stderr.txt");
        return result;
    }

    void writeGroom(const std::string& name) { write(name, makeGroom({3, 4}, hair::kAllHairArrays)); }
};

TEST_F(HairribTest, WithoutAHairFileItIsBadUsage) {
    install(true);
    for (const char* arguments : {"", "--binary", "--fast a.hair"}) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.out, "4\n") << arguments;
        EXPECT_EQ(r.err.rfind("hairrib: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: hairrib"), std::string::npos) << r.err;
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_FALSE(fs::exists(folder_ / "bridge-was-loaded"));
    }
}

// A hair file that does not load keeps its message, and a second line says why; the
// run fails, so that a batch of exports does not count the file as written.
TEST_F(HairribTest, HairFileThatDoesNotLoadFailsSayingWhy) {
    install(true);
    std::ofstream(path("bad.hair")) << "HAIR but nothing more";
    fs::create_directory(folder_ / "folder.hair");
    for (const std::string file : {"missing.hair", "bad.hair", "folder.hair"}) {
        const ProgramRun r = run(file);
        EXPECT_EQ(r.out, "4\n") << file;
        // The reason is the hair library's own, whatever its wording.
        const std::string first = "Dez: Loading " + file + " failed\n", second = "Dez: " + file + ": ";
        EXPECT_EQ(r.err.substr(0, first.size() + second.size()), first + second) << r.err;
        EXPECT_GT(r.err.size(), first.size() + second.size() + 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_FALSE(fs::exists(folder_ / (file + ".rib"))) << file;
        EXPECT_FALSE(fs::exists(folder_ / "bridge-was-loaded")) << file;
    }
}

TEST_F(HairribTest, MissingBridgeFailsWithTheLoadersMessage) {
    install(false);
    writeGroom("a.hair");
    const ProgramRun r = run("a.hair");
    EXPECT_EQ(r.out, "4\n");
    // The loader's line, then the system's reason on one more.
    const std::string fixed = "Dez: Loading succesed\nModule IPrman.dll not found\nModule IPrman.dll: ";
    EXPECT_EQ(r.err.substr(0, fixed.size()), fixed);
    EXPECT_NE(r.err.find(kBridge), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
    EXPECT_EQ(r.status, kStatusOfMinusOne);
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
                          Case{"a.hair other.rib ignored.rib", "other.rib"},
                          Case{"--binary a.hair --gzip", "a.hair.rib"}}) {
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.out, "4\n") << c.arguments;
        EXPECT_EQ(r.err, "Dez: Loading succesed\n") << c.arguments;
        EXPECT_EQ(r.status, 0) << c.arguments;
        EXPECT_TRUE(fs::exists(folder_ / c.written)) << c.arguments;
        EXPECT_FALSE(fs::exists(folder_ / "ignored.rib"));
        fs::remove(folder_ / c.written);
    }
}

// A shell's glob ("hairrib *.hair") hands over a second hair file as the RIB file: it
// is refused, and left as it was; the third argument still changes nothing.
TEST_F(HairribTest, AFileHoldingAHairFileIsNeverWrittenOver) {
    install(true);
    writeGroom("a.hair");
    writeGroom("b.hair");
    writeGroom("c.hair");
    const std::string kept = contentsOf(folder_ / "b.hair");
    for (const char* arguments : {"a.hair b.hair c.hair", "a.hair b.hair", "b.hair b.hair"}) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.out, "4\n") << arguments;
        EXPECT_EQ(r.err, "Dez: b.hair holds a hair file; the RIB is not written over it\n") << arguments;
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_TRUE(contentsOf(folder_ / "b.hair") == kept) << arguments;
        EXPECT_FALSE(fs::exists(folder_ / "bridge-was-loaded")) << arguments;
    }
    // Anything else under the name is replaced, as before: an empty file, or one that
    // holds only the start of the signature.
    std::ofstream(path("empty.rib")).flush();
    std::ofstream(path("notes.txt")) << "HAI";
    for (const char* output : {"notes.txt", "empty.rib"}) {
        EXPECT_EQ(run(std::string("a.hair ") + output).status, 0) << output;
        EXPECT_EQ(contentsOf(folder_ / output).rfind("Begin ", 0), 0u) << output;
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

TEST_F(HairribTest, EncodingOptionsReachTheBridge) {
    install(true);
    writeGroom("a.hair");
    struct Case {
        const char* options;
        const char* asked;
    };
    for (const Case& c : {Case{"--binary", "Option rib format=binary\nOption rib compression=none\n"},
                          Case{"--gzip", "Option rib format=ascii\nOption rib compression=gzip\n"},
                          Case{"--gzip --binary", "Option rib format=binary\nOption rib compression=gzip\n"}}) {
        ASSERT_EQ(run(std::string(c.options) + " a.hair").status, 0) << c.options;
        const std::string calls = contentsOf(folder_ / "a.hair.rib");
        EXPECT_NE(calls.find(std::string("Begin a.hair.rib expand\n") + c.asked + "AttributeBegin\n"), std::string::npos)
            << c.options << "\n"
            << calls;
    }
}

}  // namespace
