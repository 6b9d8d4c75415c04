/*
 * Splits a variadic token and value list into two arrays matched by index.
 */
#include "ParameterList.h"

namespace ribgen {

ParameterList::ParameterList(va_list pairs) {
    for (RtToken token = va_arg(pairs, RtToken); token != nullptr; token = va_arg(pairs, RtToken)) {
        tokens_.push_back(token);
        values_.push_back(va_arg(pairs, RtPointer));
    }
}

}  // namespace ribgen
