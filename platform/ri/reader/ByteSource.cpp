/*
 * Supplies input bytes from descriptors, from memory or from a lent source behind one read call.
 * The open functions turn a path into a source, or into null with a reason. A read that gives 0
 * means the end, whether natural or not, and failure() then tells the two apart.
 */
#include "ByteSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os/InputFile.h"
#include "os/Platform.h"

namespace ri::reader {

DescriptorSource::~DescriptorSource() {
    if (owned_) ::close(descriptor_);
}

std::size_t DescriptorSource::read(unsigned char* destination, std::size_t capacity) {
    for (;;) {
        const ssize_t n = ::read(descriptor_, destination, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        // A signal arrived before any data; this is no error, so the read is tried again.
        if (errno == EINTR) continue;
        failure_ = std::strerror(errno);
        return 0;
    }
}

std::unique_ptr<ByteSource> openFileSource(const std::string& path, std::string* why) {
    if (path == "-") {
        // Not owned, so destroying the source leaves standard input open.
        const int input = fileno(stdin);
        os::useBinaryMode(input);
        return std::make_unique<DescriptorSource>(input, false);
    }
    const int descriptor = os::openReadDescriptor(path.c_str(), why);
    if (descriptor < 0) return nullptr;
    return std::make_unique<DescriptorSource>(descriptor, true);
}

int openRegularFile(const std::string& path, std::string* why) { return os::openInputDescriptor(path.c_str(), why); }

std::unique_ptr<ByteSource> openRegularFileSource(const std::string& path, std::string* why) {
    const int descriptor = openRegularFile(path, why);
    if (descriptor < 0) return nullptr;
    return std::make_unique<DescriptorSource>(descriptor, true);
}

std::size_t BorrowedSource::read(unsigned char* destination, std::size_t capacity) {
    const std::size_t n = inner_.read(destination, capacity);
    // The reason is copied only at the end, when callers look for it.
    if (n == 0) failure_ = inner_.failure();
    return n;
}

std::size_t MemorySource::read(unsigned char* destination, std::size_t capacity) {
    // Gives 0 once everything has been handed out.
    const std::size_t n = std::min(capacity, size_ - position_);
    std::memcpy(destination, data_ + position_, n);
    position_ += n;
    return n;
}

}  // namespace ri::reader
