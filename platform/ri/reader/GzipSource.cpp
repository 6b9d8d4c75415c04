/*
 * Lets a caller read a byte stream without knowing whether it is gzip. The first read looks at the
 * two leading bytes and settles the mode; from then on bytes are either passed through or
 * inflated. Input waits in input_, and next_in and avail_in of stream_ mark what is still unread
 * in both modes. At the end of the data read returns 0, and failure_ tells an error from a normal
 * end.
 */
#include <zlib.h>

#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "ByteSource.h"

namespace ri::reader {

namespace {

constexpr unsigned char kGzipMagic0 = 0x1f;
constexpr unsigned char kGzipMagic1 = 0x8b;

class MaybeGzipSource : public ByteSource {
  public:
    explicit MaybeGzipSource(std::unique_ptr<ByteSource> inner) : inner_(std::move(inner)), input_(1 << 16) {}
    ~MaybeGzipSource() override {
        // finish() has already released the inflate state once the mode is Finished, so releasing
        // it here as well would do it twice.
        if (mode_ == Mode::Gzip) inflateEnd(&stream_);
    }
    MaybeGzipSource(const MaybeGzipSource&) = delete;
    MaybeGzipSource& operator=(const MaybeGzipSource&) = delete;

    std::size_t read(unsigned char* destination, std::size_t capacity) override {
        if (mode_ == Mode::Undecided) decide();
        if (mode_ == Mode::Plain) return readPlain(destination, capacity);
        if (mode_ == Mode::Gzip) return readInflated(destination, capacity);
        return 0;
    }

  private:
    enum class Mode { Undecided, Plain, Gzip, Finished };

    // Call this only when avail_in is 0, since it overwrites input_ from the start.
    bool refill() {
        if (innerEnded_) return false;
        const std::size_t n = inner_->read(input_.data(), input_.size());
        if (n == 0) {
            innerEnded_ = true;
            if (!inner_->failure().empty()) failure_ = inner_->failure();
            return false;
        }
        stream_.next_in = input_.data();
        stream_.avail_in = static_cast<uInt>(n);
        return true;
    }

    void decide() {
        // The magic needs two bytes; a source may hand them over one at a time.
        std::size_t have = 0;
        while (have < 2 && !innerEnded_) {
            const std::size_t n = inner_->read(input_.data() + have, input_.size() - have);
            if (n == 0) {
                innerEnded_ = true;
                if (!inner_->failure().empty()) failure_ = inner_->failure();
            }
            have += n;
        }
        stream_.next_in = input_.data();
        stream_.avail_in = static_cast<uInt>(have);
        if (have >= 2 && input_[0] == kGzipMagic0 && input_[1] == kGzipMagic1) {
            // 15 + 16: a gzip wrapper around a deflate stream with the largest window.
            if (inflateInit2(&stream_, 15 + 16) != Z_OK) {
                failure_ = "cannot start gzip decompression";
                mode_ = Mode::Finished;
                return;
            }
            mode_ = Mode::Gzip;
        } else {
            mode_ = Mode::Plain;
        }
    }

    std::size_t readPlain(unsigned char* destination, std::size_t capacity) {
        // Bytes read for the magic test go out first: with 65536 waiting and a capacity of 4096,
        // sixteen calls drain them before the inner source writes straight to the destination.
        if (stream_.avail_in > 0) {
            const std::size_t n = std::min<std::size_t>(capacity, stream_.avail_in);
            std::memcpy(destination, stream_.next_in, n);
            stream_.next_in += n;
            stream_.avail_in -= static_cast<uInt>(n);
            return n;
        }
        if (innerEnded_) return 0;
        const std::size_t n = inner_->read(destination, capacity);
        if (n == 0) {
            innerEnded_ = true;
            if (!inner_->failure().empty()) failure_ = inner_->failure();
        }
        return n;
    }

    std::size_t readInflated(unsigned char* destination, std::size_t capacity) {
        // avail_out is a uInt, so a huge capacity is cut to 1 GiB rather than wrapping in the
        // cast; the caller just gets a shorter read.
        const uInt room = static_cast<uInt>(std::min<std::size_t>(capacity, 1u << 30));
        for (;;) {
            if (stream_.avail_in == 0 && !refill()) {
                // Running out of input is a normal end only right after a finished member. Inside
                // one it means truncation, unless the inner source already gave its own reason.
                if (!memberDone_ && failure_.empty()) failure_ = "gzip data ends early";
                finish();
                return 0;
            }
            if (memberDone_) {
                // More bytes after a finished member: the next member of the same file.
                inflateReset(&stream_);
                memberDone_ = false;
            }
            stream_.next_out = destination;
            stream_.avail_out = room;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            const std::size_t produced = room - stream_.avail_out;
            if (result == Z_STREAM_END) {
                memberDone_ = true;
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                failure_ = std::string("corrupt gzip data: ") + (stream_.msg ? stream_.msg : "inflate failed");
                finish();
                // Bytes inflated before the damage are still handed over; the next call returns 0.
                return produced;
            }
            // A gzip header can use up input without giving output, so the loop goes on: returning
            // 0 here would look like the end.
            if (produced > 0) return produced;
        }
    }

    void finish() {
        inflateEnd(&stream_);
        mode_ = Mode::Finished;
    }

    std::unique_ptr<ByteSource> inner_;
    ByteBuffer<unsigned char> input_;
    z_stream stream_{};
    Mode mode_ = Mode::Undecided;
    bool innerEnded_ = false;
    bool memberDone_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> decompressIfGzip(std::unique_ptr<ByteSource> inner) {
    return std::make_unique<MaybeGzipSource>(std::move(inner));
}

}  // namespace ri::reader
