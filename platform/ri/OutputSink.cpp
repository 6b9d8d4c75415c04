#include "OutputSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os/Platform.h"

namespace ri {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
constexpr std::uint64_t kWriteOutStep = 16 << 20;  // bytes between requests to write out
}

std::unique_ptr<OutputSink> OutputSink::open(const char* name, std::string* why) {
    if (!name || std::strcmp(name, "-") == 0) {
        os::useBinaryMode(fileno(stdout));
        return std::unique_ptr<OutputSink>(new OutputSink(stdout, false, "standard output"));
    }
    std::unique_ptr<OutputSink> sink(new OutputSink(nullptr, true, name));
    if (!sink->replacement_.begin(name, why)) return nullptr;
    sink->file_ = sink->replacement_.openForWriting();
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
    dropDeferred();
    if (closed_) return;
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
    if (n == 0) return;
    const char* bytes = static_cast<const char*>(data);
    if (n >= buffer_.size()) {
        flushBuffer();
        deliver(bytes, n);
        return;
    }
    std::memcpy(reserve(n), bytes, n);
    pos_ += n;
}

void OutputSink::defer(DeferredText& text, ThreadPool& pool) {
    text.pool_ = &pool;
    pool.submit(text);
    holes_.push_back({static_cast<std::size_t>(pos_ - buffer_.data()), &text});
}

void OutputSink::replayDeferred(std::size_t count) {
    count = std::min(count, holes_.size());
    if (count == 0) return;
    // What follows the first hole is taken out and written again behind the texts, as
    // if each had been written in its place: the file gets the bytes of a writer that
    // never deferred.
    const std::vector<Hole> holes = std::move(holes_);
    holes_.clear();
    const std::size_t from = holes.front().at;
    const std::vector<char> rest(buffer_.data() + from, pos_);
    pos_ = buffer_.data() + from;
    std::size_t written = from;  // offset in the old buffer up to which `rest` is written
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const Hole& hole = holes[i];
        write(rest.data() + (written - from), hole.at - written);
        written = hole.at;
        DeferredText& text = *hole.text;
        if (i < count) {
            text.pool_->wait(text);
            text.pool_ = nullptr;
            write(text.text_, text.length_);
        } else {
            // Writing may have delivered the buffer (with the holes before), so the
            // place is taken again.
            holes_.push_back({static_cast<std::size_t>(pos_ - buffer_.data()), &text});
        }
    }
    write(rest.data() + (written - from), rest.size() - (written - from));
}

void OutputSink::dropDeferred() {
    for (const Hole& hole : holes_) {
        hole.text->pool_->wait(*hole.text);
        hole.text->pool_ = nullptr;
    }
    holes_.clear();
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
    replayDeferred(holes_.size());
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
        fail(std::strerror(errno), errno);
        return;
    }
    fileBytes_ += n;
    // Renaming onto an existing file makes the file system write the whole new file out
    // first (so that a crash cannot leave it empty), and the rename waits for that;
    // started as the bytes come, the writing overlaps the formatting of the rest.
    if (replacement_.replacesExistingFile() && fileBytes_ - writtenOut_ >= kWriteOutStep) {
        os::startWriteOut(file_, writtenOut_, fileBytes_);
        writtenOut_ = fileBytes_;
    }
}

bool OutputSink::close(std::string* why) {
    if (closed_) return !failed_;
    closed_ = true;
    flushBuffer();
    if (file_ && !failed_ && compression_ == Compression::Gzip) {
        std::string gzipFailure;
        if (!gzip().finish(&gzipFailure)) fail(gzipFailure.c_str(), 0);
    }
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
