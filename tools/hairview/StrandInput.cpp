#include "StrandInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HairInput.h"
#include "RibInput.h"
#include "StrandRasterizer.h"

namespace hairview {

namespace {

enum class Kind { Hair, Rib, Empty, Unreadable };

// Looks at the first bytes of a regular file only: a pipe or a device is left to the RIB
// reader, which reads it as a stream.
Kind kindOf(const std::string& path, std::string& error) {
    if (path == "-") return Kind::Rib;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        error = std::strerror(errno);
        return Kind::Unreadable;
    }
    struct stat status;
    Kind kind = Kind::Rib;
    if (fstat(file, &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            char signature[4];
            const ssize_t got = pread(file, signature, sizeof signature, 0);
            if (status.st_size == 0)
                kind = Kind::Empty;
            else if (got == 4 && std::memcmp(signature, "HAIR", 4) == 0)
                kind = Kind::Hair;
        } else if (S_ISDIR(status.st_mode)) {
            error = "a folder, not a file";
            kind = Kind::Unreadable;
        }
    }
    close(file);
    return kind;
}

}  // namespace

bool readStrands(const std::string& path, StrandSet& strands, std::string& error) {
    switch (kindOf(path, error)) {
        case Kind::Unreadable:
            return false;
        case Kind::Empty:
            error = "the file is empty";
            return false;
        case Kind::Hair:
            if (!readHairStrands(path, strands, error)) return false;
            if (strands.strandCount() == 0) error = "no strand of two points or more to draw";
            break;
        case Kind::Rib:
            if (!readRibStrands(path, strands, error)) return false;
            if (strands.strandCount() == 0) error = "no curves to draw";
            break;
    }
    if (strands.pointCount() >= kMaxDrawnPoints) {
        error = "more than " + std::to_string(kMaxDrawnPoints) + " points to draw";
        return false;
    }
    return strands.strandCount() > 0;
}

}  // namespace hairview
