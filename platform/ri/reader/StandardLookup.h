// The standard filters and bases by their RIB names: the inverse of the names the
// writer gives them, found through those same names.
#pragma once

#include <string_view>

#include "ritypes.h"

namespace ri::reader {

// Null when the name is not that of a standard filter or basis.
RtFilterFunc filterNamed(std::string_view name);
RtFloat (*basisNamed(std::string_view name))[4];

}  // namespace ri::reader
