#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ModuleLoader.h"
#include "os/Platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

int countOf(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : 0;
}

// The tests run from the folder that holds the probe libraries, named the platform's way.
#if defined(_WIN32)
constexpr const char* kProbeFile = "LoaderProbe.dll";
constexpr const char* kNoEntryProbeFile = "LoaderProbeNoEntry.dll";

// Whether the library is in the process now, asked without loading it.
bool isLoaded(const char* file) { return GetModuleHandleA(file) != nullptr; }

// The system's words for an error, as the loader's second line gives them.
std::string systemWords(DWORD error) {
    char text[512] = {0};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string words = text;
    while (!words.empty() && std::string(" .\r\n").find(words.back()) != std::string::npos) words.pop_back();
    return words;
}
// Windows names neither the library it missed (the one asked for, or one it needs) nor
// the symbol: the reason is its message for each.
std::string missingLibraryReason(const char*) { return systemWords(ERROR_MOD_NOT_FOUND); }
std::string missingEntryReason(const char*) { return systemWords(ERROR_PROC_NOT_FOUND); }
#else
constexpr const char* kProbeFile = "./LoaderProbe.so";
constexpr const char* kNoEntryProbeFile = "./LoaderProbeNoEntry.so";

bool isLoaded(const char* file) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// The dynamic loader names the file it missed, and the symbol it did not find.
std::string missingLibraryReason(const char* file) { return file; }
std::string missingEntryReason(const char* symbol) { return symbol; }
#endif

TEST(ModuleLoaderTest, StartsEmptyAndAnEmptyNameFailsSilently) {
    ModuleLoader loader;
    EXPECT_TRUE(loader.moduleName.empty() && loader.entryName.empty());
    EXPECT_EQ(loader.handle, nullptr);
    EXPECT_EQ(loader.entry, nullptr);
    const int loads = countOf("LOADER_PROBE_LOADS");
    CaptureStderr();
    EXPECT_FALSE(loader.Open("", "getIPrman"));
    EXPECT_FALSE(loader.Open("LoaderProbe.dll", ""));
    EXPECT_FALSE(loader.Resolve());
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(countOf("LOADER_PROBE_LOADS"), loads);
    EXPECT_EQ(loader.moduleName, "LoaderProbe.dll");  // names are kept after a failure
    EXPECT_EQ(loader.handle, nullptr);
}

TEST(ModuleLoaderTest, OpensByTheSystemsNameAndResolvesTheEntry) {
    ModuleLoader loader;
    EXPECT_TRUE(loader.Open("LoaderProbe.dll", "getIPrman"));
    ASSERT_NE(loader.entry, nullptr);
    EXPECT_NE(loader.entry(), nullptr);
    EXPECT_TRUE(isLoaded(kProbeFile));
    loader.Close();
    EXPECT_EQ(loader.handle, nullptr);
    EXPECT_EQ(loader.entry, nullptr);
    EXPECT_FALSE(isLoaded(kProbeFile));
}

// A failure is the fixed line, then "Module NAME: " and the system's reason.
void expectMessageWithReason(const std::string& errors, const std::string& fixedLine, const std::string& moduleName,
                             const std::string& reasonHolds) {
    const std::string reasonStart = "Module " + moduleName + ": ";
    ASSERT_EQ(errors.substr(0, fixedLine.size() + reasonStart.size()), fixedLine + reasonStart) << errors;
    const std::string reason = errors.substr(fixedLine.size() + reasonStart.size());
    EXPECT_NE(reason.find(reasonHolds), std::string::npos) << errors;
    EXPECT_EQ(reason.find('\n'), reason.size() - 1) << "one line of reason: " << errors;
}

TEST(ModuleLoaderTest, MissingLibraryIsReportedByItsGivenNameWithTheSystemsReason) {
    ModuleLoader loader;
    CaptureStderr();
    EXPECT_FALSE(loader.Open("NoSuchBridge.dll", "getIPrman"));
    expectMessageWithReason(GetCapturedStderr(), "Module NoSuchBridge.dll not found\n", "NoSuchBridge.dll",
                            missingLibraryReason("NoSuchBridge.so"));
    EXPECT_EQ(loader.handle, nullptr);
    EXPECT_EQ(loader.entry, nullptr);
}

