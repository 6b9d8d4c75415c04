#include "OutputSink.h"

#include <cerrno>
#include <cstring>

namespace ri {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}

std::unique_ptr<OutputSink> OutputSink::open(const char* name, std::string* why) {
    if (!name || std::strcmp(name, "-") == 0)
        return std::unique_ptr<OutputSink>(new OutputSink(stdout, false, "standard output"));
    std::unique_ptr<OutputSink> sink(new OutputSink(nullptr, true, name));
    if (!sink->replacement_.begin(name, why)) return nullptr;
    sink->file_ = std::fopen(sink->replacement_.writePath().c_str(), "wb");
    if (!sink->file_) {
        if (why) *why = std::string("cannot open \"") + name + "\" for writing: " + std::strerror(errno);
        return nullptr;  // the sink's end removes the file made beside the name
    }
    return sink;
}

std::unique_ptr<OutputSink> OutputSink::discarding() {
    return std::unique_ptr<OutputSink>(new OutputSink(nullptr, false, "nowhere"));
}

OutputSink::OutputSink(std::FILE* file, bool ownsFile, std::string name)
    : file_(file), ownsFile_(ownsFile), name_(std::move(name)), buffer_(kBufferSize) {
    pos_ = buffer_.data();
    end_ = buffer_.data() + buffer_.size();
}

OutputSink::~OutputSink() {
    if (closed_) return;
    if (deflating_) deflateEnd(&zstream_);
    if (file_ && ownsFile_) std::fclose(file_);
    replacement_.discard();
}

void OutputSink::fail(const char* why, int error) {
    if (failed_) return;
    failed_ = true;
    failure_ = why;
    failureErrno_ = error;
}

void OutputSink::write(const void* data, std::size_t n) {
    const char* bytes = static_cast<const char*>(data);
    if (n >= buffer_.size()) {
        flushBuffer();
        deliver(bytes, n);
        return;
    }
    std::memcpy(reserve(n), bytes, n);
    pos_ += n;
}

bool OutputSink::setCompression(Compression compression) {
    if (!compressionCanChange()) return false;
    compression_ = compression;
    return true;
}

void OutputSink::makeRoom(std::size_t n) {
    flushBuffer();
    if (n > buffer_.size()) {
        buffer_.resize(n);
        pos_ = buffer_.data();
        end_ = buffer_.data() + buffer_.size();
    }
}

void OutputSink::flushBuffer() {
    const std::size_t n = static_cast<std::size_t>(pos_ - buffer_.data());
    pos_ = buffer_.data();
    if (n > 0) deliver(buffer_.data(), n);
}

void OutputSink::deliver(const char* data, std::size_t n) {
    delivered_ += n;
    if (!file_ || failed_) return;
    if (compression_ == Compression::Gzip)
        deflateInto(data, n, Z_NO_FLUSH);
    else
        writeFile(data, n);
}

void OutputSink::deflateInto(const char* data, std::size_t n, int flush) {
    if (!deflating_) {
        // Window bits 15 + 16 ask zlib for a gzip wrapper rather than a zlib one. The
        // fastest level: scene files are large and written often, and the higher levels
        // cost several times the time for a little less size.
        if (deflateInit2(&zstream_, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            fail("cannot start gzip compression", 0);
            return;
        }
        deflating_ = true;
        compressed_.resize(kBufferSize);
    }
    // zlib counts input in uInt, so very large blocks go in pieces.
    do {
        const std::size_t piece = n > (1u << 30) ? (1u << 30) : n;
        zstream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zstream_.avail_in = static_cast<uInt>(piece);
        data += piece;
        n -= piece;
        const int mode = n == 0 ? flush : Z_NO_FLUSH;
        int status;
        do {
            zstream_.next_out = compressed_.data();
            zstream_.avail_out = static_cast<uInt>(compressed_.size());
            status = deflate(&zstream_, mode);
            writeFile(reinterpret_cast<const char*>(compressed_.data()), compressed_.size() - zstream_.avail_out);
        } while (zstream_.avail_out == 0 || (mode == Z_FINISH && status != Z_STREAM_END && status >= 0));
    } while (n > 0);
}

void OutputSink::writeFile(const char* data, std::size_t n) {
    if (failed_ || n == 0) return;
    if (std::fwrite(data, 1, n, file_) != n) fail(std::strerror(errno), errno);
}

bool OutputSink::close(std::string* why) {
    if (closed_) return !failed_;
    closed_ = true;
    flushBuffer();
    if (file_ && !failed_ && compression_ == Compression::Gzip) {
        // An empty gzip stream is still a gzip stream: start it if nothing was written.
        deflateInto("", 0, Z_FINISH);
    }
    if (deflating_) deflateEnd(&zstream_);
    if (file_) {
        // A failed flush or close loses buffered bytes just as a failed write does.
        if (std::fflush(file_) != 0) fail(std::strerror(errno), errno);
        if (ownsFile_ && std::fclose(file_) != 0) fail(std::strerror(errno), errno);
        file_ = nullptr;
    }
    std::string renameFailure;
    if (failed_)
        replacement_.discard();
    else if (!replacement_.commit(&renameFailure))
        fail(renameFailure.c_str(), 0);
    if (failed_ && why) *why = "writing \"" + name_ + "\" failed: " + failure_;
    return !failed_;
}

}  // namespace ri
