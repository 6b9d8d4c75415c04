// Feeds arbitrary bytes to the HAIR loader, straight from memory: the checks are the
// ones a file on disk goes through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HairFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hair::HairData hair;
    std::string error;
    hair::readHairBytes(data, size, hair, error);
    return 0;
}
