#include "ParallelFloatText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FloatText.h"

namespace ri {

namespace {
// From a few hundredths to a tenth of a millisecond of formatting: long enough that
// handing a block over costs little beside it, short enough that the threads finish
// an array close together.
constexpr std::size_t kMinBlockValues = 1024;
constexpr std::size_t kMaxBlockValues = 4096;
// Blocks per thread that an array is split into, and that the ring holds: the ring
// holds the blocks of a few requests, so the threads keep formatting while the caller
// works between requests and the older blocks are written out.
constexpr std::size_t kBlocksPerThread = 8;
constexpr std::size_t kRingBlocksPerThread = 4 * kBlocksPerThread;
constexpr std::size_t kMaxRingBlocks = 256;

std::size_t nonFiniteCount(const RtFloat* values, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, values + i, sizeof bits);
        count += (bits & 0x7f800000u) == 0x7f800000u;
    }
    return count;
}
}  // namespace

ParallelFloatText::~ParallelFloatText() {
    // The blocks go before the sink of the stream that owns both.
    if (sink_) sink_->dropDeferred();
}

void ParallelFloatText::Block::run() noexcept {
    std::size_t ignored = 0;  // counted when the values were handed over
    text_ = text.data();
    length_ = static_cast<std::size_t>(writeFloats(text.data(), values.data(), count, spaceFirst, ignored) - text.data());
}

ParallelFloatText::Block& ParallelFloatText::nextFreeBlock(OutputSink& sink) {
    if (next_ >= ringSize_) next_ = 0;
    Block& block = blocks_[next_++];
    // Blocks enter the stream in ring order, so this one is the oldest there.
    if (block.inStream()) sink.replayDeferred(std::max<std::size_t>(1, sink.deferredCount() / 2));
    // Sized before it is handed over: nothing may fail once a thread holds it.
    block.values.resize(kMaxBlockValues);
    block.text.resize(kMaxBlockValues * kMaxFloatText + kFloatScratch);
    return block;
}

std::size_t ParallelFloatText::write(const RtFloat* values, std::size_t n, const Parallelism& parallelism,
                                     OutputSink& sink) {
    sink_ = &sink;
    const std::size_t threads = parallelism.threads;
    // The ring is sized for the thread count while none of its blocks is in the stream.
    if (sink.deferredCount() == 0 || ringSize_ == 0) {
        next_ = 0;
        ringSize_ = std::min(kRingBlocksPerThread * threads, kMaxRingBlocks);
        if (blocks_.size() < ringSize_) blocks_.resize(ringSize_);
    }
    const std::size_t blockValues =
        std::clamp((n + kBlocksPerThread * threads - 1) / (kBlocksPerThread * threads), kMinBlockValues, kMaxBlockValues);
    std::size_t nonFinite = 0;
    for (std::size_t first = 0; first < n; first += blockValues) {
        Block& block = nextFreeBlock(sink);
        block.count = std::min(blockValues, n - first);
        block.spaceFirst = first > 0;
        std::memcpy(block.values.data(), values + first, block.count * sizeof(RtFloat));
        nonFinite += nonFiniteCount(block.values.data(), block.count);
        sink.defer(block, *parallelism.pool);
    }
    return nonFinite;
}

}  // namespace ri
