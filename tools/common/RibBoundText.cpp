/*
 * Formats the six floats through std::to_chars, whose output does not depend on the locale.
 */
#include "RibBoundText.h"

#include <charconv>

namespace rib_bound_text {

std::string ribBoundText(const float bound[6]) {
    std::string text = "[";
    for (int i = 0; i < 6; ++i) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, bound[i]).ptr;
        if (i > 0) text += ' ';
        // to_chars writes no terminating null, so the pointer it returned bounds the copy.
        text.append(digits, end);
    }
    return text + "]";
}

}  // namespace rib_bound_text
