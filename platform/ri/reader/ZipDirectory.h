// The central directory of a zip file: what its members are called, where each one's
// local header lies and what sizes and CRC it states. The central directory is the
// zip's own account of what it holds, and it is the one trusted, as unzip and the
// renderer trust it: writers leave bytes between members that it does not list (the
// renderer's Maya plug-in writes stale local headers ahead of each member), and those
// are no member.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/OpenFiles.h"

namespace ri::reader {

struct ZipEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeader = 0;
};

// Where a member's compressed data lies in the file.
struct ZipDataSpan {
    std::uint64_t start = 0;
    std::uint64_t size = 0;
};

class ZipDirectory {
  public:
    // Reads the central directory of the zip open on `descriptor`. A directory that
    // cannot be read holds no entries and says why in failure().
    ZipDirectory(int descriptor, const os::FileIdentity& identity);

    // The file the directory was read from, so that a read that meets the same name
    // again knows whether the directory still describes it.
    const os::FileIdentity& identity() const { return identity_; }
    const std::string& failure() const { return failure_; }

    // The entry a member name stands for (the last one when several carry it, as a zip
    // updated by appending holds its newest copy last), and how many carry it.
    const ZipEntry* find(const std::string& member, std::size_t* carriers) const;

    // Where the entry's data lies, read from its local header. False, with `why` set,
    // when the header is not there or the data reaches past the file, into the next
    // member's local header or into the central directory: members never share bytes,
    // or one small file could stand for any number of large ones.
    bool dataSpan(int descriptor, const ZipEntry& entry, ZipDataSpan* span, std::string* why) const;

  private:
    bool read(int descriptor);
    bool readEntries(const std::string& central);

    os::FileIdentity identity_;
    std::string failure_;
    std::vector<ZipEntry> entries_;
    // Index of the last entry of each name, and how many entries carry it.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> byName_;
    // Every entry's local header offset, sorted: the member after an entry starts at
    // the next one.
    std::vector<std::uint64_t> headerOffsets_;
    std::uint64_t centralStart_ = 0;
};

}  // namespace ri::reader
