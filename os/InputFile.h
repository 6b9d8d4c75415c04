// How every reader of ours opens a file it was given by name: only a regular file
// (after following links) is input. A FIFO, a device or a socket could block the open
// or the read for ever, or feed it without end (/dev/zero), and a directory is no file;
// each is refused by name. Each kind of input has a size budget, far above real data,
// checked before anything is read or allocated.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace os {

struct InputFile {
    std::FILE* file = nullptr;  // owned by the caller: std::fclose when done
    std::uint64_t size = 0;     // the file's size when it was opened
};

// Opens `path` for reading in binary. On failure `file` is null and `why` says why in
// a few words ("is a directory", "not a regular file (a device, pipe or socket)", the
// system's reason, or "is N bytes, more than the M allowed" when `maxBytes` is
// exceeded). Never waits for a writer. The file is closed in programs started from
// here, as with `os::openFile`.
InputFile openInputFile(const char* path, std::uint64_t maxBytes, std::string* why);

// The same rule for a reader that pulls bytes from a C runtime descriptor, without a
// size budget: -1, with `why` set, when refused.
int openInputDescriptor(const char* path, std::string* why);

// Opens for reading whatever the caller chose to read, a pipe or device included (the
// standard input under a name of its own, say), but no directory: -1, with `why` set,
// on failure. Neither descriptor is inherited by programs started from here.
int openReadDescriptor(const char* path, std::string* why);

}  // namespace os
