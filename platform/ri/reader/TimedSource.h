// Reads a helper program's answer, which may stay silent, never end or never stop
// growing: it gives up when nothing arrives for a while, when the program has run
// too long in all, or when the answer grows too large.
#pragma once

#include <chrono>
#include <cstdint>

#include "ByteSource.h"

namespace ri::reader {

class TimedSource : public ByteSource {
  public:
    using Clock = std::chrono::steady_clock;
    TimedSource(int descriptor, int silenceMilliseconds, Clock::time_point deadline, int totalMilliseconds,
                std::uint64_t maxBytes)
        : descriptor_(descriptor),
          silence_(silenceMilliseconds),
          deadline_(deadline),
          total_(totalMilliseconds),
          maxBytes_(maxBytes) {}
    std::size_t read(unsigned char* destination, std::size_t capacity) override;
    // A limit was reached and reported as the failure: the program is to be stopped.
    bool limitReached() const { return limitReached_; }

  private:
    std::size_t giveUp(std::string why);

    int descriptor_;
    int silence_;
    Clock::time_point deadline_;
    int total_;
    std::uint64_t maxBytes_;
    std::uint64_t bytes_ = 0;
    bool limitReached_ = false;
};

}  // namespace ri::reader
