// Grows a groom from its options; the same options give the same hair, bit for bit.
#pragma once

#include "GroomOptions.h"
#include "HairData.h"

namespace hairgen {

hair::HairData growGroom(const GroomOptions& options);

}  // namespace hairgen
