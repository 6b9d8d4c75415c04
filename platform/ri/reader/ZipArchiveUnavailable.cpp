// The builds without libzip (the 32-bit one, which holds the library for the static
// bridge alone, and the Windows one): a zip member there is an archive it cannot open,
// said as such.
#include "ZipArchive.h"

namespace ri::reader {

std::unique_ptr<ByteSource> openZipMember(const std::string&, const std::string&, std::uint64_t, std::string* why) {
    *why = "this build of the library reads no zip files";
    return nullptr;
}

}  // namespace ri::reader
