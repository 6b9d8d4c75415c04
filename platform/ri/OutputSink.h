// Where a RIB stream's bytes go: a file or standard output, plain or through gzip.
// The sink keeps its own buffer so that encoders write values straight into memory
// and the file sees few large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "GzipBlockWriter.h"
#include "Parallelism.h"
#include "ThreadPool.h"
#include "os/FileReplacement.h"

namespace ri {

enum class Compression { None, Gzip };

// Text that a pool thread is still making when the request that asked for it
// returns: the stream keeps its place and writes it there once it is done, so that the
// pool keeps formatting while the caller prepares its next request.
class DeferredText : public PoolTask {
  public:
    // True from defer() until its text has been written into the stream.
    bool inStream() const { return pool_ != nullptr; }

  protected:
    DeferredText() = default;
    ~DeferredText() = default;
    // What run() made.
    const char* text_ = nullptr;
    std::size_t length_ = 0;

  private:
    friend class OutputSink;
    ThreadPool* pool_ = nullptr;  // the pool it was handed to
};

class OutputSink {
  public:
    // Opens a file of that name, or standard output for null or "-". A regular file is
    // written aside and takes the name only at close (os::FileReplacement). Null, with
    // the reason, when the file cannot be opened.
    static std::unique_ptr<OutputSink> open(const char* name, std::string* why);
    // A sink that keeps nothing: what a stream writes when its file could not be opened.
    static std::unique_ptr<OutputSink> discarding();

    // Without close(), the output is abandoned: a file being written aside is removed.
    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    // At least n writable bytes at the write position; advance() past what was written.
    char* reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - pos_) < n) makeRoom(n);
        return pos_;
    }
    void advance(char* newPosition) { pos_ = newPosition; }

    void write(const void* data, std::size_t n);
    void put(char c) { *reserve(1) = c, ++pos_; }

    // Hands the text to the pool and keeps its place at the write position: what is
    // written next follows it. It stays in the stream until replayDeferred() or any
    // delivery to the file writes it.
    void defer(DeferredText& text, ThreadPool& pool);
    std::size_t deferredCount() const { return holes_.size(); }
    // Waits for the oldest `count` deferred texts and writes them in their places.
    void replayDeferred(std::size_t count);
    // Waits for every deferred text and forgets it, unwritten: for an owner that goes
    // before the sink, on a stream being abandoned.
    void dropDeferred();

    // Compression applies to the whole file, so it can change only while nothing has
    // reached the file yet.
    bool compressionCanChange() {
        replayDeferred(holes_.size());  // delivered as if it had been written in place
        return delivered_ == 0 && !failed_;
    }
    bool setCompression(Compression compression);
    // Gzip compresses on this many threads; the bytes stay the same.
    void setParallelism(const Parallelism& parallelism);

    // Delivers what is buffered, ends the gzip stream, closes the file and puts it in
    // place. False, with the reason, when any byte could not be written; the file written
    // aside is then removed and an earlier file of the name stays as it was.
    bool close(std::string* why);
    // The errno of the failure close() reported, 0 when none came from the system.
    int failureErrno() const { return failureErrno_; }

    const std::string& name() const { return name_; }

  private:
    OutputSink(std::FILE* file, bool ownsFile, std::string name);
    void fail(const char* why, int error);

    void makeRoom(std::size_t n);
    void flushBuffer();
    void deliver(const char* data, std::size_t n);
    GzipBlockWriter& gzip();
    void writeFile(const char* data, std::size_t n);

    std::FILE* file_;
    bool ownsFile_;
    bool closed_ = false;
    bool failed_ = false;
    std::string failure_;
    int failureErrno_ = 0;
    os::FileReplacement replacement_;
    std::string name_;
    ByteBuffer<char> buffer_;
    // Deferred texts in stream order, each at its offset in buffer_; the buffer goes to
    // the file only once they are written into it.
    struct Hole {
        std::size_t at;
        DeferredText* text;
    };
    std::vector<Hole> holes_;
    char* pos_;
    char* end_;
    std::size_t delivered_ = 0;
    std::uint64_t fileBytes_ = 0;   // handed to the file
    std::uint64_t writtenOut_ = 0;  // of which the system was asked to write out
    Compression compression_ = Compression::None;
    Parallelism parallelism_;
    std::unique_ptr<GzipBlockWriter> gzip_;
};

}  // namespace ri
