// What a reader needs of a file it holds open by a C runtime descriptor: reading at an
// offset, and telling whether the file is still the one it read before. Both differ
// between platforms (PlatformPosix.cpp, PlatformWindows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

// Reads exactly `count` bytes at `offset` of an open descriptor without regard to its
// position, so that several readers may share one descriptor. False on an error or the
// end of the file.
bool readAt(int descriptor, void* destination, std::size_t count, std::uint64_t offset);

// Which file an opening leads to and how it stood when looked at: the same file under
// any name, and a change of its size or of the time it was last written shows.
struct FileIdentity {
    std::uint64_t volume = 0;  // the device or volume that holds the file
    std::uint64_t index = 0;   // the file's number on it (inode, file index)
    std::uint64_t size = 0;
    // The last write, at the finest step the platform keeps (nanoseconds, or Windows'
    // 100-nanosecond ticks): only ever compared.
    std::int64_t modified = 0;

    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index && size == other.size && modified == other.modified;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file open on `descriptor`; false when the system cannot tell.
bool identifyOpenFile(int descriptor, FileIdentity* identity);

}  // namespace os
