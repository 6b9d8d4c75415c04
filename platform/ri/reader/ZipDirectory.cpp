/*
 * Works from the back of a zip file to its front: the constructor runs read(), which finds the end
 * record, lets a zip64 record replace its values, and loads the central directory whole for
 * readEntries() to parse. Parsing fills the entry list, the name index and the header offsets
 * together; a failure on the way empties all three and leaves its reason in failure_. From then on
 * find() answers from memory, while dataSpan() goes back to the file for one local header and
 * bounds the member's data by the sorted offsets. It needs an entry that came from this same
 * directory.
 */
#include "ZipDirectory.h"

#include <algorithm>

namespace ri::reader {

namespace {

// Record signatures and sizes, as the zip format fixes them.
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralEntrySignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralEntrySize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kMaxCommentSize = 0xffff;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// A 32-bit field of all ones says the value is in the zip64 extra field.
constexpr std::uint32_t kInZip64 = 0xffffffff;

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Built byte by byte, so neither host byte order nor alignment matters: 50 4b 03 04 gives
// 0x04034b50. The casts keep the top byte from being shifted into the sign of an int.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint64_t le64(const unsigned char* p) { return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32; }

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Takes the 64-bit values a zip64 extra field holds for the fields that said so, in
// the order the format fixes; false when the field is missing or too short.
bool takeZip64Values(const unsigned char* extra, std::size_t length, ZipEntry& entry, bool sizeThere,
                     bool compressedThere, bool offsetThere) {
    // The extra field is a run of blocks, each a 2-byte id, a 2-byte length and its data; fewer
    // than four bytes left hold no further block.
    while (length >= 4) {
        const std::uint16_t id = le16(extra);
        // A block that claims more than is left is cut to what is there, so the step to the next
        // block cannot wrap length below zero.
        const std::size_t size = std::min<std::size_t>(le16(extra + 2), length - 4);
        const unsigned char* value = extra + 4;
        if (id == kZip64ExtraId) {
            std::size_t at = 0;
            for (auto [there, field] : {std::pair{sizeThere, &entry.size}, std::pair{compressedThere, &entry.compressedSize},
                                         std::pair{offsetThere, &entry.localHeader}}) {
                if (!there) continue;
                // Values are packed without gaps for fields that did not ask: when only size and
                // offset are wanted, the offset is read at 8, not 16.
                if (at + 8 > size) return false;
                *field = le64(value + at);
                at += 8;
            }
            return true;
        }
        extra += 4 + size;
        length -= 4 + size;
    }
    // Having no zip64 block is an error only when some field pointed to one.
    return !sizeThere && !compressedThere && !offsetThere;
}

}  // namespace

ZipDirectory::ZipDirectory(int descriptor, const os::FileIdentity& identity) : identity_(identity) {
    if (!read(descriptor)) {
        entries_.clear();
        byName_.clear();
        headerOffsets_.clear();
    }
}

bool ZipDirectory::read(int descriptor) {
    const std::uint64_t fileSize = static_cast<std::uint64_t>(identity_.size);
    // The end record closes the file, after a comment of at most 64 KiB.
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndSize + kMaxCommentSize));
    std::string tail(tailSize, '\0');
    // The size test comes first, so tailSize - kEndSize below cannot wrap for a tiny or empty
    // file.
    if (tailSize < kEndSize || !os::readAt(descriptor, tail.data(), tailSize, fileSize - tailSize)) {
        failure_ = "not a zip archive (too short for its end record)";
        return false;
    }
    // The last end record whose comment fits in the file: a comment may itself hold
    // the signature.
    std::size_t at = tailSize - kEndSize + 1;
    const unsigned char* end = nullptr;
    // The start is one past the last candidate because the test decrements before the body runs: a
    // 100-byte tail starts at 79 and tries 78 down to 0. Without a match the index has wrapped,
    // and the null check on end returns before it is used.
    while (at-- > 0) {
        const unsigned char* p = bytes(tail) + at;
        if (le32(p) == kEndSignature && at + kEndSize + le16(p + 20) <= tailSize) {
            end = p;
            break;
        }
    }
    if (!end) {
        failure_ = "not a zip archive (no end of central directory record)";
        return false;
    }
    const std::uint64_t endOffset = fileSize - tailSize + at;
    if (le16(end + 4) != 0 || le16(end + 6) != 0) {
        failure_ = "the zip spans several disks";
        return false;
    }
    std::uint64_t centralSize = le32(end + 12);
    std::uint64_t centralStart = le32(end + 16);
    std::uint64_t centralEnd = endOffset;
    // A zip64 end record, found through its locator just before the end record, holds
    // the values that did not fit.
    if (endOffset >= kZip64LocatorSize) {
        unsigned char locator[kZip64LocatorSize];
        // No locator here is no error: the zip is a plain one and the 32-bit values above stand.
        if (os::readAt(descriptor, locator, sizeof locator, endOffset - kZip64LocatorSize) &&
            le32(locator) == kZip64LocatorSignature) {
            const std::uint64_t recordOffset = le64(locator + 8);
            unsigned char record[kZip64EndSize];
            // The record must end at or before the locator, and the first test keeps the
            // subtraction in the second from wrapping. With the end record at 1000 the locator is
            // at 980, so the record may start at 924 at the latest.
            if (endOffset - kZip64LocatorSize < kZip64EndSize ||
                recordOffset > endOffset - kZip64LocatorSize - kZip64EndSize ||
                !os::readAt(descriptor, record, sizeof record, recordOffset) || le32(record) != kZip64EndSignature) {
                failure_ = "its zip64 end record is missing or damaged";
                return false;
            }
            if (le32(record + 16) != 0 || le32(record + 20) != 0) {
                failure_ = "the zip spans several disks";
                return false;
            }
            centralSize = le64(record + 40);
            centralStart = le64(record + 48);
            centralEnd = recordOffset;
        }
    }
    // Compared by subtraction, since the sum of two 64-bit values from the file could overflow: a
    // start of 100 and an end of 500 allow at most 400 bytes.
    if (centralStart > centralEnd || centralSize > centralEnd - centralStart) {
        failure_ = "its central directory lies outside the file";
        return false;
    }
    // Bounded by the file's own size, checked just above.
    std::string central(static_cast<std::size_t>(centralSize), '\0');
    if (!os::readAt(descriptor, central.data(), central.size(), centralStart)) {
        failure_ = "its central directory cannot be read";
        return false;
    }
    // Kept for dataSpan(), where no member's data may reach past it.
    centralStart_ = centralStart;
    return readEntries(central);
}

