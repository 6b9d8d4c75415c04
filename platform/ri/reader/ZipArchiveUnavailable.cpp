// The 32-bit build holds the library for the static bridge alone, which reads no zip
// files: a zip member there is an archive it cannot open, said as such.
#include "ZipArchive.h"

namespace ri::reader {

std::unique_ptr<ByteSource> ZipArchives::openMember(const std::string&, const std::string&, std::uint64_t,
                                                    std::string* why, std::string*) {
    *why = "this build of the library reads no zip files";
    return nullptr;
}

}  // namespace ri::reader
