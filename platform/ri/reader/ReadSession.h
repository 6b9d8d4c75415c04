// The read in progress on this thread. Archives and procedurals read while a read is
// in progress are nested in it: they take its options, add their problems to its
// count, and spend from its budget (ReadBudget), which bounds the work of the whole read.
#pragma once

#include <cstdint>
#include <string>

#include "ByteSource.h"
#include "Diagnostics.h"
#include "RibParser.h"
#include "RibReader.h"

namespace ri::reader {

// Options of the read in progress on this thread, or the defaults outside any read.
ReadOptions currentReadOptions();

// Reports a problem that has no place in a file (a procedural that could not run)
// and counts it against the read in progress, if any.
void reportReadProblem(const std::string& message);

struct ReadRequest {
    std::string name;      // what messages call the input
    bool endByte = false;  // the byte 0377 ends the input (a program's answer)
    bool detectGzip = true;
    CommentCallback onComment = nullptr;
    // Set to whether the end byte came (only with endByte).
    bool* endByteSeen = nullptr;
};

// Reads a whole source into the current stream, nested in the read in progress (with
// its options) or at the top with `options`. Returns the problems reported.
std::uint64_t readNested(ByteSource& source, const ReadRequest& request, const ReadOptions* options);

// Opens and reads an archive by name, nested in the read in progress. Only a regular
// file is an archive: a device or a pipe could feed the read for ever, or block it.
// A file that cannot be read is one problem.
std::uint64_t readArchiveFile(const char* path, const char* request, CommentCallback onComment);

}  // namespace ri::reader
