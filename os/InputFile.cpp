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

#if !defined(_WIN32)
const char* notRegular(const struct stat& status) {
    return S_ISDIR(status.st_mode) ? "is a directory" : "not a regular file (a device, pipe or socket)";
}
#endif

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

}  // namespace os
