/*
 * Reads a whole PE file into memory and walks from the DOS header through the PE and optional
 * headers to the export table, collecting the names listed there. Reads go through a
 * bounds-checked wrapper that yields 0 outside the file, so damaged offsets end in a failed check
 * or an empty result. Addresses inside the image are translated to file offsets through the
 * section table before they are followed. A file without exports gives an empty list and no error.
 */
#include "PeImage.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

class Bytes {
  public:
    explicit Bytes(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    // Subtracting only after `at` is known to fit keeps huge offsets from wrapping: with 12 bytes,
    // at 10 and count 4 compares 4 with 2 and fails.
    bool has(std::uint64_t at, std::uint64_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    std::uint32_t u16(std::uint64_t at) const { return has(at, 2) ? bytes_[at] | bytes_[at + 1] << 8 : 0; }
    std::uint32_t u32(std::uint64_t at) const {
        return has(at, 4) ? std::uint32_t(bytes_[at]) | std::uint32_t(bytes_[at + 1]) << 8 |
                                std::uint32_t(bytes_[at + 2]) << 16 | std::uint32_t(bytes_[at + 3]) << 24
                          : 0;
    }
    // The NUL-terminated text at `at`, or nothing when it runs off the end.
    bool text(std::uint64_t at, std::string& out) const {
        if (!has(at, 1)) return false;
        const auto* begin = bytes_.data() + at;
        const void* end = std::memchr(begin, 0, bytes_.size() - at);
        if (end == nullptr) return false;
        out.assign(reinterpret_cast<const char*>(begin), static_cast<const unsigned char*>(end) - begin);
        return true;
    }
    std::size_t size() const { return bytes_.size(); }

  private:
    std::vector<unsigned char> bytes_;
};

}  // namespace

PeImage readPeImage(const std::string& path) {
    PeImage image;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        image.error = "cannot open it";
        return image;
    }
    const Bytes file(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    // Drops names already collected, so a result with an error never carries a partial list.
    const auto fail = [&](const char* why) {
        image.exports.clear();
        image.error = why;
        return image;
    };
    if (file.u16(0) != 0x5A4D) return fail("not a PE file: no MZ header");
    const std::uint64_t pe = file.u32(0x3C);
    if (file.u32(pe) != 0x00004550) return fail("not a PE file: no PE signature");
    // The section count sits 2 bytes into the COFF header that follows the 4-byte signature; that
    // header is 20 bytes long, so the optional header starts at 24.
    const std::uint32_t sections = file.u16(pe + 6);
    const std::uint64_t optional = pe + 24;
    const std::uint64_t sectionTable = optional + file.u16(pe + 20);
    const std::uint32_t magic = file.u16(optional);
    if (magic != 0x10B && magic != 0x20B) return fail("unknown optional header");
    const std::uint64_t directories = optional + (magic == 0x20B ? 112 : 96);
    const std::uint32_t directoryCount = file.u32(optional + (magic == 0x20B ? 108 : 92));
    if (directoryCount == 0) return image;  // no export table: nothing offered
    const std::uint32_t exportRva = file.u32(directories);
    if (exportRva == 0) return image;

    // Where an address of the loaded image lies in the file.
    const auto offsetOf = [&](std::uint32_t rva, std::uint64_t& offset) {
        for (std::uint32_t s = 0; s < sections; ++s) {
            const std::uint64_t header = sectionTable + 40ull * s;
            if (!file.has(header, 40)) return false;
            const std::uint32_t address = file.u32(header + 12);
            // Either the size in memory or the size in the file may be the larger, so an address
            // within either one belongs to the section.
            const std::uint32_t span = std::max(file.u32(header + 8), file.u32(header + 16));
            if (rva >= address && rva - address < span) {
                // For a section loaded at 0x2000 with its data at 0x600, address 0x2010 gives
                // offset 0x610.
                offset = std::uint64_t(file.u32(header + 20)) + (rva - address);
                return true;
            }
        }
        return false;
    };
    std::uint64_t table = 0, names = 0;
    if (!offsetOf(exportRva, table) || !file.has(table, 40)) return fail("the export table lies outside the file");
    const std::uint32_t count = file.u32(table + 24);
    // A table may export by ordinal only, with no names; the array is then not looked up. The
    // 64-bit product keeps a large count from overflowing.
    if (count > 0 && (!offsetOf(file.u32(table + 32), names) || !file.has(names, 4ull * count)))
        return fail("the export names lie outside the file");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t at = 0;
        std::string name;
        if (!offsetOf(file.u32(names + 4ull * i), at) || !file.text(at, name)) return fail("an export name lies outside the file");
        image.exports.push_back(name);
    }
    return image;
}
