// The built-in procedurals run for real while reading with expansion: archives read
// in place, helper programs asked for RIB, procedural libraries loaded and called.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "RibReader.h"
#include "os/Platform.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

class ProceduralExpansion : public test::RibFileTest {
  protected:
    // The test's files are named in RIB strings, where '\\' escapes: with '/', which
    // Windows takes as well.
    std::string path() const { return std::filesystem::path(RibFileTest::path()).generic_string(); }
    std::string save(const std::string& stem, const std::string& rib) {
        // Named after the test too: tests run side by side in separate processes.
        const std::string path = this->path() + "_" + stem + ".rib";
        std::ofstream(path, std::ios::binary) << rib;
        return path;
    }
    // Reads `rib` (saved as a file) into a fresh stream.
    test::Written replay(const std::string& rib, bool expand = true, int timeoutMilliseconds = 10000) {
        const std::string path = save("main", rib);
        ReadOptions options;
        options.expandProcedurals = expand;
        options.limits.programSilenceMilliseconds = timeoutMilliseconds;
        return write([&] { problems = readRibFile(path.c_str(), options); });
    }
    static std::string program(const char* mode) { return std::string(ANSWER_PROGRAM) + " " + mode; }
    int problems = -1;
};

const char* const kBound = " [-1 1 -1 1 -1 1]\n";

TEST_F(ProceduralExpansion, DelayedReadArchiveAndReadArchiveReadTheFileInPlace) {
    const std::string part = save("part", "##RenderMan RIB\nversion 3.04\nSphere 2 -2 2 360\n");
    const test::Written written = replay("AttributeBegin\nProcedural \"DelayedReadArchive\" [\"" + part + "\"]" +
                                         kBound + "ReadArchive \"" + part + "\"\nAttributeEnd\n");
    EXPECT_EQ(written.errors, "");
    // The procedural stands in an attribute scope of its own; ReadArchive does not.
    EXPECT_EQ(written.body(),
              "AttributeBegin\nAttributeBegin\nSphere 2 -2 2 360\nAttributeEnd\nSphere 2 -2 2 360\nAttributeEnd\n");
    EXPECT_EQ(problems, 0);
}

TEST_F(ProceduralExpansion, WithoutExpansionTheyArePassedOn) {
    const std::string rib = "Procedural \"DynamicLoad\" [\"lib.dll\" \"x\"] [-1 1 -1 1 -1 1]\nReadArchive \"a.rib\"\n";
    const test::Written written = replay(rib, false);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(), rib);
}

TEST_F(ProceduralExpansion, AnArchiveThatReadsItselfStops) {
    const std::string path = save("self", "");
    std::ofstream(path) << "Identity\nReadArchive \"" << path << "\"\n";
    ReadOptions options;
    options.expandProcedurals = true;
    const test::Written written = write([&] { problems = readRibFile(path.c_str(), options); });
    EXPECT_NE(written.errors.find("files nested more than 32 deep; not read (does it read itself?)"),
              std::string::npos);
    EXPECT_EQ(problems, 1);
}

// What cannot be expanded is written back as read, for a renderer that reads the file
// later and may have what is missing here.
TEST_F(ProceduralExpansion, MissingArchiveIsReportedAndWrittenBackAsRead) {
    const std::string rib = std::string("Procedural \"DelayedReadArchive\" [\"/nonexistent.rib\"]") + kBound +
                            "ReadArchive \"/nonexistent.rib\"\n";
    const test::Written written = replay(rib);
    EXPECT_EQ(written.errors, "DelayedReadArchive: cannot open \"/nonexistent.rib\": No such file or directory\n"
                              "ReadArchive: cannot open \"/nonexistent.rib\": No such file or directory\n");
    EXPECT_EQ(written.body(), rib);
    EXPECT_EQ(problems, 2);
}

TEST_F(ProceduralExpansion, RunProgramAnswersAreReadUpToTheEndByte) {
    const test::Written written =
        replay("Procedural \"RunProgram\" [\"" + program("ascii") + "\" \"3\"]" + kBound +
               "Procedural \"RunProgram\" [\"" + program("binary") + "\" \"4\"]" + kBound + "Identity\n");
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(),
              "AttributeBegin\nSphere 3 -1 1 360\nAttributeEnd\n"
              "AttributeBegin\nTranslate 0.99999994 2 3\nSphere 4 -1 1 360\nAttributeEnd\nIdentity\n");
    EXPECT_EQ(problems, 0);
}

