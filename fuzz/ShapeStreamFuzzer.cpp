// Feeds arbitrary bytes to the shaper's loading of a stored shape, straight from memory.
// A shape it accepts is exactly one that was written: saved again, it gives back every
// byte it was loaded from. (Bytes after the shape are the host's to refuse, which knows
// where its stream ends.)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/hairsystem/ByteBufferStream.h"
#include "shaper/ZoHairDeformer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZoHairDeformer deformer;
    hairsystem::ByteBufferStream stream(std::vector<std::uint8_t>(data, data + size));
    zo::IShape* shape = deformer.loadShape(&stream, nullptr);
    if (shape == nullptr) return 0;
    hairsystem::ByteBufferStream saved;
    const bool whole = deformer.saveShape(shape, &saved);
    shape->release();
    const std::vector<std::uint8_t> read(data, data + stream.position());
    if (!whole || saved.bytes() != read) __builtin_trap();
    return 0;
}
