#include "os/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/Platform.h"

namespace os {

namespace {

void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

const char* notRegular(const struct stat& status) {
    return S_ISDIR(status.st_mode) ? "is a directory" : "not a regular file (a device, pipe or socket)";
}

}  // namespace

InputFile openInputFile(const char* path, std::uint64_t maxBytes, std::string* why) {
    InputFile input;
    if (path == nullptr || *path == '\0') {
        say(why, "no file name");
        return input;
    }
    // Looked at before it is opened: merely opening a FIFO that a writer waits on lets
    // that writer go on, and closing it again at once kills the writer with SIGPIPE.
    struct stat status {};
    if (::stat(path, &status) != 0) {
        say(why, std::strerror(errno));
        return input;
    }
    if (!S_ISREG(status.st_mode)) {
        say(why, notRegular(status));
        return input;
    }
    // Without O_NONBLOCK, opening a FIFO put under the name since the look above would
    // wait for a writer that may never come; the flag changes nothing for a regular file.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        say(why, std::strerror(errno));
        return input;
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        say(why, notRegular(status));
        return input;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    if (size > maxBytes) {
        ::close(descriptor);
        say(why, "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
        return input;
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        say(why, std::strerror(errno));
        ::close(descriptor);
        return input;
    }
    input.file = file;
    input.size = size;
    return input;
}

int openInputDescriptor(const char* path, std::string* why) {
    // Looked at before it is opened, as in openInputFile; O_NONBLOCK still keeps an open
    // from waiting should a FIFO take the name in between.
    struct stat named {};
    if (::stat(path, &named) == 0 && !S_ISREG(named.st_mode)) {
        say(why, notRegular(named));
        return -1;
    }
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        say(why, std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        say(why, notRegular(status));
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
