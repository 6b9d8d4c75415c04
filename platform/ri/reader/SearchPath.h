// The search paths a renderer reads from Option "searchpath": where it looks for the
// archives and procedural libraries that a RIB file names without a full path.
#pragma once

#include <string>
#include <vector>

namespace ri::reader {

// The folders of Option "searchpath" `kind` of the stream being written, in order:
// the option's value split at ':', with "@" standing for `defaults`. Without the
// option, `defaults` alone.
std::vector<std::string> searchFolders(const char* kind, const std::vector<std::string>& defaults);

// The folders joined with ':', for messages.
std::string joinedFolders(const std::vector<std::string>& folders);

}  // namespace ri::reader
