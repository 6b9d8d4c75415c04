/*
 * Splits an archive name by trying each '!' in turn until one directly follows ".zip": "a!b.ZIP!c"
 * gives "a!b.ZIP" and "c".
 */
#include <strings.h>

#include "ZipArchive.h"

namespace ri::reader {

std::optional<ZipMemberName> zipMemberName(const std::string& name) {
    constexpr std::size_t kSuffix = 4;  // ".zip"
    for (std::size_t at = name.find('!'); at != std::string::npos; at = name.find('!', at + 1)) {
        // The length test keeps the look back inside the name.
        if (at >= kSuffix && ::strncasecmp(name.c_str() + at - kSuffix, ".zip", kSuffix) == 0)
            return ZipMemberName{name.substr(0, at), name.substr(at + 1)};
    }
    return std::nullopt;
}

}  // namespace ri::reader
