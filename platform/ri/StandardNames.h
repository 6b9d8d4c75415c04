// The RIB names of the standard pixel filters and bases, which a stream writes in
// place of the functions and matrices themselves.
#pragma once

#include "ritypes.h"

namespace ri {

// Null for a function that is not one of the seven standard filters.
const char* filterName(RtFilterFunc filter);

// Null for a matrix that is not one of the five standard bases.
const char* basisName(const RtBasis basis);

}  // namespace ri
