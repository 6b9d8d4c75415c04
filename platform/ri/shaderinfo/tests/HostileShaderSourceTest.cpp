// Sources and files made to exhaust the reader: each is refused within seconds, under a
// limit on memory, with one line that says why and no shader left open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "BoundedChild.h"
#include "CaseName.h"
#include "ShaderFolder.h"
#include "slo.h"

namespace {

// The cap is 1 GiB. The cast comes before the shift, so the shift is done in Bytes and not in int.
// A reader that took in the 4 GB file below whole could not fit in it.
constexpr test_support::Bytes kAddressSpace = test_support::Bytes(1) << 30;
constexpr double kSeconds = 20;

// Joins head, count items separated by commas, and tail. With head "surface s(float ", count 3 and
// items "p" plus the index, it gives "surface s(float p0,p1,p2) {}": the type stands once in head
// and covers the whole list. A count of 0 gives head followed directly by tail.
std::string repeated(const std::string& head, int count, const std::function<std::string(int)>& item,
                     const std::string& tail) {
    std::string text = head;
    // The parentheses are needed: without them the + would bind to "" alone and the conditional
    // would swallow the item. The first item gets no comma, so the list has no empty entry.
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item(i);
    return text + tail;
}

// One refused source. The text is made by a function, so registering the cases does not build
// megabytes of shader source; each is built when its own test runs.
struct HostileSource {
    const char* what;
    std::function<std::string()> source;
    const char* message;  // a part of the one line reported
};

class HostileShaderSource : public ::testing::TestWithParam<HostileSource> {};

// Runs in a child: a reader that ran out of memory or never returned would otherwise
// take the test program with it.
TEST_P(HostileShaderSource, IsRefusedWithAMessage) {
    // The source is built and written here in the parent, so the limits on the child cover the
    // reading and not the making of the input.
    ShaderFolder folder;
    const std::string path = folder.write("hostile.sl", GetParam().source());
    // The child can hand back little more than an exit status, so the whole verdict is folded into
    // one: 3 when the open failed and left neither parameters nor a name, 4 when any of the three
    // does not hold.
    const test_support::ChildOutcome outcome = test_support::runBounded(
        [&] { return Slo_SetShader(path.c_str()) == -1 && Slo_GetNArgs() == 0 && Slo_GetName() == nullptr ? 3 : 4; },
        kAddressSpace, kSeconds);
    // The order matters: a status means something only for a child that ended in time and by
    // exiting, so the first two checks stop the test and the later ones do not.
    ASSERT_TRUE(outcome.finished) << "still reading after " << kSeconds << " s";
    ASSERT_TRUE(outcome.exited) << "ended by a signal: " << outcome.errors;
    EXPECT_EQ(outcome.status, 3) << "not refused: " << outcome.errors;
    EXPECT_NE(outcome.errors.find(GetParam().message), std::string::npos) << outcome.errors;
    // The first line end must also be the last character, which allows exactly one line: "a\nb\n"
    // has its first at 1 but its last character at 3, and fails. The check before this one is what
    // demands that there be any text.
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << "one line: " << outcome.errors;
}

// Each entry asks for 65536 matrices of 16 floats, 1048576 values, which is exactly the total
// allowed. So a0 alone fits and a1 brings the sum to 2097152. With sameName the second entry
// breaks both rules, and the message expected for it pins that the repeated name is reported
// rather than the total.
std::string matrices(bool sameName) {
    return repeated("surface s(matrix ", 1000, [sameName](int i) { return sameName ? "a[65536]" : "a" + std::to_string(i) + "[65536]"; }, ") {}");
}

// Sizes sit just past a limit where the message quotes one. Sixteen arrays of 65536 strings make
// 1048576 and fit, so the seventeenth, s16, is refused at 1114112; 131073 parameters are one too
// many. The NUL case passes its length of 30, because a std::string built from the literal alone
// would stop at the NUL and lose the rest of the source.
INSTANTIATE_TEST_SUITE_P(
    Sources, HostileShaderSource,
    ::testing::Values(
        // 9 KB that asked for 4 GB of defaults.
        HostileSource{"matrix arrays of one name", [] { return matrices(true); }, "parameter 'a' is declared twice"},
        HostileSource{"matrix arrays", [] { return matrices(false); },
                      "parameter 'a1' brings the shader's default values to 2097152, more than the 1048576 allowed"},
        HostileSource{"string arrays",
                      [] { return repeated("surface s(string ", 17, [](int i) { return "s" + std::to_string(i) + "[65536]"; }, ") {}"); },
                      "parameter 's16' brings the shader's default values to 1114112"},
        HostileSource{"unsized array of 70000 defaults",
                      [] { return repeated("surface s(float a[] = {", 70000, [](int) { return "1"; }, "}) {}"); },
                      "array 'a' has 70000 default elements, more than the 65536 allowed"},
        HostileSource{"too many parameters",
                      [] { return repeated("surface s(float ", 131073, [](int i) { return "p" + std::to_string(i); }, ") {}"); },
                      "the shader declares more than 131072 parameters"},
        HostileSource{"too many tokens", [] { return "surface s(float a = 1" + std::string(2200000, ',') + ") {}"; },
                      "the source has more than 2097152 tokens"},
        HostileSource{"deep nesting in a long list",
                      [] { return "surface s(float a[] = {" + std::string(600000, '(') + "}) {}"; },
                      "parameter list is not closed"},
        HostileSource{"NUL in a string default", [] { return std::string("surface s(string t = \"x\0y\") {}", 30); },
                      "hostile.sl:1: a string holds a NUL byte"}),
    [](const ::testing::TestParamInfo<HostileSource>& info) { return test_support::caseName(info.param.what); });

// One thing on disk that must not be read as a shader. make runs in the parent, creates the thing
// if needed, and its result goes straight to Slo_SetShader, so it may be a bare name or a full
// path.
struct HostileFile {
    const char* what;
    std::function<std::string(const ShaderFolder&)> make;  // returns the name to open
    const char* message;
};

class HostileShaderFile : public ::testing::TestWithParam<HostileFile> {};

// The time limit is the point here: opening a FIFO for reading blocks until somebody opens it for
// writing, and /dev/zero has no end. A reader has to look at what kind of file it is before it
// opens or reads it.
TEST_P(HostileShaderFile, IsRefusedByNameWithoutWaiting) {
    ShaderFolder folder;
    const std::string name = GetParam().make(folder);
    // The lambda below only opens the name, so the search path must be in place first. Bare names
    // such as "pipe" are then looked up as pipe.sl in the scratch folder, while "/dev/zero" is
    // given as a path.
    ASSERT_EQ(Slo_SetPath(folder.path().c_str()), 0);
    const test_support::ChildOutcome outcome =
        test_support::runBounded([&] { return Slo_SetShader(name.c_str()) == -1 ? 3 : 4; }, kAddressSpace, kSeconds);
    ASSERT_TRUE(outcome.finished) << "still opening after " << kSeconds << " s";
    ASSERT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.status, 3) << outcome.errors;
    EXPECT_NE(outcome.errors.find(GetParam().message), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileShaderFile,
    ::testing::Values(
#ifdef _WIN32
                      // Windows has no FIFO in a folder: a pipe has a name of its own, and
                      // nobody ever writes this one. Neither it nor a device is a file that
                      // can be found there, so neither is opened.
                      HostileFile{"named pipe",
                                  [](const ShaderFolder&) {
                                      const std::string name = "\\\\.\\pipe\\hostile-shader.sl";
                                      CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0,
                                                       nullptr);
                                      return name;
                                  },
                                  "cannot find shader \"\\\\.\\pipe\\hostile-shader.sl\""},
                      HostileFile{"device", [](const ShaderFolder&) { return std::string("\\\\.\\NUL"); },
                                  "cannot find shader \"\\\\.\\NUL\""},
#else
                      HostileFile{"fifo",
                                  [](const ShaderFolder& folder) {
                                      ::mkfifo((folder.path() + "/pipe.sl").c_str(), 0600);
                                      return std::string("pipe");
                                  },
                                  "pipe.sl\": not a regular file (a device, pipe or socket)"},
                      HostileFile{"device", [](const ShaderFolder&) { return std::string("/dev/zero"); },
                                  "\"/dev/zero\": not a regular file"},
#endif
                      HostileFile{"folder",
                                  [](const ShaderFolder& folder) {
                                      std::filesystem::create_directories(folder.path() + "/dir.sl");
                                      return std::string("dir");
                                  },
                                  "dir.sl\": is a directory"},
                      HostileFile{"sparse 4 GB file",
                                  [](const ShaderFolder& folder) {
                                      // The file begins with a valid shader, so its size is the
                                      // only ground for refusing it.
                                      const std::string path = folder.write("big.sl", "surface big() {}");
                                      // The cast is needed because 4 << 30 does not fit in a
                                      // 32-bit int. The result is 4294967296 bytes, the figure in
                                      // the message; the added bytes read as zeros and take no
                                      // disk space where the file system supports sparse files.
                                      std::filesystem::resize_file(path, std::uintmax_t(4) << 30);
                                      return std::string("big");
                                  },
                                  "is 4294967296 bytes, more than the 16777216 allowed"}),
    [](const ::testing::TestParamInfo<HostileFile>& info) { return test_support::caseName(info.param.what); });

