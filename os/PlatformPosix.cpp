// 32-bit builds too must read past 2 GiB and see files whose inode numbers need 64 bits.
#define _FILE_OFFSET_BITS 64

#include "os/Platform.h"
#include "os/OpenFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char a = text[text.size() - n + i];
        const char b = suffix[i];
        if (a != b && !(a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b)) return false;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

thread_local std::string lastError;

// The file mapped at an address, as the kernel names it: absolute, with every link and
// "." resolved. Empty when no file is mapped there.
std::string mappedFileAt(const void* address) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return std::string();
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::string found;
    char line[4096 + 256];
    while (found.empty() && std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long long start = 0, end = 0;
        int pathStart = 0;
        // start-end perms offset device inode, then the path (if any) after blanks.
        if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &start, &end, &pathStart) < 2 || pathStart == 0) continue;
        if (at < start || at >= end || line[pathStart] != '/') continue;
        found = line + pathStart;
        found.erase(found.find_last_not_of('\n') + 1);
    }
    std::fclose(maps);
    return found;
}

// Only a regular file (after links) is handed to the system's loader: it opens what it
// is given and waits on a FIFO for a writer that may never come, reads a device without
// end and fails late on a directory. A name that is not there is left to the loader,
// which says so in its own words. False, with the reason in lastError, for anything
// else found under the name.
bool loadableFile(const std::string& path, bool nameThePath) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return true;
    lastError = (nameThePath ? path + ": " : std::string()) +
                (S_ISDIR(status.st_mode) ? "is a directory" : "not a regular file (a device, pipe or socket)");
    return false;
}

// The folders where a bare library name may be found before the system's own: those of
// LD_LIBRARY_PATH (an empty entry is the working folder) and the program's own, where
// every library of ours is found through the run path $ORIGIN. What the system's
// folders hold is the system's.
std::vector<std::string> searchedFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("LD_LIBRARY_PATH")) {
        for (const char* at = path;; ++at) {
            const char* end = std::strchr(at, ':');
            const std::string folder(at, end ? end : at + std::strlen(at));
            folders.push_back(folder.empty() ? "./" : folder + "/");
            if (!end) break;
            at = end;
        }
    }
    char program[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (n > 0) folders.push_back(directoryOf(std::string(program, std::size_t(n))));
    return folders;
}

}  // namespace

std::string platformLibraryName(const std::string& name) {
    if (endsWith(name, ".dll") || endsWith(name, ".mll")) return name.substr(0, name.size() - 4) + ".so";
    return name;
}

LibraryHandle openLibrary(const char* name) {
    if (name == nullptr) return nullptr;
    const std::string file = platformLibraryName(name);
    const bool bare = file.find('/') == std::string::npos;
    if (!bare && !loadableFile(file, false)) return nullptr;
    const std::string besideUs =
        bare ? directoryOf(modulePathOf(reinterpret_cast<const void*>(&openLibrary))) + file : std::string();
    if (bare) {
        for (const std::string& folder : searchedFolders())
            if (!loadableFile(folder + file, true)) return nullptr;
        if (!loadableFile(besideUs, true)) return nullptr;
    }
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    // dlerror clears itself when read, so it may be asked only once.
    const char* why = dlerror();
    lastError = why ? why : "";
    if (bare) {
        if (void* handle = dlopen(besideUs.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
        // A copy beside us that is there and still does not load (a library it needs is
        // missing) says what is wrong; the search before it only said "not found".
        const char* besideWhy = dlerror();
        if (besideWhy && ::access(besideUs.c_str(), F_OK) == 0) lastError = besideWhy;
    }
    return nullptr;
}

LibraryHandle openLibraryFile(const char* path) {
    if (path == nullptr) return nullptr;
    // A name without a folder would be searched for; "./" keeps it the file it names.
    const std::string file = std::strchr(path, '/') ? std::string(path) : "./" + std::string(path);
    if (!loadableFile(file, false)) return nullptr;
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    const char* why = dlerror();
    lastError = why ? why : "";
    return nullptr;
}

void* findSymbol(LibraryHandle library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        const char* why = dlerror();
        lastError = why ? why : "";
    }
    return symbol;
}

void closeLibrary(LibraryHandle library) {
    if (library == nullptr) return;
    dlclose(library);
}

bool isLibraryLoaded(const char* name) {
    if (name == nullptr) return false;
    void* handle = dlopen(platformLibraryName(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    // A library found this way has one user more, given back at once.
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

std::string lastLibraryError() {
    return lastError;
}

std::string modulePathOf(const void* addressInside) {
    Dl_info info{};
    if (dladdr(addressInside, &info) == 0 || info.dli_fname == nullptr) return std::string();
    // The loader keeps a library's name as it was asked for ("./x.so"), which means
    // nothing once the working folder changes; the full path is the mapped file's.
    const std::string mapped = mappedFileAt(addressInside);
    if (!mapped.empty()) return mapped;
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}

bool readAt(int descriptor, void* destination, std::size_t count, std::uint64_t offset) {
    char* at = static_cast<char*>(destination);
    while (count > 0) {
        if (offset > std::uint64_t(INT64_MAX)) return false;
        const ssize_t got = pread(descriptor, at, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got, offset += std::uint64_t(got), count -= std::size_t(got);
    }
    return true;
}

bool readAt(std::FILE* file, void* destination, std::size_t count, std::uint64_t offset) {
    return file != nullptr && readAt(fileno(file), destination, count, offset);
}

bool identifyOpenFile(int descriptor, FileIdentity* identity) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return false;
    identity->volume = static_cast<std::uint64_t>(status.st_dev);
    identity->index = static_cast<std::uint64_t>(status.st_ino);
    identity->size = static_cast<std::uint64_t>(status.st_size);
    identity->modified = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

void startWriteOut(std::FILE* file, std::uint64_t from, std::uint64_t to) {
#if defined(__linux__)
    if (file && to > from)
        sync_file_range(fileno(file), static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
#else
    (void)file, (void)from, (void)to;
#endif
}

unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int n = CPU_COUNT(&allowed);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool isDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

bool setEnvironmentVariable(const char* name, const char* value) {
    return (value ? ::setenv(name, value, 1) : ::unsetenv(name)) == 0;
}

bool isSearchPathSeparator(char c, const std::string&) { return c == ':'; }

char searchPathSeparator() { return ':'; }

void useBinaryMode(int) {}

int waitForInput(int descriptor, int milliseconds) {
    pollfd ready{descriptor, POLLIN, 0};
    const int polled = ::poll(&ready, 1, milliseconds);
    return polled > 0 ? 1 : polled;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::FILE* openFile(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    // glibc's "e": the descriptor is opened close-on-exec.
    const std::string notInherited = std::string(mode) + "e";
    return std::fopen(path, notInherited.c_str());
}

}  // namespace os
