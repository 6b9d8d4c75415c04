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
    // One entry per element (one for a scalar): floats are componentCount per element.
    std::vector<float> floatDefaults;
    std::vector<std::string> stringDefaults;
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

// Array parameters longer than this are refused: no shader needs them, and a declared
// length must not be able to demand unbounded memory.
constexpr int kMaxArrayLength = 1 << 16;

int componentCountOf(SloType type);

// Reads the first shader declaration of the source; functions before it, the shader's
// body and anything after it are skipped.
ShaderReadResult readShaderDeclaration(const std::string& source);

}  // namespace slo
