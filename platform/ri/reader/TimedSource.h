// Reads a descriptor that may stay silent (a helper program's output), giving up
// when nothing arrives for a while.
#pragma once

#include "ByteSource.h"

namespace ri::reader {

class TimedSource : public ByteSource {
  public:
    TimedSource(int descriptor, int timeoutMilliseconds) : descriptor_(descriptor), timeout_(timeoutMilliseconds) {}
    std::size_t read(unsigned char* destination, std::size_t capacity) override;
    bool timedOut() const { return timedOut_; }

  private:
    int descriptor_;
    int timeout_;
    bool timedOut_ = false;
};

}  // namespace ri::reader
