// Zip files written byte by byte, laid out as zip tools lay them out (local header,
// data, central directory, end record), members stored or deflated; and the layouts zip
// libraries will not write: the leftover local headers the renderer's Maya plug-in
// leaves ahead of each member of its geometry caches, and a name that two entries carry.
// Written here rather than by a zip library, so that the same tests build wherever zlib
// does. Tests that use it link zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct ZipMember {
    std::string name;
    std::string bytes;
    bool deflated = false;
};

namespace zip_bytes {

inline void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

constexpr std::uint32_t kStored = 0, kDeflated = 8;

// A member's bytes as a zip holds them deflated: a raw deflate stream, no zlib header.
inline std::string deflatedBytes(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline void putLocalHeader(std::string& out, std::uint32_t version, const std::string& name, std::uint32_t method,
                           std::uint32_t crc, std::uint32_t compressedSize, std::uint32_t size,
                           const std::string& extra) {
    put32(out, 0x04034b50);
    put16(out, version);
    put16(out, 0);  // flags
    put16(out, method);
    put16(out, 0xa11b);  // time
    put16(out, 0x4a9a);  // date
    put32(out, crc);
    put32(out, compressedSize);
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, static_cast<std::uint32_t>(extra.size()));
    out += name;
    out += extra;
}

}  // namespace zip_bytes

// A zip of `members`, in order. With `pluginLeftovers`, the file holds what the plug-in's
// caches hold ahead of each member: a local header of an empty "a.rib" and one under the
// member's own name with zero CRC and sizes, each with a 16-byte extra field of id
// 0xdead that the real local header carries too and its central entry does not.
inline std::string zipFile(const std::vector<ZipMember>& members, bool pluginLeftovers = false) {
    using namespace zip_bytes;
    // The plug-in's local headers say version 4.5, its central entries 2.0.
    const std::uint32_t localVersion = pluginLeftovers ? 45 : 20;
    std::string extra;
    if (pluginLeftovers) {
        put16(extra, 0xdead);
        put16(extra, 16);
        extra.append(16, '\0');
    }
    std::string file;
    std::string central;
    for (const ZipMember& member : members) {
        const auto size = static_cast<std::uint32_t>(member.bytes.size());
        const auto crc = static_cast<std::uint32_t>(
            crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(member.bytes.data()), size));
        const std::uint32_t method = member.deflated ? kDeflated : kStored;
        const std::string data = member.deflated ? deflatedBytes(member.bytes) : member.bytes;
        const auto compressedSize = static_cast<std::uint32_t>(data.size());
        if (pluginLeftovers) {
            putLocalHeader(file, localVersion, "a.rib", kStored, 0, 0, 0, extra);
            putLocalHeader(file, localVersion, member.name, method, 0, 0, 0, extra);
        }
        const auto offset = static_cast<std::uint32_t>(file.size());
        putLocalHeader(file, localVersion, member.name, method, crc, compressedSize, size, extra);
        file += data;
        put32(central, 0x02014b50);
        put16(central, 45);  // made by
        put16(central, 20);  // needed
        put16(central, 0);
        put16(central, method);
        put16(central, 0xa11b);
        put16(central, 0x4a9a);
        put32(central, crc);
        put32(central, compressedSize);
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(member.name.size()));
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += member.name;
    }
    const auto centralStart = static_cast<std::uint32_t>(file.size());
    file += central;
    put32(file, 0x06054b50);
    put16(file, 0);
    put16(file, 0);
    put16(file, static_cast<std::uint32_t>(members.size()));
    put16(file, static_cast<std::uint32_t>(members.size()));
    put32(file, static_cast<std::uint32_t>(central.size()));
    put32(file, centralStart);
    put16(file, 0);
    return file;
}

}  // namespace test_support
