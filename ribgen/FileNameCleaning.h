// Node arguments may name output files with characters that Windows file names
// cannot hold; both generators clean them the same way.
#pragma once

#include <string>

namespace ribgen {

// Replaces each of | ? * " : < > by '#', except a colon as the second character,
// which is a drive letter's. Everything else, blanks and slashes included, stays.
std::string sanitizeFileName(std::string name);

}  // namespace ribgen
