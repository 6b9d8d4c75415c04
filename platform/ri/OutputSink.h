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
#include "os/FileReplacement.h"

namespace ri {

enum class Compression { None, Gzip };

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

    // Compression applies to the whole file, so it can change only while nothing has
    // reached the file yet.
    bool compressionCanChange() const { return delivered_ == 0 && !failed_; }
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
