// The Windows forms of the file rules: replacing a file that exists (which rename()
// refuses there), device and pipe names refused by name without waiting on them, two
// names of one file, the loader's reasons and binary standard streams.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/FileReplacement.h"
#include "os/InputFile.h"
#include "os/Platform.h"

namespace {

namespace fs = std::filesystem;

class WindowsFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("windows_files_test_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        return names;
    }
    static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string get(const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    fs::path folder_;
};

TEST_F(WindowsFilesTest, AnExistingFileIsReplacedWholeOrLeftAsItWas) {
    const std::string target = path("out.rib");
    put(target, "earlier");
    {
        os::FileReplacement file;
        std::string why;
        ASSERT_TRUE(file.begin(target, &why)) << why;
        EXPECT_TRUE(file.replacesExistingFile());
        std::FILE* out = file.openForWriting();
        ASSERT_NE(out, nullptr);
        std::fputs("cut off", out);
        std::fclose(out);
        file.discard();
    }
    EXPECT_EQ(get(target), "earlier");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.rib"});

    os::FileReplacement file;
    std::string why;
    ASSERT_TRUE(file.begin(target, &why)) << why;
    std::FILE* out = file.openForWriting();
    ASSERT_NE(out, nullptr);
    std::fputs("whole\n", out);
    ASSERT_EQ(std::fclose(out), 0);
    ASSERT_TRUE(file.commit(&why)) << why;
    EXPECT_EQ(get(target), "whole\n") << "written in binary, replaced in one step";
    EXPECT_EQ(entries(), std::vector<std::string>{"out.rib"});
}

// A writer that opens the new file by its name, as the point-cloud writer does, while
// the replacement still holds its own opening: as on POSIX, both may have it open.
TEST_F(WindowsFilesTest, TheNewFileMayBeOpenedAgainByItsName) {
    const std::string target = path("cloud.ptc");
    put(target, "earlier");
    os::FileReplacement file;
    std::string why;
    ASSERT_TRUE(file.begin(target, &why)) << why;
    std::FILE* out = std::fopen(file.writePath().c_str(), "wb");
    ASSERT_NE(out, nullptr) << file.writePath();
    std::fputs("whole", out);
    ASSERT_EQ(std::fclose(out), 0);
    ASSERT_TRUE(file.commit(&why)) << why;
    EXPECT_EQ(get(target), "whole");
    EXPECT_EQ(entries(), std::vector<std::string>{"cloud.ptc"});
}

// A program that writes onto its own input hands the RIB writer its new file's name,
// and the writer replaces that file in its turn: Windows refuses to replace a file that
// is open, so no replacement may hold its new file open.
TEST_F(WindowsFilesTest, AReplacementMayReplaceTheNewFileOfAnother) {
    const std::string target = path("scene.rib");
    put(target, "read first");
    os::FileReplacement outer, inner;
    std::string why;
    ASSERT_TRUE(outer.begin(target, &why)) << why;
    ASSERT_TRUE(inner.begin(outer.writePath(), &why)) << why;
    std::FILE* out = inner.openForWriting();
    ASSERT_NE(out, nullptr);
    std::fputs("expanded", out);
    ASSERT_EQ(std::fclose(out), 0);
    ASSERT_TRUE(inner.commit(&why)) << why;
    ASSERT_TRUE(outer.commit(&why)) << why;
    EXPECT_EQ(get(target), "expanded");
    EXPECT_EQ(entries(), std::vector<std::string>{"scene.rib"});
}

// The new file's name carries the target's and a suffix of its own; for a long legal
// name the whole must still fit the volume's limit on a name (255 UTF-16 units).
TEST_F(WindowsFilesTest, ANameOfAnyLegalLengthIsWritten) {
    for (const size_t length : {size_t(1), size_t(200), size_t(250), size_t(255)}) {
        const std::string name(length, 'n');
        const std::string target = path(name.c_str());
        for (const char* text : {"first", "second"}) {  // new, then replacing
            os::FileReplacement file;
            std::string why;
            ASSERT_TRUE(file.begin(target, &why)) << length << ": " << why;
            EXPECT_LE(fs::path(file.writePath()).filename().string().size(), 255u);
            std::FILE* out = file.openForWriting();
            ASSERT_NE(out, nullptr) << length;
            std::fputs(text, out);
            ASSERT_EQ(std::fclose(out), 0);
            ASSERT_TRUE(file.commit(&why)) << length << ": " << why;
            EXPECT_EQ(get(target), text) << length;
        }
        EXPECT_EQ(entries(), std::vector<std::string>{name});
        fs::remove(target);
    }
}

TEST_F(WindowsFilesTest, DeviceNamesAreWrittenInPlace) {
    std::vector<std::string> devices{"NUL", "nul.rib", path("NUL")};
    // Under Wine, a Linux device reached through the drive Z: gives no attributes; it is
    // still a device, never to be replaced by a new file made in its folder.
    const HANDLE full = CreateFileA("Z:\\dev\\full", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (full != INVALID_HANDLE_VALUE) {
        if (GetFileType(full) == FILE_TYPE_CHAR) devices.push_back("Z:\\dev\\full");
        CloseHandle(full);
    }
    for (const std::string& device : devices) {
        os::FileReplacement file;
        std::string why;
        ASSERT_TRUE(file.begin(device, &why)) << device << ": " << why;
        EXPECT_EQ(file.writePath(), device);
        EXPECT_FALSE(file.replacesExistingFile());
        EXPECT_TRUE(file.commit(&why)) << why;
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(WindowsFilesTest, InputIsOnlyARegularFileAndNothingIsWaitedOn) {
    put(path("data"), "12345");
    // A pipe that nobody will ever write to: opening it as a client would connect to it.
    const std::string pipe = "\\\\.\\pipe\\windows_files_test_" + std::to_string(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0,
                                           nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    struct Case {
        std::string path;
        std::string why;
    };
    const std::string device = "not a regular file (a device, pipe or socket)";
    const Case cases[] = {
        {folder_.string(), "is a directory"},
        {pipe, device},
        {"NUL", device},
        {"CON", device},
        {"nul.txt", device},
        {path("aux.rib"), device},
        {"COM1", device},
        {"\\\\.\\C:", device},
        {path("missing"), "No such file or directory"},
        {path("data"), "is 5 bytes, more than the 4 allowed"},
    };
    for (const Case& c : cases) {
        std::string why;
        const os::InputFile input = os::openInputFile(c.path.c_str(), 4, &why);
        EXPECT_EQ(input.file, nullptr) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        // The descriptor form has no size budget; it refuses the rest alike.
        if (c.why.find("allowed") != std::string::npos) continue;
        const int descriptor = os::openInputDescriptor(c.path.c_str(), &why);
        EXPECT_LT(descriptor, 0) << c.path;
        if (descriptor >= 0) _close(descriptor);
        EXPECT_EQ(why, c.why) << c.path;
    }
    CloseHandle(server);

    // Either separator, and the long-path form of a drive path, name the file.
    std::string forward = path("data");
    for (char& c : forward)
        if (c == '\\') c = '/';
    for (const std::string& name : {path("data"), forward, "\\\\?\\" + path("data")}) {
        std::string why;
        const os::InputFile input = os::openInputFile(name.c_str(), 5, &why);
        ASSERT_NE(input.file, nullptr) << name << ": " << why;
        EXPECT_EQ(input.size, 5u);
        std::fclose(input.file);
    }
}

TEST_F(WindowsFilesTest, TwoNamesOfOneFileAreTheSameFile) {
    put(path("a.rib"), "a");
    put(path("b.rib"), "b");
    std::string forward = path("A.RIB");
    for (char& c : forward)
        if (c == '\\') c = '/';
    EXPECT_TRUE(os::sameFile(path("a.rib"), forward));
    EXPECT_FALSE(os::sameFile(path("a.rib"), path("b.rib")));
    EXPECT_FALSE(os::sameFile(path("a.rib"), path("missing.rib")));
    EXPECT_FALSE(os::sameFile("NUL", "NUL"));
}

TEST_F(WindowsFilesTest, TheLoaderSaysWhyInTheSystemsWords) {
    EXPECT_EQ(os::openLibrary("NoSuchLibrary.dll"), nullptr);
    const std::string missing = os::lastLibraryError();
    EXPECT_FALSE(missing.empty());
    EXPECT_EQ(missing.find('\n'), std::string::npos) << missing;
    EXPECT_EQ(missing.find("error "), std::string::npos) << "the system's message, not a number: " << missing;

    EXPECT_EQ(os::openLibrary(folder_.string().c_str()), nullptr);
    EXPECT_EQ(os::lastLibraryError(), "is a directory");
    EXPECT_EQ(os::openLibrary("NUL.dll"), nullptr);
    EXPECT_NE(os::lastLibraryError().find("not a regular file"), std::string::npos) << os::lastLibraryError();

    // The loaded library's path is the file's full path, whichever separator named it.
    char own[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    EXPECT_EQ(os::modulePathOf(reinterpret_cast<const void*>(&os::openLibrary)), std::string(own));
}

TEST(WindowsSearchPaths, DrivesAndSharesStayWholeAndEitherSeparatorSplits) {
    struct Case {
        const char* path;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"C:\\shaders;D:/lib", {"C:\\shaders", "D:/lib"}},
        {"C:\\a:D:\\b", {"C:\\a", "D:\\b"}},
        {"\\\\server\\share\\procs;@;&", {"\\\\server\\share\\procs", "@", "&"}},
        {"relative:sub/dir;;", {"relative", "sub/dir", "", ""}},
        {"c:", {"c:"}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(os::searchPathEntries(c.path), c.entries) << c.path;
    EXPECT_EQ(os::searchPathSeparator(), ';');
}

TEST_F(WindowsFilesTest, ABinaryStreamPassesLineEndsAsTheyAre) {
    const std::string target = path("stream.bin");
    const int descriptor = _open(target.c_str(), _O_CREAT | _O_WRONLY | _O_TEXT, 0600);
    ASSERT_GE(descriptor, 0);
    os::useBinaryMode(descriptor);
    const char bytes[] = "a\nb\x1a" "c";
    ASSERT_EQ(_write(descriptor, bytes, 5), 5);
    _close(descriptor);
    EXPECT_EQ(get(target), std::string(bytes, 5));
}

}  // namespace
