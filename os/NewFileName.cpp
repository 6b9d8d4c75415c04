/*
 * Shortens the target's name byte by byte until the whole name, as the platform counts it, fits;
 * the suffix stays whole.
 */
#include "os/NewFileName.h"

namespace os {

std::string newFileName(const std::string& base, unsigned long process, unsigned serial, std::size_t longest,
                        NameUnits unitsOf) {
    const std::string suffix = "." + std::to_string(process) + "-" + std::to_string(serial) + ".tmp";
    std::string kept = base;
    while (!kept.empty() && unitsOf("." + kept + suffix) > longest) kept.pop_back();
    return "." + kept + suffix;
}

}  // namespace os
