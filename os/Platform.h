// What differs between operating systems, in one place: exporting a plain C name,
// loading a library by file name, finding the file of the running library,
// opening a file that programs started from here do not inherit, reading a file at an
// offset, starting a file's write-out, binary standard streams, telling two names of one
// file, and how many cores a process may run on. PlatformPosix.cpp and
// PlatformWindows.cpp hold what differs; Platform.cpp what does not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#define HAIR_EXPORT extern "C" __declspec(dllexport)
#define HAIR_EXPORT_CPP __declspec(dllexport)
#else
#define HAIR_EXPORT extern "C" __attribute__((visibility("default")))
#define HAIR_EXPORT_CPP __attribute__((visibility("default")))
#endif

namespace os {

using LibraryHandle = void*;

// The system names libraries by their Windows file names ("IPrman.dll",
// "corvaneMaya.mll"). Elsewhere the same stem with the platform's own ending stands
// in for ".dll" and ".mll"; any other name is left as it is.
std::string platformLibraryName(const std::string& name);

// Opens a library by the system's name for it. A bare name is looked for the way the
// platform looks for it (beside the program, on the library path) and then beside the
// module that asks, as Windows finds a DLL in the program's folder. Null on failure.
// Only a regular file (after links) is loaded: a FIFO, device or directory found under
// the name, given as a path or in a folder searched for a bare name, is refused by name
// without being opened ("not a regular file ...", "is a directory").
LibraryHandle openLibrary(const char* name);
// Opens exactly the library file at a path, without mapping its name or searching; by
// the same rule, only a regular file.
LibraryHandle openLibraryFile(const char* path);
void* findSymbol(LibraryHandle library, const char* name);
void closeLibrary(LibraryHandle library);
// Whether a library, named as for openLibrary (a path, or a bare name as the platform
// records it), is in the process already. Never loads it, and leaves its count of users
// as it was: a test asks what a library loaded without changing what it loads.
bool isLibraryLoaded(const char* name);
// Why the last open or lookup failed, as the platform words it, on one line.
std::string lastLibraryError();

// The full path of the library (or program) that holds the given address: absolute and
// canonical, however the library was named when it was loaded.
std::string modulePathOf(const void* addressInside);

// std::fopen, with the file closed in any program this process starts: a helper
// program must not see (or write into) the files being written.
std::FILE* openFile(const char* path, const char* mode);

// Closes a file written through the C library, and whether all of it reached the system,
// with errno telling why not. The last buffered bytes are written by the closing, and
// the Windows C runtime's fclose does not report their loss (a full disk would pass for
// success), so the buffer is flushed and asked about first.
bool closeWrittenFile(std::FILE* file);

// Reads exactly `count` bytes at `offset` of an open file without moving its position,
// so that several threads may read one file at once. False on an error or the end.
bool readAt(std::FILE* file, void* destination, std::size_t count, std::uint64_t offset);

// Asks the system to start writing bytes [from, to) of an open file to disk and returns
// without waiting for it; where the system offers no such request it does nothing.
void startWriteOut(std::FILE* file, std::uint64_t from, std::uint64_t to);

// Makes an open descriptor (the standard input or output) pass bytes as they are. A
// Windows stream opens in text mode, which turns every "\n" written into "\r\n" and
// ends a read at the first byte 0x1A; binary RIB and hair data hold both.
void useBinaryMode(int descriptor);

// Whether standard input is a terminal or console: a person at a prompt, not a file, a
// pipe or the null device (which the Windows C runtime's isatty counts as a terminal).
bool standardInputIsTerminal();

// Whether a write failed with this errno because the disk (or the user's share of it)
// is full.
bool isDiskFull(int error);

// Waits up to `milliseconds` until a descriptor (a pipe from a helper program) has
// bytes to read or has reached its end: 1 when it has, 0 when the time ran out, -1 on an
// error, with errno set (EINTR: interrupted, to be asked again).
int waitForInput(int descriptor, int milliseconds);

// Whether two names lead to one existing file, under whatever names or links.
bool sameFile(const std::string& a, const std::string& b);

// The cores this process may run on (at least 1): a farm's scheduler often grants a
// job fewer cores than the machine has.
unsigned usableCores();

// The entries of a search path (RIB's Option "searchpath"), empty ones included. They
// are separated by ':'; on Windows also by ';', and there a ':' after a drive letter
// belongs to its entry, so that "C:\x", "C:/x" and "\\server\share" stay whole.
std::vector<std::string> searchPathEntries(const std::string& path);
// What joins entries back into one path: ':', and on Windows ';'.
char searchPathSeparator();

// Sets an environment variable of this process, or removes it when `value` is null.
// False when the system refuses.
bool setEnvironmentVariable(const char* name, const char* value);

// The environment variable that caps the threads of a job: the RIB writer's and those
// that read a hair file.
constexpr const char* kThreadsVariable = "RI_THREADS";

// The threads a job may use: the usable cores, capped by the environment variable
// `variable` when it holds a positive whole number. In `problem`, why it was ignored.
unsigned threadsAllowed(const char* variable, std::string* problem);

}  // namespace os
