#include "GzipBlockWriter.h"

#include <algorithm>
#include <cstring>

namespace ri {

namespace {
// As large as the sink's buffer: the sink hands over whole blocks, and the
// per-block priming and flush cost well under one percent at this size.
constexpr std::size_t kBlockSize = 256 * 1024;
// Deflate looks back at most this far, so a block primed with this much of the data
// before it compresses as it would inside one long stream.
constexpr std::size_t kDictionarySize = 32 * 1024;
// Blocks in flight per thread: enough that a thread that finishes one always finds
// another, even while the caller is busy compressing one itself.
constexpr std::size_t kBlocksPerThread = 4;
constexpr std::size_t kMaxBlocksInFlight = 32;

// Magic, deflate, no flags, no time stamp, "fastest" compression, unknown system.
constexpr unsigned char kGzipHeader[10] = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 4, 255};
// A final, empty block with fixed codes: what ends a stream whose blocks all ended on
// a byte boundary.
constexpr unsigned char kFinalBlock[2] = {0x03, 0x00};

void putLittleEndian(unsigned char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace

GzipBlockWriter::Block::Block() {
    // A raw deflate stream (negative window bits): the gzip wrapper is written once
    // around all the blocks. The fastest level: scene files are large and written
    // often, and the higher levels cost several times the time for a little less size.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    ready = true;
    input.resize(kBlockSize);
    dictionary.resize(kDictionarySize);
    // The bound covers a finished stream; a sync flush adds at most an empty stored block.
    output.resize(deflateBound(&stream, kBlockSize) + 16);
}

GzipBlockWriter::Block::~Block() {
    if (ready) deflateEnd(&stream);
}

void GzipBlockWriter::Block::run() noexcept {
    crc = crc32(0, input.data(), static_cast<uInt>(inputSize));
    ok = deflateReset(&stream) == Z_OK &&
         (dictionarySize == 0 ||
          deflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionarySize)) == Z_OK);
    if (!ok) return;
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(inputSize);
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int status = deflate(&stream, Z_SYNC_FLUSH);
    // Output space left over means the flush completed.
    ok = (status == Z_OK || status == Z_BUF_ERROR) && stream.avail_in == 0 && stream.avail_out > 0;
    outputSize = output.size() - stream.avail_out;
}

GzipBlockWriter::GzipBlockWriter(std::function<void(const char*, std::size_t)> output)
    : output_(std::move(output)), blocks_(1) {}

GzipBlockWriter::~GzipBlockWriter() {
    // Threads may still be compressing blocks that live here.
    for (; inFlight_ > 0; --inFlight_, head_ = (head_ + 1) % blocks_.size())
        if (parallelism_.parallel()) parallelism_.pool->wait(*blocks_[head_]);
}

void GzipBlockWriter::setParallelism(const Parallelism& parallelism) {
    emitFinished(0);
    // The block being filled keeps its data and becomes the first of the new ring.
    const std::size_t window =
        parallelism.parallel() ? std::min<std::size_t>(kBlocksPerThread * parallelism.threads, kMaxBlocksInFlight) : 0;
    std::vector<std::unique_ptr<Block>> ring(window + 1);
    ring[0] = std::move(blocks_[head_]);
    blocks_ = std::move(ring);
    head_ = 0;
    parallelism_ = parallelism;
}

GzipBlockWriter::Block* GzipBlockWriter::blockToFill() {
    if (filling_) return filling_;
    std::unique_ptr<Block>& slot = blocks_[(head_ + inFlight_) % blocks_.size()];
    if (!slot) {
        slot = std::make_unique<Block>();
        if (!slot->ready) {
            slot.reset();
            fail("cannot start gzip compression");
            return nullptr;
        }
    }
    filling_ = slot.get();
    filling_->inputSize = 0;
    return filling_;
}

void GzipBlockWriter::write(const char* data, std::size_t n) {
    while (n > 0 && !failed_) {
        Block* block = blockToFill();
        if (!block) return;
        const std::size_t take = std::min(n, kBlockSize - block->inputSize);
        std::memcpy(block->input.data() + block->inputSize, data, take);
        block->inputSize += take;
        data += take;
        n -= take;
        if (block->inputSize == kBlockSize) submitFilled();
    }
}

void GzipBlockWriter::submitFilled() {
    Block& block = *filling_;
    filling_ = nullptr;
    block.dictionarySize = lastInput_.size();
    if (!lastInput_.empty()) std::memcpy(block.dictionary.data(), lastInput_.data(), lastInput_.size());
    const std::size_t keep = std::min(block.inputSize, kDictionarySize);
    lastInput_.assign(block.input.data() + block.inputSize - keep, block.input.data() + block.inputSize);
    ++inFlight_;
    if (parallelism_.parallel()) {
        parallelism_.pool->submit(block);
        emitFinished(blocks_.size() - 1);
    } else {
        block.run();
        emitFinished(0);
    }
}

// Writes the finished blocks at the head of the ring, in order, waiting for the head
// while more than `keepInFlight` blocks are out.
void GzipBlockWriter::emitFinished(std::size_t keepInFlight) {
    while (inFlight_ > 0) {
        Block& head = *blocks_[head_];
        if (parallelism_.parallel()) {
            if (inFlight_ > keepInFlight)
                parallelism_.pool->wait(head);
            else if (!parallelism_.pool->finished(head))
                return;
        }
        emit(head);
        head_ = (head_ + 1) % blocks_.size();
        --inFlight_;
    }
}

void GzipBlockWriter::emit(Block& block) {
    if (failed_) return;
    if (!block.ok) {
        fail("gzip compression failed");
        return;
    }
    if (!headerWritten_) {
        output_(reinterpret_cast<const char*>(kGzipHeader), sizeof kGzipHeader);
        headerWritten_ = true;
    }
    output_(reinterpret_cast<const char*>(block.output.data()), block.outputSize);
    crc_ = crc32_combine(crc_, block.crc, static_cast<z_off_t>(block.inputSize));
    totalIn_ += block.inputSize;
}

void GzipBlockWriter::fail(const char* why) {
    if (failed_) return;
    failed_ = true;
    failure_ = why;
}

bool GzipBlockWriter::finish(std::string* why) {
    if (filling_ && filling_->inputSize > 0) submitFilled();
    filling_ = nullptr;
    emitFinished(0);
    if (!failed_) {
        if (!headerWritten_) output_(reinterpret_cast<const char*>(kGzipHeader), sizeof kGzipHeader);
        headerWritten_ = true;
        unsigned char trailer[sizeof kFinalBlock + 8];
        std::memcpy(trailer, kFinalBlock, sizeof kFinalBlock);
        // The size is kept modulo 2^32, as gzip defines it.
        putLittleEndian(trailer + sizeof kFinalBlock, static_cast<std::uint32_t>(crc_));
        putLittleEndian(trailer + sizeof kFinalBlock + 4, static_cast<std::uint32_t>(totalIn_));
        output_(reinterpret_cast<const char*>(trailer), sizeof trailer);
    }
    if (failed_ && why) *why = failure_;
    return !failed_;
}

}  // namespace ri
