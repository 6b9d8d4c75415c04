#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "os/OpenFiles.h"
#include "os/Platform.h"
#include "os/WindowsFiles.h"

namespace os {

namespace {

thread_local std::string lastError;

void rememberSystemError() { lastError = windows::systemMessage(GetLastError()); }

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a regular file is handed to the loader, as on every platform: a directory, a
// device name or a pipe under the name is refused by name.
bool loadableFile(const std::string& path, bool nameThePath) {
    const std::string problem = windows::notRegularFile(path);
    if (problem.empty()) return true;
    lastError = (nameThePath ? path + ": " : std::string()) + problem;
    return false;
}

HMODULE loadFile(const std::string& path) {
    // The DLLs a library needs are looked for beside it first, as for a program's own.
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) rememberSystemError();
    return library;
}

}  // namespace

std::string platformLibraryName(const std::string& name) { return name; }

LibraryHandle openLibrary(const char* name) {
    if (name == nullptr) return nullptr;
    const std::string file = name;
    if (file.find_first_of("/\\:") != std::string::npos) return loadableFile(file, false) ? loadFile(file) : nullptr;
    // A bare name is found as Windows finds it (the program's folder first), then beside
    // the module that asks: a procedural loaded from its search path finds its bridge.
    const std::string besideUs = directoryOf(modulePathOf(reinterpret_cast<const void*>(&openLibrary))) + file;
    char program[MAX_PATH] = {0};
    const DWORD n = GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string besideProgram = directoryOf(std::string(program, n < MAX_PATH ? n : 0)) + file;
    if (!loadableFile(besideProgram, true) || !loadableFile(besideUs, true)) return nullptr;
    if (HMODULE library = LoadLibraryA(file.c_str())) return library;
    rememberSystemError();
    const std::string firstError = lastError;
    if (HMODULE library = loadFile(besideUs)) return library;
    lastError = firstError;
    return nullptr;
}

LibraryHandle openLibraryFile(const char* path) {
    if (path == nullptr) return nullptr;
    // A name without a folder would be searched for; ".\" keeps it the file it names.
    const std::string file = std::string(path).find_first_of("/\\:") != std::string::npos ? path : ".\\" + std::string(path);
    return loadableFile(file, false) ? loadFile(file) : nullptr;
}

// A symbol looked for in a library is found, as on Linux, in the libraries it depends
// on too: a bridge's caller reaches the renderer library behind it (its RiErrorHandler)
// through the bridge alone. Windows looks in the one module only, so the modules it
// imports from, loaded with it, are asked next.
namespace {
void* findInDependencies(HMODULE module, const char* name) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (headers->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name != 0;
         ++entry) {
        const HMODULE dependency = GetModuleHandleA(reinterpret_cast<const char*>(base + entry->Name));
        if (dependency == nullptr) continue;
        if (FARPROC symbol = GetProcAddress(dependency, name)) return reinterpret_cast<void*>(symbol);
    }
    return nullptr;
}
}  // namespace

void* findSymbol(LibraryHandle library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    const auto module = static_cast<HMODULE>(library);
    if (FARPROC symbol = GetProcAddress(module, name)) return reinterpret_cast<void*>(symbol);
    const DWORD notFound = GetLastError();
    if (void* symbol = findInDependencies(module, name)) return symbol;
    SetLastError(notFound);
    rememberSystemError();
    return nullptr;
}

void closeLibrary(LibraryHandle library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

bool isLibraryLoaded(const char* name) {
    if (name == nullptr) return false;
    // The loader matches a path only in its own spelling, with '\\' between folders.
    std::string file = name;
    for (char& c : file)
        if (c == '/') c = '\\';
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, file.c_str(), &module) && module != nullptr;
}

std::string lastLibraryError() { return lastError; }

std::string modulePathOf(const void* addressInside) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(addressInside), &module))
        return std::string();
    // The path may be longer than MAX_PATH; the call says so by filling the buffer.
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::string path(size, '\0');
        const DWORD n = GetModuleFileNameA(module, &path[0], size);
        if (n == 0) return std::string();
        if (n < size) return path.substr(0, n);
        if (size >= 32768) return std::string();
    }
}

bool readAt(std::FILE* file, void* destination, std::size_t count, std::uint64_t offset) {
    return file != nullptr && readAt(_fileno(file), destination, count, offset);
}

// ReadFile at an offset moves the handle's position too, which no reader of ours uses.
bool readAt(int descriptor, void* destination, std::size_t count, std::uint64_t offset) {
    char* at = static_cast<char*>(destination);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) return false;
    while (count > 0) {
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(offset);
        position.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        const DWORD asked = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
        if (!ReadFile(handle, at, asked, &got, &position) || got == 0) return false;
        at += got, offset += got, count -= got;
    }
    return true;
}

// Windows offers no request to start a write-out without waiting for it.
void startWriteOut(std::FILE*, std::uint64_t, std::uint64_t) {}

unsigned usableCores() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned n = 0;
        for (; process != 0; process &= process - 1) ++n;
        return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

// Only a console has a console mode; _isatty answers yes for every character device.
bool standardInputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// The C runtime reports ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL as ENOSPC; quotas
// are full disks to a writer.
bool isDiskFull(int error) { return error == ENOSPC; }

// The C runtime's copy is the one getenv reads; an empty value removes the variable.
bool setEnvironmentVariable(const char* name, const char* value) { return _putenv_s(name, value ? value : "") == 0; }

bool isSearchPathSeparator(char c, const std::string& entry) {
    if (c == ';') return true;
    if (c != ':') return false;
    const bool driveLetter = entry.size() == 1 && ((entry[0] >= 'A' && entry[0] <= 'Z') || (entry[0] >= 'a' && entry[0] <= 'z'));
    return !driveLetter;
}

char searchPathSeparator() { return ';'; }

void useBinaryMode(int descriptor) { _setmode(descriptor, _O_BINARY); }

int waitForInput(int descriptor, int milliseconds) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    // Only a pipe can keep a reader waiting; Windows has no call that waits for one to
    // fill, so it is looked at every millisecond.
    if (GetFileType(handle) != FILE_TYPE_PIPE) return 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        DWORD available = 0;
        // A pipe whose writer has gone has reached its end, which a read then finds.
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0) return 1;
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        Sleep(1);
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION identity[2] = {};
    const std::string* names[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        if (!windows::notRegularFile(*names[i]).empty()) return false;
        const HANDLE file = CreateFileW(windows::wide(*names[i]).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool known = GetFileInformationByHandle(file, &identity[i]);
        CloseHandle(file);
        if (!known) return false;
    }
    return identity[0].dwVolumeSerialNumber == identity[1].dwVolumeSerialNumber &&
           identity[0].nFileIndexHigh == identity[1].nFileIndexHigh &&
           identity[0].nFileIndexLow == identity[1].nFileIndexLow;
}

bool identifyOpenFile(int descriptor, FileIdentity* identity) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) return false;
    identity->volume = information.dwVolumeSerialNumber;
    identity->index = std::uint64_t(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    identity->size = std::uint64_t(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    identity->modified = static_cast<std::int64_t>(std::uint64_t(information.ftLastWriteTime.dwHighDateTime) << 32 |
                                                   information.ftLastWriteTime.dwLowDateTime);
    return true;
}

std::FILE* openFile(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    // The C runtime's "N": the handle is not inherited.
    const std::string notInherited = std::string(mode) + "N";
    return std::fopen(path, notInherited.c_str());
}

}  // namespace os