// A source within every budget that needs more memory than the process may take: the
// failure is a message and -1, not an exception out of the C call.
TEST(ShaderMemory, RunningOutOfMemoryIsAFailureWithAMessage) {
    // A non-null answer is the reason the limit cannot be applied here; without the limit the open
    // would have no cause to fail, so the test is skipped.
    if (const char* why = test_support::whyMemoryIsNotLimited()) GTEST_SKIP() << why;
    ShaderFolder folder;
    // 100000 parameters are under 131072, their single defaults under 1048576, and at four tokens
    // each (name, equals sign, number, comma) the source has some 400000 of the 2097152 tokens
    // allowed. That leaves memory as the only thing to run out.
    const std::string path = folder.write(
        "wide.sl", repeated("surface wide(float ", 100000, [](int i) { return "p" + std::to_string(i) + " = 1"; }, ") {}"));
    const test_support::ChildOutcome outcome = test_support::runBounded(
        [&] {
            // Set inside the lambda so that it binds the child and not the test program. It is 8
            // MiB, far tighter than kAddressSpace, which the other tests rely on.
            test_support::limitOwnMemory(test_support::Bytes(8) << 20);
            return Slo_SetShader(path.c_str()) == -1 && Slo_GetNArgs() == 0 ? 3 : 4;
        },
        kAddressSpace, kSeconds);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "ended by a signal: " << outcome.errors;
    EXPECT_EQ(outcome.status, 3) << outcome.errors;
    EXPECT_NE(outcome.errors.find("Slo_SetShader: out of memory"), std::string::npos) << outcome.errors;
}

// A folder beside a source of the same name is no reason to miss the source.
TEST(ShaderFile, ARegularFileIsFoundBesideAFolderOfTheSameName) {
    ShaderFolder folder;
    std::filesystem::create_directories(folder.path() + "/skin");
    folder.write("skin.sl", "surface skin(float Kd = 1) {}");
    // The path has no ending and names an existing folder exactly, so the lookup must pass over
    // that match and go on to skin.sl.
    EXPECT_EQ(Slo_SetShader((folder.path() + "/skin").c_str()), 0);
    EXPECT_EQ(Slo_GetNArgs(), 1);
    // This test opens the shader in the test process itself, so it has to close it or the next
    // test would start with one open.
    Slo_EndShader();
}

}  // namespace
