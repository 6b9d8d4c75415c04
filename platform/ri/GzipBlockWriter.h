// A gzip stream made of blocks that are deflated independently, so that several
// threads can compress at once. Each block is primed with the last 32 KiB of the one
// before (what a single deflate stream would remember) and ends on a byte boundary
// (a sync flush); the blocks, an empty final block and one CRC combined from the
// blocks' own make a single ordinary gzip member. The bytes depend on the data alone,
// not on how many threads compressed it.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Parallelism.h"
#include "ThreadPool.h"

namespace ri {

class GzipBlockWriter {
  public:
    // Compressed bytes go to `output`, in order, on the thread that calls write() or
    // finish().
    explicit GzipBlockWriter(std::function<void(const char*, std::size_t)> output);
    ~GzipBlockWriter();
    GzipBlockWriter(const GzipBlockWriter&) = delete;
    GzipBlockWriter& operator=(const GzipBlockWriter&) = delete;

    // Blocks in flight are finished first.
    void setParallelism(const Parallelism& parallelism);

    void write(const char* data, std::size_t n);
    // Compresses what is left and ends the stream. False, with the reason, when zlib
    // could not compress; then nothing more is written.
    bool finish(std::string* why);

  private:
    struct Block final : PoolTask {
        Block();
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        void run() noexcept override;

        z_stream stream{};
        bool ready = false;  // the stream was set up
        bool ok = false;
        std::vector<unsigned char> input;
        std::size_t inputSize = 0;
        std::vector<unsigned char> dictionary;
        std::size_t dictionarySize = 0;
        std::vector<unsigned char> output;
        std::size_t outputSize = 0;
        uLong crc = 0;
    };

    Block* blockToFill();
    void submitFilled();
    void emit(Block& block);
    void emitFinished(std::size_t keepInFlight);
    void fail(const char* why);

    std::function<void(const char*, std::size_t)> output_;
    Parallelism parallelism_;
    std::vector<std::unique_ptr<Block>> blocks_;  // a ring: the oldest in flight at head_
    std::size_t head_ = 0;
    std::size_t inFlight_ = 0;
    Block* filling_ = nullptr;
    std::vector<unsigned char> lastInput_;  // the end of the latest block, its successor's dictionary
    bool headerWritten_ = false;
    bool failed_ = false;
    std::string failure_;
    uLong crc_ = 0;
    std::uint64_t totalIn_ = 0;
};

}  // namespace ri
