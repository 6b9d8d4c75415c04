/*
 * Appends to or consumes from one byte vector, depending on the mode fixed at construction.
 */
#include "platform/hairsystem/ByteBufferStream.h"

#include <cstring>

namespace hairsystem {

bool ByteBufferStream::transfer(void* bytes, int32_t count) {
    if (count < 0) return false;
    const size_t n = static_cast<size_t>(count);
    if (!reading_) {
        const uint8_t* from = static_cast<const uint8_t*>(bytes);
        bytes_.insert(bytes_.end(), from, from + n);
        return true;
    }
    // position_ never passes the size, so the subtraction cannot wrap. A short read consumes
    // whatever was left.
    if (n > bytes_.size() - position_) {
        std::memset(bytes, 0, n);
        position_ = bytes_.size();
        endedEarly_ = true;
        return false;
    }
    std::memcpy(bytes, bytes_.data() + position_, n);
    position_ += n;
    return true;
}

}  // namespace hairsystem
