// Search paths as a renderer keeps and reads them (Option "searchpath"): folders
// separated by ':' (on Windows also ';', drives and shares kept whole:
// os::searchPathEntries), where "&" stands for the path set before and "@" for the
// renderer's default folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ri {

// The path to keep for a newly set `path`: each "&" replaced by `previous`, the path it
// replaces ("@" until one is set). Nothing when it would be longer, or hold more
// folders, than a search path may (ReadLimits): "&:&" set over and over doubles it.
std::optional<std::string> withPreviousPath(const std::string& path, const std::string& previous);

// The folders of Option "searchpath" `kind` of the stream being written, in order,
// with "@" standing for `defaults` and its variables substituted (${NAME}, when the
// stream turned substitution on); without the option, `defaults` alone. Folders past
// the most a search path may hold are reported to the read and left out.
std::vector<std::string> searchFolders(const char* kind, const std::vector<std::string>& defaults);

// The folders joined with the platform's separator, for messages.
std::string joinedFolders(const std::vector<std::string>& folders);

}  // namespace ri
