/*
 * Splits a name into stem and extension and puts the frame, padded to four digits, between them.
 */
#include "FrameFileName.h"

#include <cstdio>

namespace mirrel_maya {

std::string frameFileName(const std::string& name, long frame) {
    char number[32];
    std::snprintf(number, sizeof number, ".%04ld", frame);
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // The dot must belong to the file name and not start it: "dir.v2/cache" and "dir/.rib" have no
    // extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                              dot > (slash == std::string::npos ? 0 : slash + 1);
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string suffix = number;
    // "cache.0012.rib" at frame 12 has the stem "cache.0012", which already ends in ".0012", so it
    // is returned unchanged.
    if (stem.size() >= suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name;
    return stem + suffix + extension;
}

}  // namespace mirrel_maya
