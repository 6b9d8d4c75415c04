// The read in progress on this thread. Archives and procedurals read while a read is
// in progress are nested in it: they take its options, add their problems to its
// count, and stop at a nesting depth that only a file reading itself would reach.
#pragma once

#include <string>

#include "ByteSource.h"
#include "Diagnostics.h"
#include "RibParser.h"
#include "RibReader.h"

namespace ri::reader {

// Files read inside files; deeper nesting is taken for a loop.
constexpr int kMaxReadDepth = 32;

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
int readNested(ByteSource& source, const ReadRequest& request, const ReadOptions* options);

// Opens and reads a file by name; a file that cannot be opened is one problem.
int readNestedFile(const char* path, const char* request, CommentCallback onComment, const ReadOptions* options);

}  // namespace ri::reader
