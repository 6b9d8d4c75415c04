// Feeds arbitrary bytes to the RIB reader, replaying into a stream that is thrown
// away. Procedurals are passed on, never expanded: a fuzzer must not start programs
// or load libraries that its input names.
#include <cstddef>
#include <cstdint>

#include "reader/RibReader.h"
#include "ri.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RiBegin(const_cast<RtToken>("/dev/null"));
    ri::readRibMemory(data, size, "fuzz", ri::ReadOptions{});
    RiEnd();
    return 0;
}
