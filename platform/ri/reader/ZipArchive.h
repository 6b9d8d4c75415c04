// Archives kept as members of zip files, as production tools write geometry:
// "file.zip!member" names the member `member` (its full path inside the zip) of the zip
// file `file.zip`. A member is stored or deflated and may hold ASCII, binary or gzip RIB,
// which the read that takes it tells apart as for any file.
#pragma once

#include <cstdint>
#include <map>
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

class ZipDirectory;

// The zip files one read takes members from. A plug-in frame reads hundreds of members
// of one cache, and a member may read its own zip again: each zip's central directory is
// read once in the read and shared by every member taken from it, for as long as the
// file stays the same.
class ZipArchives {
  public:
    // Opens a member of a zip file for reading. Null, with `why` set, when the zip is not
    // a regular file or is damaged, has no such member, the member's data is not where
    // its zip says or shares bytes with another member, or the member says it inflates
    // to more than `maxBytes`. Inflating past the size the zip states for it, or to bytes
    // whose CRC differs from the stated one, ends the member with a failure, as damaged
    // gzip data does. `note` is set to what is worth saying and is no problem: a name
    // that several entries of the zip carry.
    std::unique_ptr<ByteSource> openMember(const std::string& zipFile, const std::string& member,
                                           std::uint64_t maxBytes, std::string* why, std::string* note);

  private:
    std::map<std::string, std::shared_ptr<const ZipDirectory>> directories_;
};

}  // namespace ri::reader