TEST_F(ProceduralExpansion, ProgramsThatFailAreReportedNotWaitedFor) {
    // The deaf program is sent more than a socket buffers, so that it has surely
    // gone before the request is written.
    const std::string large(1 << 20, 'x');
    // Only the silent program meets the short timeout; the others get time enough to
    // start on a busy machine.
    struct Case {
        const char* mode;
        std::string data;
        int timeout;
        std::string message;
    } cases[] = {
        {"silent", "1", 300, ":1: input ends early: no answer for 300 ms; the program is stopped\n"},
        {"broken", "1", 20000, ": the answer ended without its end byte 0377; the program exited with status 3\n"},
        // How the system words a closed pipe is its own.
        {"deaf", large, 20000, ": cannot send the request: "},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const test::Written written =
            replay("Procedural \"RunProgram\" [\"" + program(c.mode) + "\" \"" + c.data + "\"]" + kBound + "Identity\n",
                   true, c.timeout);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(written.errors.find("RunProgram \"" + program(c.mode) + "\"" + c.message), std::string::npos)
            << c.mode << ": " << written.errors;
        EXPECT_EQ(problems, 1) << c.mode << ": " << written.errors;
        EXPECT_EQ(written.body().find("Sphere"), std::string::npos) << c.mode;
        EXPECT_NE(written.body().find("Identity\n"), std::string::npos) << c.mode;
        EXPECT_LT(seconds, 15.0) << c.mode;
    }
    const test::Written missing =
        replay(std::string("Procedural \"RunProgram\" [\"/nonexistent/gen\" \"1\"]") + kBound);
    EXPECT_EQ(missing.errors.rfind("RunProgram \"/nonexistent/gen\": cannot start: ", 0), 0u) << missing.errors;
    EXPECT_NE(missing.errors.find("; nothing emitted\n"), std::string::npos) << missing.errors;
}

