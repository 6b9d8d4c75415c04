#include "os/InputFile.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "os/Platform.h"

namespace os {

namespace {

void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

InputFile openInputFile(const char* path, std::uint64_t maxBytes, std::string* why) {
    InputFile input;
    if (path == nullptr || *path == '\0') {
        say(why, "no file name");
        return input;
    }
#if defined(_WIN32)
    struct _stat64 status {};
    if (_stat64(path, &status) != 0) {
        say(why, std::strerror(errno));
        return input;
    }
    if ((status.st_mode & _S_IFMT) == _S_IFDIR) {
        say(why, "is a directory");
        return input;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        say(why, "not a regular file (a device, pipe or socket)");
        return input;
    }
    std::FILE* file = openFile(path, "rb");
    if (!file) {
        say(why, std::strerror(errno));
        return input;
    }
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the
    // flag changes nothing for a regular file, which is all that is read from here.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        say(why, std::strerror(errno));
        return input;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool directory = S_ISDIR(status.st_mode);
        ::close(descriptor);
        say(why, directory ? "is a directory" : "not a regular file (a device, pipe or socket)");
        return input;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
#endif
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    if (size > maxBytes) {
#if !defined(_WIN32)
        ::close(descriptor);
#endif
        say(why, "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
        return input;
    }
#if !defined(_WIN32)
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        say(why, std::strerror(errno));
        ::close(descriptor);
        return input;
    }
#endif
    input.file = file;
    input.size = size;
    return input;
}

int openInputDescriptor(const char* path, std::string* why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        say(why, std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        say(why, S_ISDIR(status.st_mode) ? "is a directory" : "not a regular file (a device, pipe or socket)");
        return -1;
    }
    // O_NONBLOCK stays: reading a regular file never waits for a writer anyway.
    return descriptor;
}

int openReadDescriptor(const char* path, std::string* why) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        say(why, std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        say(why, "is a directory");
        return -1;
    }
    return descriptor;
}

}  // namespace os
