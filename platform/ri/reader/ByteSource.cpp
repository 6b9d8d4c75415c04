#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ri::reader {

DescriptorSource::~DescriptorSource() {
    if (owned_) ::close(descriptor_);
}

std::size_t DescriptorSource::read(unsigned char* destination, std::size_t capacity) {
    for (;;) {
        const ssize_t n = ::read(descriptor_, destination, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        failure_ = std::strerror(errno);
        return 0;
    }
}

std::unique_ptr<ByteSource> openFileSource(const std::string& path, std::string* why) {
    if (path == "-") return std::make_unique<DescriptorSource>(STDIN_FILENO, false);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (why) *why = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        if (why) *why = "is a directory";
        return nullptr;
    }
    return std::make_unique<DescriptorSource>(descriptor, true);
}

int openRegularFile(const std::string& path, std::string* why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (why) *why = std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        if (why) *why = S_ISDIR(status.st_mode) ? "is a directory" : "not a regular file (a device, pipe or socket)";
        return -1;
    }
    // O_NONBLOCK stays: reading a regular file never waits for a writer anyway.
    return descriptor;
}

std::unique_ptr<ByteSource> openRegularFileSource(const std::string& path, std::string* why) {
    const int descriptor = openRegularFile(path, why);
    if (descriptor < 0) return nullptr;
    return std::make_unique<DescriptorSource>(descriptor, true);
}

std::size_t BorrowedSource::read(unsigned char* destination, std::size_t capacity) {
    const std::size_t n = inner_.read(destination, capacity);
    if (n == 0) failure_ = inner_.failure();
    return n;
}

std::size_t MemorySource::read(unsigned char* destination, std::size_t capacity) {
    const std::size_t n = std::min(capacity, size_ - position_);
    std::memcpy(destination, data_ + position_, n);
    position_ += n;
    return n;
}

}  // namespace ri::reader
