/*
 * Looks values up by the handle's name alone; its index, kind and detail play no part.
 */
#include "platform/hairsystem/StrandValues.h"

namespace hairsystem {

// A stored list replaces what out held; for a name without one, out is left unchanged, whereas
// getFloat writes 0.
void StrandValues::getMatrices(const AttributeHandle& handle, std::vector<Matrix4f>* out) {
    const auto found = matrixLists_.find(handle.name);
    if (found != matrixLists_.end()) *out = found->second;
}

void StrandValues::getFloats(const AttributeHandle& handle, std::vector<float>* out) {
    const auto found = floatLists_.find(handle.name);
    if (found != floatLists_.end()) *out = found->second;
}

void StrandValues::getFloat(const AttributeHandle& handle, float* out) {
    const auto found = floats_.find(handle.name);
    *out = found != floats_.end() ? found->second : 0.0f;
}

}  // namespace hairsystem
