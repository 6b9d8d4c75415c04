/*
 * Turns a pass code into its word by indexing a constant table, whose order must therefore follow
 * the host's pass codes.
 */
#include "HairPassName.h"

namespace corvane {

const char* hairPassName(int pass) {
    static const char* const kNames[] = {"",      "traverseonly", "final",   "shadow", "reflection", "environment",
                                         "depth", "reference",    "archive", "photon"};
    const int count = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    // Codes 0, 10 and -1 all give "", never null.
    return pass > 0 && pass < count ? kNames[pass] : "";
}

}  // namespace corvane