TEST_F(ProceduralExpansion, DynamicLoadRunsTheLibraryAndKeepsItLoaded) {
    const test::Written written = replay(std::string("Procedural \"DynamicLoad\" [\"TestProcedural\" \"2.5\"]") +
                                         kBound + "Procedural \"DynamicLoad\" [\"TestProcedural\" \"none\"]" +
                                         kBound + "Procedural \"DynamicLoad\" [\"" +
                                         os::platformLibraryName("TestProcedural.dll") + "\" \"1\"]" + kBound);
    // "none" is data the library declines: a problem, and the request stays for a
    // renderer to try.
    EXPECT_EQ(written.errors, "DynamicLoad \"TestProcedural\": its ConvertParameters declined \"none\"; nothing emitted\n");
    EXPECT_EQ(problems, 1);
    // The second conversion of the same loaded library counts 2.
    EXPECT_EQ(written.body(), std::string("AttributeBegin\nSphere 2.5 -1 1 360\nAttributeEnd\n") +
                                  "Procedural \"DynamicLoad\" [\"TestProcedural\" \"none\"]" + kBound +
                                  "AttributeBegin\nSphere 1 -1 2 360\nAttributeEnd\n");
    // Still loaded after the read: opened again, it goes on counting from 2.
    const os::LibraryHandle again = os::openLibrary("TestProcedural.dll");
    ASSERT_NE(again, nullptr) << os::lastLibraryError();
    const auto convert = reinterpret_cast<RtPointer (*)(RtString)>(os::findSymbol(again, "ConvertParameters"));
    const auto release = reinterpret_cast<RtVoid (*)(RtPointer)>(os::findSymbol(again, "Free"));
    ASSERT_TRUE(convert && release);
    RtPointer data = convert(const_cast<RtString>("1"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<const RtFloat*>(data)[1], 3.0f);
    release(data);
    os::closeLibrary(again);
}

TEST_F(ProceduralExpansion, DynamicLoadWithoutLibraryOrEntryPointIsWrittenBackAsRead) {
    const std::string rib = std::string("Procedural \"DynamicLoad\" [\"NoSuchProcedural.dll\" \"1\"]") + kBound +
                            "Procedural \"DynamicLoad\" [\"IncompleteProcedural\" \"1\"]" + kBound;
    const test::Written written = replay(rib);
    EXPECT_EQ(written.body(), rib);
    EXPECT_NE(written.errors.find("DynamicLoad \"NoSuchProcedural.dll\": cannot load it: not found in the procedural "
                                  "search path"),
              std::string::npos)
        << written.errors;
    EXPECT_NE(
        written.errors.find("DynamicLoad \"IncompleteProcedural\": it has no entry point Free; nothing emitted\n"),
        std::string::npos)
        << written.errors;
    EXPECT_EQ(problems, 2);
}

// As a renderer looks for a procedural library: in each folder of Option "searchpath"
// "procedural", by the name as given and then with the platform's library ending (".so",
// ".dll") appended, "@" standing for the renderer library's own folder. A name given with
// a folder is looked for there.
TEST_F(ProceduralExpansion, DynamicLoadFollowsTheProceduralSearchPath) {
    namespace fs = std::filesystem;
    const fs::path folder = path() + "_procedurals";
    fs::remove_all(folder);
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path library =
        fs::path(os::modulePathOf(reinterpret_cast<const void*>(&RiProcDynamicLoad))).parent_path() /
        os::platformLibraryName("TestProcedural.dll");
    // "Given.lib" is found only by its whole name; "Plain" by its stem.
    fs::copy_file(library, folder / "Given.lib");
    fs::copy_file(library, folder / os::platformLibraryName("Plain.dll"));
    // The library counts its conversions in the sphere's zmax; the radius is the data.
    const std::string sphere = "Sphere 3 -1 ";
    struct Case {
        std::string searchPath, library, body;
    } cases[] = {
        {folder.string(), "Given.lib", sphere},
        {"/nonexistent" + std::string(1, os::searchPathSeparator()) + folder.string(), "Plain", sphere},
        {folder.string(), "Given", ""},
        {folder.string(), "TestProcedural", ""},
        {"/nonexistent" + std::string(1, os::searchPathSeparator()) + "@", "TestProcedural", sphere},
        {"/nonexistent", (folder / "Given.lib").generic_string(), sphere},
    };
    for (const Case& c : cases) {
        const test::Written written = replay("Option \"searchpath\" \"procedural\" [\"" + c.searchPath +
                                             "\"]\nProcedural \"DynamicLoad\" [\"" + c.library + "\" \"3\"]" + kBound);
        EXPECT_EQ(written.body().find(sphere) != std::string::npos, !c.body.empty())
            << c.searchPath << " " << c.library << ": " << written.errors;
        if (c.body.empty())
            EXPECT_NE(written.errors.find("not found in the procedural search path \"" + c.searchPath + "\""),
                      std::string::npos)
                << written.errors;
        else
            EXPECT_EQ(written.errors, "") << c.searchPath << " " << c.library;
    }
}

// Archives named without a full path, as scenes name them for the renderer to find,
// are looked for in the archive search path; "&" keeps the path set before.
TEST_F(ProceduralExpansion, ArchivesAreFoundThroughTheArchiveSearchPath) {
    const std::string folder = path() + "_archives";
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/set"));
    std::ofstream(folder + "/set/part.rib") << "Sphere 2 -2 2 360\n";
    const std::string sphere = "Sphere 2 -2 2 360\n";
    struct Case {
        std::string options, name;
        bool found;
    } cases[] = {
        {"Option \"searchpath\" \"archive\" [\"" + folder + "/set\"]\n", "part.rib", true},
        {"Option \"searchpath\" \"archive\" [\"/nonexistent:" + folder + "\"]\n", "set/part.rib", true},
        {"Option \"searchpath\" \"archive\" [\"" + folder + "/set\"]\nOption \"searchpath\" \"archive\" [\"/nonexistent:&\"]\n",
         "part.rib", true},
        {"Option \"searchpath\" \"archive\" [\"/nonexistent:@\"]\n", folder + "/set/part.rib", true},
        {"Option \"searchpath\" \"archive\" [\"/nonexistent:" + folder + "\"]\n", "part.rib", false},
    };
    for (const Case& c : cases) {
        const test::Written written =
            replay(c.options + "ReadArchive \"" + c.name + "\"\nProcedural \"DelayedReadArchive\" [\"" + c.name + "\"]" + kBound);
        EXPECT_EQ(written.body().find(sphere + "AttributeBegin\n" + sphere) != std::string::npos, c.found)
            << c.options << written.errors;
        if (c.found)
            EXPECT_EQ(written.errors, "") << c.options;
        else
            EXPECT_NE(written.errors.find("ReadArchive: cannot open \"part.rib\": not found in the archive search path "
                                          "\"/nonexistent" + std::string(1, os::searchPathSeparator()) + folder + "\""),
                      std::string::npos)
                << written.errors;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ri
