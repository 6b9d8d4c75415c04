#include "DeclarationTable.h"

namespace ri {

namespace {
struct Predeclared {
    const char* name;
    const char* declaration;
};
// The geometric variables every RIB consumer knows, and the parameters of the
// standard shaders, options and attributes that callers pass without declaring them.
constexpr Predeclared kPredeclared[] = {
    {"P", "vertex point"},
    {"Pz", "vertex float"},
    {"Pw", "vertex hpoint"},
    {"N", "varying normal"},
    {"Np", "uniform normal"},
    {"Cs", "varying color"},
    {"Os", "varying color"},
    {"s", "varying float"},
    {"t", "varying float"},
    {"st", "varying float[2]"},
    {"width", "varying float"},
    {"constantwidth", "constant float"},
    {"Ka", "uniform float"},
    {"Kd", "uniform float"},
    {"Ks", "uniform float"},
    {"Kr", "uniform float"},
    {"roughness", "uniform float"},
    {"specularcolor", "uniform color"},
    {"texturename", "uniform string"},
    {"amplitude", "uniform float"},
    {"intensity", "uniform float"},
    {"lightcolor", "uniform color"},
    {"from", "uniform point"},
    {"to", "uniform point"},
    {"coneangle", "uniform float"},
    {"conedeltaangle", "uniform float"},
    {"beamdistribution", "uniform float"},
    {"fov", "uniform float"},
    {"origin", "uniform integer[2]"},
    {"name", "uniform string"},
    // Option "searchpath": where procedural libraries are looked for (DynamicLoad).
    {"procedural", "uniform string"},
};
}  // namespace

DeclarationTable::DeclarationTable() {
    for (const auto& entry : kPredeclared) declare(entry.name, entry.declaration, nullptr);
}

bool DeclarationTable::declare(std::string_view name, std::string_view typeDeclaration, std::string* why) {
    if (name.empty() || isInlineDeclaration(name)) {
        if (why) *why = "\"" + std::string(name) + "\" is not a parameter name";
        return false;
    }
    auto declaration = parseTypeDeclaration(typeDeclaration, why);
    if (!declaration) return false;
    declaration->name = std::string(name);
    declared_[declaration->name] = *declaration;
    return true;
}

std::optional<ParameterDeclaration> DeclarationTable::lookup(std::string_view token, std::string* why) const {
    if (isInlineDeclaration(token)) return parseInlineDeclaration(token, why);
    const auto found = declared_.find(token);
    if (found == declared_.end()) {
        if (why) *why = "\"" + std::string(token) + "\" is not declared, so its size is unknown";
        return std::nullopt;
    }
    return found->second;
}

std::optional<ResolvedParameter> DeclarationTable::resolve(std::string_view token, const ClassCounts& counts,
                                                           int colorSamples, std::string* why) const {
    auto declaration = lookup(token, why);
    if (!declaration) return std::nullopt;
    ResolvedParameter resolved;
    resolved.storage = storageOf(declaration->type);
    // Class counts come from RtInt arguments and components and array sizes are
    // bounded, so the product stays far below 2^64.
    resolved.valueCount =
        counts.of(declaration->parameterClass) * componentsOf(declaration->type, colorSamples) * declaration->arraySize;
    resolved.declaration = std::move(*declaration);
    return resolved;
}

}  // namespace ri
