// A buffer of bytes that is not zeroed when it is made: its bytes are always written
// before they are read, and zeroing a quarter megabyte for every stream or archive
// opened would cost a pass over memory, and a page fault per page, for nothing.
#pragma once

#include <cstddef>
#include <memory>

namespace ri {

template <typename Byte>
class ByteBuffer {
  public:
    explicit ByteBuffer(std::size_t size) : bytes_(new Byte[size]), size_(size) {}

    Byte* data() { return bytes_.get(); }
    const Byte* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    Byte& operator[](std::size_t i) { return bytes_[i]; }
    const Byte& operator[](std::size_t i) const { return bytes_[i]; }

    // Grows to hold at least `size` bytes; what it held is not kept.
    void resize(std::size_t size) {
        if (size <= size_) return;
        bytes_.reset(new Byte[size]);
        size_ = size;
    }

  private:
    std::unique_ptr<Byte[]> bytes_;
    std::size_t size_;
};

}  // namespace ri
