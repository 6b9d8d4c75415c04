#include "RibReader.h"

#include "ReadSession.h"
#include "RibStream.h"

namespace ri {

std::uint64_t readRibFile(const char* path, const ReadOptions& options) {
    std::string why;
    // What to read is the caller's choice: a pipe or the standard input serve too.
    std::unique_ptr<reader::ByteSource> source = path ? reader::openFileSource(path, &why) : nullptr;
    if (!source) {
        reader::reportReadProblem(std::string("read: cannot open \"") + (path ? path : "") + "\": " +
                                  (path ? why : "no file named"));
        return 1;
    }
    reader::ReadRequest request;
    request.name = std::string(path) == "-" ? "<standard input>" : path;
    return reader::readNested(*source, request, &options);
}

std::uint64_t readRibFileInto(const char* path, const ReadOptions& options, RibEncoder& consumer) {
    if (!RibStream::begin(consumer)) return 1;
    // Ended also when the consumer throws, so that the process may open another stream.
    struct StreamEnd {
        ~StreamEnd() { RibStream::end(); }
    } streamEnd;
    return readRibFile(path, options);
}

std::uint64_t readRibMemory(const void* data, std::size_t size, const char* name, const ReadOptions& options) {
    reader::MemorySource source(data, size);
    reader::ReadRequest request;
    request.name = name ? name : "<memory>";
    return reader::readNested(source, request, &options);
}

}  // namespace ri
