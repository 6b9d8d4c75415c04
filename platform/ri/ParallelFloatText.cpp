#include "ParallelFloatText.h"

#include <algorithm>

#include "FloatText.h"

namespace ri {

namespace {
// About a tenth of a millisecond of formatting: long enough that handing a block over
// costs little beside it, short enough that the threads finish close together.
constexpr std::size_t kBlockValues = 4096;
// Blocks in flight per thread: the writer copies out one block while the others
// format the next ones.
constexpr std::size_t kBlocksPerThread = 2;
constexpr std::size_t kMaxBlocksInFlight = 64;
}  // namespace

void ParallelFloatText::Block::run() noexcept {
    char* out = text.data();
    for (std::size_t i = 0; i < count; ++i) {
        if (first + i > 0) *out++ = ' ';
        out = writeFloat(out, values[i], nonFinite);
    }
    length = static_cast<std::size_t>(out - text.data());
}

std::size_t ParallelFloatText::write(const RtFloat* values, std::size_t n, const Parallelism& parallelism,
                                     OutputSink& sink) {
    ThreadPool& pool = *parallelism.pool;
    const std::size_t blockCount = (n + kBlockValues - 1) / kBlockValues;
    const std::size_t window =
        std::min({blockCount, kBlocksPerThread * parallelism.threads, kMaxBlocksInFlight});
    if (blocks_.size() < window) blocks_.resize(window);
    // Sized before any block is handed over: nothing may fail once threads hold them.
    for (std::size_t i = 0; i < window; ++i) blocks_[i].text.resize(kBlockValues * (kMaxFloatText + 1));

    std::size_t submitted = 0;
    const auto submitNext = [&](Block& block) {
        block.first = submitted * kBlockValues;
        block.values = values + block.first;
        block.count = std::min(kBlockValues, n - block.first);
        block.nonFinite = 0;
        pool.submit(block);
        ++submitted;
    };
    for (std::size_t i = 0; i < window; ++i) submitNext(blocks_[i]);

    std::size_t nonFinite = 0;
    for (std::size_t written = 0; written < blockCount; ++written) {
        Block& block = blocks_[written % window];
        pool.wait(block);
        sink.write(block.text.data(), block.length);
        nonFinite += block.nonFinite;
        if (submitted < blockCount) submitNext(block);
    }
    return nonFinite;
}

}  // namespace ri
