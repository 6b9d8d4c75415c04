// Archives kept as members of zip files, as production tools write geometry:
// "file.zip!member" names the member `member` (its full path inside the zip) of the zip
// file `file.zip`. The zip itself is read with libzip; a member may hold ASCII, binary
// or gzip RIB, which the read that takes it tells apart as for any file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ByteSource.h"

namespace ri::reader {

struct ZipMemberName {
    std::string zipFile;
    std::string member;
};

// The zip file and member an archive name stands for, split at its first ".zip!"
// (any case); nothing when the name is a plain file name.
std::optional<ZipMemberName> zipMemberName(const std::string& name);

// Opens a member of a zip file for reading. Null, with `why` set, when the zip is not a
// regular file, is damaged or inconsistent, has no such member, or the member says it
// inflates to more than `maxBytes`. Inflating past the size the zip states for it ends
// the member with a failure, as damaged gzip data does.
std::unique_ptr<ByteSource> openZipMember(const std::string& zipFile, const std::string& member,
                                          std::uint64_t maxBytes, std::string* why);

}  // namespace ri::reader
