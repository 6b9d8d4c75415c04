// Formats large float arrays as RIB text on several threads: the values are split
// into blocks, each copied and formatted into a buffer of its own by whichever thread
// is free, and each block's text takes its place in the stream in order, so the bytes
// are those one thread writes. A request returns once its blocks are handed out: the
// pool formats them while the caller prepares the next one.
#pragma once

#include <cstddef>
#include <vector>

#include "OutputSink.h"
#include "Parallelism.h"
#include "ThreadPool.h"
#include "ritypes.h"

namespace ri {

class ParallelFloatText {
  public:
    // Enough values that handing blocks to other threads pays for itself.
    static constexpr std::size_t kMinimumValues = 8192;

    ParallelFloatText() = default;
    // Blocks still on their way into the stream are waited for and dropped: the sink
    // they went to must outlive this.
    ~ParallelFloatText();
    ParallelFloatText(const ParallelFloatText&) = delete;
    ParallelFloatText& operator=(const ParallelFloatText&) = delete;

    // Writes the values separated by single spaces, as writeFloat() forms them; returns
    // how many were infinite or NaN. The values are copied: the caller may change them
    // once this returns.
    std::size_t write(const RtFloat* values, std::size_t n, const Parallelism& parallelism, OutputSink& sink);

  private:
    struct Block final : DeferredText {
        void run() noexcept override;

        std::vector<RtFloat> values;
        std::size_t count = 0;
        bool spaceFirst = false;
        std::vector<char> text;
    };

    // The next block of the ring, once it is out of the stream: when every block is in
    // the stream, the older half is waited for and written.
    Block& nextFreeBlock(OutputSink& sink);

    // Reused from request to request: a groom writes thousands of large arrays.
    std::vector<Block> blocks_;
    std::size_t ringSize_ = 0;  // of blocks_, the ones in use
    std::size_t next_ = 0;
    OutputSink* sink_ = nullptr;  // the sink the blocks were deferred to
};

}  // namespace ri
