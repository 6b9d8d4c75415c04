// The read in progress on this thread. Archives and procedurals read while a read is
// in progress are nested in it: they take its options, add their problems to its
// count, and spend from its budget (ReadBudget), which bounds the work of the whole read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Says something worth knowing that is no problem, once per `key` in the whole read.
void noteRead(const std::string& key, const std::string& message);

// Shows the parser's requests to the read in progress before they are replayed (only
// while expanding): IfBegin, ElseIf, Else and IfEnd decide which branches are taken,
// and ArchiveBegin definitions are kept so that they can be read by name later.
void observeRequest(const std::string& request, const std::vector<Argument>& arguments, std::size_t count,
                    int line);

// Whether the request being read stands where a renderer acts on it: outside any
// IfBegin block, or in the taken branch of each block around it. A request elsewhere
// is written back as read and sets and expands nothing. Always true when the read does
// not expand: its conditions are then carried, not evaluated.
bool inTakenBranch();

// Whether a procedural or archive request read now is to be expanded: the read expands
// and the request stands in a taken branch.
bool expandsHere();

// A procedural's expansion stands in an attribute scope of its own, as a renderer saves
// and restores the graphics state around a procedural: what it sets ends with it.
class ExpansionScope {
  public:
    ExpansionScope();
    ~ExpansionScope();
    ExpansionScope(const ExpansionScope&) = delete;
    ExpansionScope& operator=(const ExpansionScope&) = delete;
};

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

// Reads an archive by name, nested in the read in progress, in an ExpansionScope when
// `scoped`. The name is an archive defined inline by ArchiveBegin, a member of a zip
// ("file.zip!member"), or a file; its variables are substituted, and a file named
// without a full path is looked for in the archive search path. Only a regular file is
// an archive: a device or a pipe could feed the read for ever, or block it. False, with
// the problem reported, when there is nothing to read: nothing was written, and the
// caller writes its request back as read.
bool readArchiveFile(const char* name, const char* request, CommentCallback onComment, bool scoped = false);

}  // namespace ri::reader
