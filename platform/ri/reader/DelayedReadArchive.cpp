/*
 * Expands an archive procedural by reading the file its first string names; the detail value is
 * unused, and the void entry point drops the success result.
 */
#include "Procedurals.h"
#include "ReadSession.h"

namespace ri::reader {

bool expandDelayedReadArchive(char* const* strings, RtFloat) {
    if (!strings || !strings[0]) {
        reportReadProblem("DelayedReadArchive: no file named; nothing emitted");
        return false;
    }
    return readArchiveFile(strings[0], "DelayedReadArchive", nullptr, true);
}

void delayedReadArchive(RtPointer data, RtFloat detail) {
    expandDelayedReadArchive(static_cast<char* const*>(data), detail);
}

}  // namespace ri::reader
