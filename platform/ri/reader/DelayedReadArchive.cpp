#include "Procedurals.h"
#include "ReadSession.h"

namespace ri::reader {

void delayedReadArchive(RtPointer data, RtFloat) {
    const auto* strings = static_cast<char* const*>(data);
    if (!strings || !strings[0]) {
        reportReadProblem("DelayedReadArchive: no file named; nothing emitted");
        return;
    }
    readArchiveFile(strings[0], "DelayedReadArchive", nullptr);
}

}  // namespace ri::reader