bool ZipDirectory::readEntries(const std::string& central) {
    // As many entries as the directory's bytes hold: writers that know no zip64 let the
    // 16-bit count of entries wrap past 65,535, and unzip reads them all the same.
    for (std::size_t at = 0; at < central.size();) {
        const unsigned char* p = bytes(central) + at;
        if (central.size() - at < kCentralEntrySize || le32(p) != kCentralEntrySignature) {
            failure_ = "its central directory holds something other than entries";
            return false;
        }
        const std::size_t nameLength = le16(p + 28);
        const std::size_t extraLength = le16(p + 30);
        const std::size_t commentLength = le16(p + 32);
        // The fixed part was checked to fit above, so this subtraction cannot wrap; the three
        // variable lengths follow it in the order name, extra, comment.
        if (central.size() - at - kCentralEntrySize < nameLength + extraLength + commentLength) {
            failure_ = "its central directory ends inside an entry";
            return false;
        }
        ZipEntry entry;
        entry.flags = le16(p + 8);
        entry.method = le16(p + 10);
        entry.crc = le32(p + 16);
        entry.compressedSize = le32(p + 20);
        entry.size = le32(p + 24);
        entry.localHeader = le32(p + 42);
        entry.name.assign(reinterpret_cast<const char*>(p + kCentralEntrySize), nameLength);
        // The three tests are evaluated before the call overwrites the fields they look at.
        if (!takeZip64Values(p + kCentralEntrySize + nameLength, extraLength, entry, entry.size == kInZip64,
                             entry.compressedSize == kInZip64, entry.localHeader == kInZip64)) {
            failure_ = "the entry \"" + entry.name + "\" lacks the zip64 sizes it announces";
            return false;
        }
        at += kCentralEntrySize + nameLength + extraLength + commentLength;
        // A new name starts at zero for both numbers. The index is taken before the push_back and
        // overwritten by each later namesake, so a name at entries 0 and 2 ends as index 2, count
        // 2.
        auto& named = byName_[entry.name];
        named.first = entries_.size();
        ++named.second;
        headerOffsets_.push_back(entry.localHeader);
        entries_.push_back(std::move(entry));
    }
    std::sort(headerOffsets_.begin(), headerOffsets_.end());
    return true;
}

// The pointer leads into entries_, so it is good only while this directory lives.
const ZipEntry* ZipDirectory::find(const std::string& member, std::size_t* carriers) const {
    const auto named = byName_.find(member);
    *carriers = named == byName_.end() ? 0 : named->second.second;
    return named == byName_.end() ? nullptr : &entries_[named->second.first];
}

bool ZipDirectory::dataSpan(int descriptor, const ZipEntry& entry, ZipDataSpan* span, std::string* why) const {
    const auto self = std::lower_bound(headerOffsets_.begin(), headerOffsets_.end(), entry.localHeader);
    // Sorting puts equal offsets side by side and lower_bound lands on the first of them, so one
    // look at the neighbour is enough: with 0, 500, 500 both members at 500 are refused.
    if (self + 1 != headerOffsets_.end() && self[1] == entry.localHeader) {
        *why = "the member \"" + entry.name + "\" shares its local header with another member";
        return false;
    }
    // The smaller of the two counts, as the next entry may itself state an offset beyond the
    // central directory.
    const std::uint64_t limit = self + 1 != headerOffsets_.end() ? std::min(self[1], centralStart_) : centralStart_;
    unsigned char header[kLocalHeaderSize];
    if (entry.localHeader > limit || limit - entry.localHeader < kLocalHeaderSize ||
        !os::readAt(descriptor, header, sizeof header, entry.localHeader) || le32(header) != kLocalHeaderSignature) {
        *why = "no local header where the central directory puts \"" + entry.name + "\"";
        return false;
    }
    // The name and extra lengths come from the local header, whose extra field may differ in
    // length from the central one. A header at 100 with a 9-byte name and no extra puts the data
    // at 139.
    span->start = entry.localHeader + kLocalHeaderSize + le16(header + 26) + le16(header + 28);
    span->size = entry.compressedSize;
    // Data may end exactly at the limit; testing the start first keeps the subtraction from
    // wrapping.
    if (span->start > limit || span->size > limit - span->start) {
        *why = "the data of \"" + entry.name + "\" runs past " +
               (limit == centralStart_ ? "the members into the central directory" : "the start of the next member");
        return false;
    }
    return true;
}

}  // namespace ri::reader