// The file is there but a library it needs is not: the fixed line alone would send the
// user looking for a file that exists; the reason names the one that is missing. Named
// by path, so that the system's loader is asked once, wherever it searches from (the
// address sanitizer's own dlopen searches from the sanitizer's library).
TEST(ModuleLoaderTest, LibraryWhoseDependencyIsMissingNamesTheDependency) {
    ModuleLoader loader;
    CaptureStderr();
    EXPECT_FALSE(loader.Open("./LoaderProbeNeedsMissing.dll", "getIPrman"));
    expectMessageWithReason(GetCapturedStderr(), "Module ./LoaderProbeNeedsMissing.dll not found\n",
                            "./LoaderProbeNeedsMissing.dll", missingLibraryReason("LoaderProbeMissingDependency.so"));
    EXPECT_EQ(loader.handle, nullptr);
    EXPECT_EQ(loader.entry, nullptr);
}

TEST(ModuleLoaderTest, LibraryWithoutTheEntryIsFreedAtOnce) {
    ModuleLoader loader;
    const int unloads = countOf("LOADER_PROBE_UNLOADS");
    CaptureStderr();
    EXPECT_FALSE(loader.Open("LoaderProbeNoEntry.dll", "getIPrman"));
    expectMessageWithReason(GetCapturedStderr(), "Entry point getIPrman in module LoaderProbeNoEntry.dll not found\n",
                            "LoaderProbeNoEntry.dll", missingEntryReason("getIPrman"));
    EXPECT_EQ(loader.handle, nullptr);
    EXPECT_EQ(loader.entry, nullptr);
    EXPECT_EQ(countOf("LOADER_PROBE_UNLOADS"), unloads + 1);
    EXPECT_FALSE(isLoaded(kNoEntryProbeFile));
}

TEST(ModuleLoaderTest, ReopeningFreesTheFirstLibraryBeforeLoadingAgain) {
    const int loads = countOf("LOADER_PROBE_LOADS");
    const int unloads = countOf("LOADER_PROBE_UNLOADS");
    {
        ModuleLoader loader;
        ASSERT_TRUE(loader.Open("LoaderProbe.dll", "getIPrman"));
        // Same name: the library is unloaded and loaded afresh, not merely kept.
        ASSERT_TRUE(loader.Open("LoaderProbe.dll", "getIPrman"));
        EXPECT_EQ(countOf("LOADER_PROBE_LOADS"), loads + 2);
        EXPECT_EQ(countOf("LOADER_PROBE_UNLOADS"), unloads + 1);
        // Another name: the first is gone before the second fails to load.
        CaptureStderr();
        EXPECT_FALSE(loader.Open("NoSuchBridge.dll", "getIPrman"));
        GetCapturedStderr();
        EXPECT_EQ(countOf("LOADER_PROBE_UNLOADS"), unloads + 2);
        ASSERT_TRUE(loader.Open("LoaderProbe.dll", "getIPrman"));
    }
    // Destruction frees the library of the last opening.
    EXPECT_EQ(countOf("LOADER_PROBE_UNLOADS"), unloads + 3);
    EXPECT_FALSE(isLoaded(kProbeFile));
}

TEST(ModuleLoaderTest, ResolvingAgainDoesNotLeakTheLoadedLibrary) {
    ModuleLoader loader;
    ASSERT_TRUE(loader.Open("LoaderProbe.dll", "getIPrman"));
    ASSERT_TRUE(loader.Resolve());
    loader.Close();
    EXPECT_FALSE(isLoaded(kProbeFile));
}

