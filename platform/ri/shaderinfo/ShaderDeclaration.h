// What a shader declares about itself: its kind, its name and its parameters with
// their defaults, read from the shader's declaration in shading-language source.
#pragma once

#include <string>
#include <vector>

#include "slo.h"

namespace slo {

struct ShaderParameter {
    std::string name;
    SloType type = SLO_TYPE_UNKNOWN;
    SloStorage storage = SLO_STOR_PARAMETER;
    SloDetail detail = SLO_DETAIL_UNIFORM;
    bool isArray = false;
    int arrayLength = 0;
    bool defaultIsValid = false;
    // One entry per element, and one for a scalar or an array of no elements (zeros or
    // ""), so that the first default can always be read: floats are componentCount per
    // element.
    std::vector<float> floatDefaults;
    std::vector<std::string> stringDefaults;
    // The space named for each element; shorter, down to empty, when the last ones
    // name none.
    std::vector<std::string> spaces;
};

struct ShaderDeclaration {
    SloType type = SLO_TYPE_UNKNOWN;
    std::string name;
    std::vector<ShaderParameter> parameters;
};

struct ShaderReadResult {
    ShaderDeclaration shader;
    std::string error;  // empty on success
    int errorLine = 0;
};

// Budgets, far above any real shader, that keep what a source can make us hold in
// proportion to its size; each is checked before the storage it guards is allocated and
// a source beyond one is refused with a message.
// Elements of one array parameter, declared or counted in its default.
constexpr int kMaxArrayLength = 1 << 16;
// Parameters of one shader (real ones declare tens, rarely hundreds).
constexpr size_t kMaxParameters = 1 << 17;
// Default values of all the parameters together, a float or a string each: one
// `matrix m[65536]`, or 65,536 arrays of 16 floats. A short source could otherwise
// declare gigabytes (`matrix a[65536], b[65536], ...`).
constexpr size_t kMaxParameterValues = 1 << 20;

int componentCountOf(SloType type);

// Reads the first shader declaration of the source; functions before it, the shader's
// body and anything after it are skipped.
ShaderReadResult readShaderDeclaration(const std::string& source);

}  // namespace slo
