// Archives defined inline with ArchiveBegin "name" ... ArchiveEnd, kept while a read
// expands procedurals so that a later ReadArchive "name" reads them, as a renderer does.
// Each request of the definition is kept as one line of ASCII RIB; the definition is
// still written to the output as read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Argument.h"

namespace ri::reader {

class InlineArchives {
  public:
    // Every request a read replays passes here before it is replayed, with the depth of
    // the read it stands in and whether it stands in a taken branch. A definition holds
    // the requests of the read that opens it as they stand, not what they expand to:
    // its ReadArchive is read again each time the definition is.
    void observe(const std::string& request, const std::vector<Argument>& arguments, std::size_t count, int depth,
                 bool taken);
    // The RIB of the archive defined as `name`, or null. Shared, so that a definition
    // made again while the old one is being read leaves that read its text.
    std::shared_ptr<const std::string> find(const std::string& name) const;

  private:
    std::map<std::string, std::shared_ptr<const std::string>> defined_;
    // The definition being recorded, and how many ArchiveBegin are open inside it.
    std::string name_;
    std::string text_;
    int depth_ = 0;
    int readDepth_ = 0;
    // All definitions together, against the read's limit on the text it may hold.
    std::uint64_t bytes_ = 0;
    bool full_ = false;
};

}  // namespace ri::reader
