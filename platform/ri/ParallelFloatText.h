// Formats a large float array as RIB text on several threads: the values are split
// into blocks, each formatted into a buffer of its own by whichever thread is free,
// and the buffers go to the sink in order, so the bytes are those one thread writes.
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

    // Writes the values separated by single spaces, as writeFloat() forms them; returns
    // how many were infinite or NaN.
    std::size_t write(const RtFloat* values, std::size_t n, const Parallelism& parallelism, OutputSink& sink);

  private:
    struct Block final : PoolTask {
        void run() noexcept override;

        const RtFloat* values = nullptr;
        std::size_t first = 0;  // index of values[0] in the whole array
        std::size_t count = 0;
        std::vector<char> text;
        std::size_t length = 0;
        std::size_t nonFinite = 0;
    };

    // Reused from request to request: a groom writes thousands of large arrays.
    std::vector<Block> blocks_;
};

}  // namespace ri
