// A shape stream over bytes in memory: writing appends, reading consumes from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shaper/host/ShapeStream.h"

namespace hairsystem {

class ByteBufferStream final : public ShapeStream {
  public:
    // A stream to write into, starting empty.
    ByteBufferStream() = default;
    // A stream to read `bytes` from.
    explicit ByteBufferStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), reading_(true) {}

    bool isReading() override { return reading_; }
    // Reading beyond the end fills the destination with zeros and answers false.
    bool transfer(void* bytes, int32_t count) override;

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Bytes read so far.
    size_t position() const { return position_; }
    // Whether a read asked for more bytes than were left.
    bool endedEarly() const { return endedEarly_; }

  private:
    std::vector<uint8_t> bytes_;
    bool reading_ = false;
    size_t position_ = 0;
    bool endedEarly_ = false;
};

}  // namespace hairsystem
