#include "ZipArchive.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <utility>

#include "ByteBuffer.h"
#include "ZipDirectory.h"

namespace ri::reader {

namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::size_t kInputChunk = 1 << 16;

// Closes the descriptor unless a member source took it over.
class OwnedDescriptor {
  public:
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OwnedDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

// The bytes of one member, inflated when deflated, read straight from the file at the
// place its local header says, and checked against the size and CRC the central
// directory states. Each member has its own descriptor, so that a member may read
// another member of the same zip while it is being read.
class ZipMemberSource : public ByteSource {
  public:
    ZipMemberSource(int descriptor, std::shared_ptr<const ZipDirectory> directory, const ZipEntry& entry,
                    ZipDataSpan span)
        : descriptor_(descriptor),
          directory_(std::move(directory)),
          entry_(entry),
          next_(span.start),
          left_(span.size),
          input_(entry.method == kDeflated ? kInputChunk : 0) {
        // -15: a raw deflate stream with the largest window, as zip files hold it.
        if (entry_.method == kDeflated && inflateInit2(&stream_, -15) != Z_OK) fail("cannot start decompression");
    }
    ~ZipMemberSource() override {
        if (entry_.method == kDeflated) inflateEnd(&stream_);
    }
    ZipMemberSource(const ZipMemberSource&) = delete;
    ZipMemberSource& operator=(const ZipMemberSource&) = delete;

    std::size_t read(unsigned char* destination, std::size_t capacity) override {
        if (finished_) return 0;
        // One byte more than the zip says is left shows a member that inflates past its
        // size (a bomb that lies about itself) without inflating the rest of it.
        const std::uint64_t stated = entry_.size - std::min(entry_.size, delivered_);
        const std::size_t asked = static_cast<std::size_t>(std::min<std::uint64_t>({capacity, stated + 1, 1u << 30}));
        const std::size_t n = entry_.method == kDeflated ? inflateInto(destination, asked) : copyInto(destination, asked);
        if (finished_) return 0;
        delivered_ += n;
        if (delivered_ > entry_.size) {
            fail("the member inflates past the " + std::to_string(entry_.size) + " bytes its zip states");
            return 0;
        }
        crc_ = crc32(crc_, destination, static_cast<uInt>(n));
        if (n == 0) checkEnd();
        return n;
    }

  private:
    void fail(const std::string& why) {
        failure_ = "corrupt zip data: " + why;
        finished_ = true;
    }

    // The member is over: it must have been whole, and be what its CRC says.
    void checkEnd() {
        finished_ = true;
        if (!failure_.empty()) return;
        if (delivered_ != entry_.size)
            fail("the member holds " + std::to_string(delivered_) + " bytes, its zip states " +
                 std::to_string(entry_.size));
        else if (crc_ != entry_.crc)
            fail("the member's CRC does not match the one its zip states");
    }

    std::size_t copyInto(unsigned char* destination, std::size_t asked) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(asked, left_));
        if (n > 0 && !os::readAt(descriptor_.get(), destination, n, next_)) {
            fail("the file ends inside the member");
            return 0;
        }
        next_ += n;
        left_ -= n;
        return n;
    }

    std::size_t inflateInto(unsigned char* destination, std::size_t asked) {
        for (;;) {
            if (streamEnded_) return 0;
            if (stream_.avail_in == 0 && left_ > 0) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), left_));
                if (!os::readAt(descriptor_.get(), input_.data(), n, next_)) {
                    fail("the file ends inside the member");
                    return 0;
                }
                next_ += n;
                left_ -= n;
                stream_.next_in = input_.data();
                stream_.avail_in = static_cast<uInt>(n);
            }
            stream_.next_out = destination;
            stream_.avail_out = static_cast<uInt>(asked);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            const std::size_t produced = asked - stream_.avail_out;
            if (result == Z_STREAM_END) {
                streamEnded_ = true;
            } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream_.avail_in == 0 && left_ > 0)) {
                fail(result == Z_BUF_ERROR ? "the compressed data ends early"
                                           : std::string(stream_.msg ? stream_.msg : "inflate failed"));
                return 0;
            }
            if (produced > 0) return produced;
        }
    }

    OwnedDescriptor descriptor_;
    // Keeps the entry's directory for as long as the member is read.
    std::shared_ptr<const ZipDirectory> directory_;
    const ZipEntry& entry_;
    std::uint64_t next_;
    std::uint64_t left_;
    ByteBuffer<unsigned char> input_;
    z_stream stream_{};
    bool streamEnded_ = false;
    bool finished_ = false;
    std::uint64_t delivered_ = 0;
    uLong crc_ = crc32(0, Z_NULL, 0);
};

// A member is named by its full path inside the zip; ".." or a leading '/' would name
// something outside it, which a zip never holds and a writer never means.
bool namesInsideZip(const std::string& member) {
    if (member.empty() || member.front() == '/') return false;
    std::size_t start = 0;
    while (start <= member.size()) {
        std::size_t end = member.find('/', start);
        if (end == std::string::npos) end = member.size();
        if (member.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::unique_ptr<ByteSource> ZipArchives::openMember(const std::string& zipFile, const std::string& member,
                                                    std::uint64_t maxBytes, std::string* why, std::string* note) {
    if (!namesInsideZip(member)) {
        *why = "the member name \"" + member + "\" is empty, absolute or holds \"..\": no member of a zip";
        return nullptr;
    }
    std::string refused;
    OwnedDescriptor descriptor(openRegularFile(zipFile, &refused));
    os::FileIdentity identity;
    if (descriptor.get() < 0 || !os::identifyOpenFile(descriptor.get(), &identity)) {
        *why = "no zip file \"" + zipFile + "\" to take the member \"" + member + "\" from: " + refused;
        return nullptr;
    }
    std::shared_ptr<const ZipDirectory>& directory = directories_[zipFile];
    if (!directory || directory->identity() != identity)
        directory = std::make_shared<const ZipDirectory>(descriptor.get(), identity);
    if (!directory->failure().empty()) {
        *why = "not a readable zip file: " + directory->failure();
        return nullptr;
    }
    std::size_t carriers = 0;
    const ZipEntry* entry = directory->find(member, &carriers);
    if (!entry) {
        *why = "the zip has no member \"" + member + "\"";
        return nullptr;
    }
    if (carriers > 1)
        *note = "the zip \"" + zipFile + "\" holds " + std::to_string(carriers) + " entries named \"" + member +
                "\", so the name is ambiguous; the last of them is read";
    if (entry->flags & kEncryptedFlag) {
        *why = "the member \"" + member + "\" is encrypted";
        return nullptr;
    }
    if (entry->method != kStored && entry->method != kDeflated) {
        *why = "the member \"" + member + "\" is compressed with method " + std::to_string(entry->method) +
               "; only stored and deflated members are read";
        return nullptr;
    }
    if (entry->method == kStored && entry->compressedSize != entry->size) {
        *why = "not a readable zip file: the stored member \"" + member + "\" states two different sizes";
        return nullptr;
    }
    if (entry->size > maxBytes) {
        *why = "the member \"" + member + "\" inflates to " + std::to_string(entry->size) + " bytes, more than the " +
               std::to_string(maxBytes) + " bytes of RIB one read may take";
        return nullptr;
    }
    ZipDataSpan span;
    std::string misplaced;
    if (!directory->dataSpan(descriptor.get(), *entry, &span, &misplaced)) {
        *why = "not a readable zip file: " + misplaced;
        return nullptr;
    }
    return std::make_unique<ZipMemberSource>(descriptor.release(), directory, *entry, span);
}

}  // namespace ri::reader
