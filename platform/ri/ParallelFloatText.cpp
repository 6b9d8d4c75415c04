#include "ParallelFloatText.h"

#include <algorithm>

#include "FloatText.h"

namespace ri {

namespace {
// From a few hundredths to a tenth of a millisecond of formatting: long enough that
// handing a block over costs little beside it, short enough that the threads finish
// an array close together.
constexpr std::size_t kMinBlockValues = 1024;
constexpr std::size_t kMaxBlockValues = 4096;
// Blocks in flight per thread: enough that no thread runs out of work while the
// caller copies finished blocks out and writes the file.
constexpr std::size_t kBlocksPerThread = 8;
constexpr std::size_t kMaxBlocksInFlight = 128;
}  // namespace

void ParallelFloatText::Block::run() noexcept {
    length = static_cast<std::size_t>(writeFloats(text.data(), values, count, first > 0, nonFinite) - text.data());
}

std::size_t ParallelFloatText::write(const RtFloat* values, std::size_t n, const Parallelism& parallelism,
                                     OutputSink& sink) {
    ThreadPool& pool = *parallelism.pool;
    const std::size_t blockValues =
        std::clamp((n + kBlocksPerThread * parallelism.threads - 1) / (kBlocksPerThread * parallelism.threads),
                   kMinBlockValues, kMaxBlockValues);
    const std::size_t blockCount = (n + blockValues - 1) / blockValues;
    const std::size_t window =
        std::min({blockCount, kBlocksPerThread * parallelism.threads, kMaxBlocksInFlight});
    if (blocks_.size() < window) blocks_.resize(window);
    // Sized before any block is handed over: nothing may fail once threads hold them.
    for (std::size_t i = 0; i < window; ++i) blocks_[i].text.resize(kMaxBlockValues * kMaxFloatText + kFloatScratch);

    std::size_t submitted = 0;
    const auto submitNext = [&](Block& block) {
        block.first = submitted * blockValues;
        block.values = values + block.first;
        block.count = std::min(blockValues, n - block.first);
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
