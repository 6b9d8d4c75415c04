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
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        if (why) *why = std::string("cannot open \"") + name + "\" for writing: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<OutputSink>(new OutputSink(file, true, name));
}

std::unique_ptr<OutputSink> OutputSink::discarding() {
    return std::unique_ptr<OutputSink>(new OutputSink(nullptr, false, "nowhere"));
}

OutputSink::OutputSink(std::FILE* file, bool ownsFile, std::string name)
    : file_(file), ownsFile_(ownsFile), name_(std::move(name)), buffer_(kBufferSize) {
    pos_ = buffer_.data();
    end_ = buffer_.data() + buffer_.size();
}

OutputSink::~OutputSink() { close(nullptr); }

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

void OutputSink::setParallelism(const Parallelism& parallelism) {
    parallelism_ = parallelism;
    if (gzip_) gzip_->setParallelism(parallelism);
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
        gzip().write(data, n);
    else
        writeFile(data, n);
}

GzipBlockWriter& OutputSink::gzip() {
    if (!gzip_) {
        gzip_ = std::make_unique<GzipBlockWriter>([this](const char* data, std::size_t n) { writeFile(data, n); });
        gzip_->setParallelism(parallelism_);
    }
    return *gzip_;
}

void OutputSink::writeFile(const char* data, std::size_t n) {
    if (failed_ || n == 0) return;
    if (std::fwrite(data, 1, n, file_) != n) {
        failed_ = true;
        failure_ = std::strerror(errno);
    }
}

bool OutputSink::close(std::string* why) {
    if (closed_) return !failed_;
    closed_ = true;
    flushBuffer();
    if (file_ && !failed_ && compression_ == Compression::Gzip) {
        std::string gzipFailure;
        if (!gzip().finish(&gzipFailure) && !failed_) {
            failed_ = true;
            failure_ = gzipFailure;
        }
    }
    if (file_) {
        if (std::fflush(file_) != 0 && !failed_) {
            failed_ = true;
            failure_ = std::strerror(errno);
        }
        if (ownsFile_ && std::fclose(file_) != 0 && !failed_) {
            failed_ = true;
            failure_ = std::strerror(errno);
        }
        file_ = nullptr;
    }
    if (failed_ && why) *why = "writing \"" + name_ + "\" failed: " + failure_;
    return !failed_;
}

}  // namespace ri