// What is not a regular library file is refused by the loader, under `name`, and by the
// platform layer, under `fileName`, each saying why.
void expectRefused(const std::string& name, const std::string& fileName, const std::string& why) {
    ModuleLoader loader;
    CaptureStderr();
    EXPECT_FALSE(loader.Open(name.c_str(), "getIPrman")) << name;
    expectMessageWithReason(GetCapturedStderr(), "Module " + name + " not found\n", name, why);
    EXPECT_EQ(loader.handle, nullptr);
    EXPECT_NE(os::lastLibraryError().find(why), std::string::npos) << os::lastLibraryError();
    EXPECT_EQ(os::openLibraryFile(fileName.c_str()), nullptr) << name;
    EXPECT_NE(os::lastLibraryError().find(why), std::string::npos) << os::lastLibraryError();
}

#if defined(_WIN32)
// A pipe, a device or a folder under a library's name is refused without being opened:
// a pipe would answer whatever its server writes, a device read without end. The names
// Windows keeps for devices are devices in every folder and with any ending.
TEST(ModuleLoaderTest, OnlyARegularFileIsLoadedAndNothingElseIsWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "module_loader_not_files";
    fs::remove_all(folder);
    fs::create_directories(folder / "Folder.dll");
    const std::string pipeName = "\\\\.\\pipe\\ModuleLoaderTest" + std::to_string(GetCurrentProcessId()) + ".dll";
    const HANDLE pipe =
        CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    struct Case {
        std::string name, why;
    };
    for (const Case& c :
         {Case{pipeName, "not a regular file"}, Case{(folder / "Folder.dll").string(), "is a directory"},
          Case{(folder / "nul.dll").string(), "not a regular file"}, Case{"C:\\CON", "not a regular file"}}) {
        expectRefused(c.name, c.name, c.why);
    }
    CloseHandle(pipe);
    // A bare name is refused where it would be searched for: beside the program, and as
    // a device name wherever it is looked for.
    const fs::path besideProgram = fs::current_path() / "ModuleLoaderTestFolder.dll";
    fs::create_directories(besideProgram);
    EXPECT_EQ(os::openLibrary("ModuleLoaderTestFolder.dll"), nullptr);
    EXPECT_NE(os::lastLibraryError().find(besideProgram.string() + ": is a directory"), std::string::npos)
        << os::lastLibraryError();
    EXPECT_EQ(os::openLibrary("NUL.dll"), nullptr);
    EXPECT_NE(os::lastLibraryError().find("NUL.dll: not a regular file"), std::string::npos) << os::lastLibraryError();
    fs::remove_all(besideProgram);
    fs::remove_all(folder);
}
#else
// A FIFO, a device or a folder under a library's name is refused without being opened:
// the system's loader would wait on the FIFO for a writer for ever and read the device
// without end. The alarm ends a test that waits all the same.
TEST(ModuleLoaderTest, OnlyARegularFileIsLoadedAndNothingElseIsWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "module_loader_not_files";
    fs::remove_all(folder);
    fs::create_directories(folder / "Folder.so");
    ASSERT_EQ(mkfifo((folder / "Fifo.so").c_str(), 0600), 0);
    alarm(20);
    struct Case {
        std::string name, why;
    };
    for (const Case& c : {Case{(folder / "Fifo.dll").string(), "not a regular file"},
                          Case{(folder / "Folder.dll").string(), "is a directory"},
                          Case{"/dev/zero", "not a regular file"}}) {
        expectRefused(c.name, os::platformLibraryName(c.name), c.why);
    }
    // A bare name is refused where it would be searched for: LD_LIBRARY_PATH.
    const char* saved = std::getenv("LD_LIBRARY_PATH");
    const std::string kept = saved ? saved : "";
    os::setEnvironmentVariable("LD_LIBRARY_PATH", folder.c_str());
    EXPECT_EQ(os::openLibrary("Fifo.dll"), nullptr);
    EXPECT_NE(os::lastLibraryError().find((folder / "Fifo.so").string() + ": not a regular file"), std::string::npos)
        << os::lastLibraryError();
    if (saved)
        os::setEnvironmentVariable("LD_LIBRARY_PATH", kept.c_str());
    else
        os::setEnvironmentVariable("LD_LIBRARY_PATH", nullptr);
    alarm(0);
    fs::remove_all(folder);
}

#endif

}  // namespace
