#include "StrandInput.h"

#include <cstdint>
#include <cstdio>

#include "HairFileReader.h"
#include "HairInput.h"
#include "RibInput.h"
#include "StrandRasterizer.h"
#include "os/InputFile.h"
#include "os/StandardInput.h"

namespace hairview {

namespace {

enum class Kind { Hair, Rib, Empty, Unreadable };

constexpr std::size_t kSignatureBytes = 4;

// Standard input is RIB, looked at first without taking any of it: a hair file piped in
// cannot be read (the hair library reads files by name), and read as RIB it would give
// a screenful of errors instead of that one line.
Kind kindOfStandardInput(std::string& error) {
    const std::string start = os::peekStandardInput(kSignatureBytes);
    if (!hair::startsWithHairSignature(start.data(), start.size())) return Kind::Rib;
    error = "a hair file cannot be read from standard input; name the file instead";
    return Kind::Unreadable;
}

// Only a regular file is read (os::openInputFile): a FIFO or a device would hold the run
// for ever or feed it without end. The first bytes tell a hair file from RIB, and an
// empty file from one whose size the file system does not know (/proc's files say 0).
Kind kindOf(const std::string& path, std::string& error) {
    if (path == "-") return kindOfStandardInput(error);
    const os::InputFile input = os::openInputFile(path.c_str(), UINT64_MAX, &error);
    if (!input.file) return Kind::Unreadable;
    char start[kSignatureBytes];
    const std::size_t got = std::fread(start, 1, sizeof start, input.file);
    std::fclose(input.file);
    if (got == 0) return Kind::Empty;
    return hair::startsWithHairSignature(start, got) ? Kind::Hair : Kind::Rib;
}

}  // namespace

bool readStrands(const std::string& path, StrandSet& strands, std::string& error, std::optional<SceneCamera>* camera) {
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
            if (!readRibStrands(path, strands, error, kMaxPoints, camera)) return false;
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
