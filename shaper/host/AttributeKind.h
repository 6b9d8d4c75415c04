// Kind numbers of declared parameters and geometry attributes, as the shaper passes them.
#pragma once

#include <cstdint>

namespace AttributeKind {
constexpr int32_t kFloat = 3;
constexpr int32_t kFloatList = 9;
constexpr int32_t kMatrixList = 11;
// Three floats per element of the geometry ("P", "N").
constexpr int32_t kGeometryVector = 4;
}  // namespace AttributeKind
