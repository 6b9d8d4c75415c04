/*
 * Cleans a name by replacing characters in place, keeping its length.
 */
#include "FileNameCleaning.h"

#include <cstring>

namespace ribgen {

std::string sanitizeFileName(std::string name) {
    static const char kForbidden[] = "|?*\":<>";
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':' && i == 1) continue;
        // strchr would also match the terminator, so null characters are excluded first.
        if (c != '\0' && std::strchr(kForbidden, c) != nullptr) name[i] = '#';
    }
    return name;
}

}  // namespace ribgen
