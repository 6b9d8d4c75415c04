#include "RibReader.h"

#include "ReadSession.h"

namespace ri {

int readRibFile(const char* path, const ReadOptions& options) {
    return reader::readNestedFile(path, "read", nullptr, &options);
}

int readRibMemory(const void* data, std::size_t size, const char* name, const ReadOptions& options) {
    reader::MemorySource source(data, size);
    reader::ReadRequest request;
    request.name = name ? name : "<memory>";
    return reader::readNested(source, request, &options);
}

}  // namespace ri
