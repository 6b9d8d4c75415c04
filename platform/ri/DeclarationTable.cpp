#include "DeclarationTable.h"

namespace ri {

namespace {

struct Predeclared {
    const char* name;
    const char* declaration;
};

// The geometric variables every RIB consumer knows; a value of another size on a
// primitive is an error.
constexpr Predeclared kGeometric[] = {
    {"P", "vertex point"},      {"Pz", "vertex float"},     {"Pw", "vertex hpoint"},
    {"N", "varying normal"},    {"Np", "uniform normal"},   {"Cs", "varying color"},
    {"Os", "varying color"},    {"s", "varying float"},     {"t", "varying float"},
    {"st", "varying float[2]"}, {"width", "varying float"}, {"constantwidth", "constant float"},
};

// The parameters of the interface's standard shaders (the light sources, surfaces,
// displacement, volume and imager shaders it describes), which callers pass without
// declaring them, and the standard "name" and "origin" tokens.
constexpr Predeclared kStandardShaderParameters[] = {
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
    {"mindistance", "uniform float"},
    {"maxdistance", "uniform float"},
    {"distance", "uniform float"},
    {"background", "uniform color"},
    {"fov", "uniform float"},
    {"origin", "uniform integer[2]"},
    {"name", "uniform string"},
    // Option "searchpath": where procedural libraries are looked for (DynamicLoad).
    {"procedural", "uniform string"},
};

struct ScopedDeclaration {
    const char* request;
    const char* category;  // empty: every category of the request
    const char* name;
    const char* declaration;
};

// What renderers declare for their own options and attributes before they read a
// scene, so that scenes use these names without Declare. The shapes are those in
// common use; a file that gives another shape keeps its own.
constexpr ScopedDeclaration kRendererDeclarations[] = {
    // Where a renderer looks for the files a scene names.
    {"Option", "searchpath", "shader", "string"},
    {"Option", "searchpath", "texture", "string"},
    {"Option", "searchpath", "display", "string"},
    {"Option", "searchpath", "archive", "string"},
    {"Option", "searchpath", "procedural", "string"},
    {"Option", "searchpath", "resource", "string"},
    // Memory and work limits of a bucket renderer.
    {"Option", "limits", "bucketsize", "integer[2]"},
    {"Option", "limits", "gridsize", "integer"},
    {"Option", "limits", "texturememory", "integer"},
    {"Option", "limits", "eyesplits", "integer"},
    {"Option", "limits", "othreshold", "color"},
    {"Option", "limits", "zthreshold", "color"},
    // Reports at the end of a frame.
    {"Option", "statistics", "endofframe", "integer"},
    {"Option", "statistics", "filename", "string"},
    {"Option", "statistics", "level", "integer"},
    {"Option", "statistics", "xmlfilename", "string"},
    // Whether the reader of the scene substitutes ${NAME} in strings, and by which sign.
    {"Option", "ribparse", "varsubst", "string"},
    // Ray tracing and shadow maps, scene-wide.
    {"Option", "trace", "maxdepth", "integer"},
    {"Option", "shadow", "bias", "float"},
    // The hiders: sampling within a pixel and the depth kept for depth images.
    {"Hider", "", "jitter", "integer"},
    {"Hider", "", "depthfilter", "string"},
    // The path-tracing hider: progressive rendering and adaptive sampling.
    {"Hider", "", "incremental", "integer"},
    {"Hider", "", "minsamples", "integer"},
    {"Hider", "", "maxsamples", "integer"},
    {"Hider", "", "pixelfiltermode", "string"},
    {"Hider", "", "darkfalloff", "float"},
    {"Hider", "", "integrationmode", "string"},
    // Display drivers: quantisation of the written pixels, file compression, and
    // where a cropped image sits.
    {"Display", "", "quantize", "float[4]"},
    {"Display", "", "dither", "float"},
    {"Display", "", "compression", "string"},
    {"Display", "", "origin", "integer[2]"},
    // Attributes: naming, displacement bounds, visibility to cameras and rays, ray
    // tracing, shadows, dicing, shading of both sides, culling.
    {"Attribute", "identifier", "name", "string"},
    {"Attribute", "displacementbound", "sphere", "float"},
    {"Attribute", "displacementbound", "coordinatesystem", "string"},
    {"Attribute", "visibility", "camera", "integer"},
    {"Attribute", "visibility", "diffuse", "integer"},
    {"Attribute", "visibility", "specular", "integer"},
    {"Attribute", "visibility", "transmission", "integer"},
    {"Attribute", "visibility", "photon", "integer"},
    {"Attribute", "visibility", "indirect", "integer"},
    {"Attribute", "trace", "bias", "float"},
    {"Attribute", "trace", "displacements", "integer"},
    {"Attribute", "trace", "maxdiffusedepth", "integer"},
    {"Attribute", "trace", "maxspeculardepth", "integer"},
    {"Attribute", "render", "casts_shadows", "string"},
    {"Attribute", "dice", "binary", "integer"},
    {"Attribute", "dice", "rasterorient", "integer"},
    {"Attribute", "dice", "hair", "integer"},
    {"Attribute", "sides", "doubleshaded", "integer"},
    {"Attribute", "cull", "backfacing", "integer"},
    {"Attribute", "cull", "hidden", "integer"},
    // The data of the built-in generators of Procedural2: the archive or plug-in they
    // read, and the bound under both the names writers give it.
    {"Procedural2", "", "filename", "string"},
    {"Procedural2", "", "dsoname", "string"},
    {"Procedural2", "", "__bound", "float[6]"},
    {"Procedural2", "", "bound", "float[6]"},
    {"Procedural2", "", "__immediatesubdivide", "integer"},
};

using Declarations = std::map<std::string, ParameterDeclaration, std::less<>>;

ParameterDeclaration parsed(const char* name, const char* declaration, bool shapeMayVary) {
    auto parsedDeclaration = parseTypeDeclaration(declaration, nullptr);
    parsedDeclaration->name = name;
    parsedDeclaration->shapeMayVary = shapeMayVary;
    return *parsedDeclaration;
}

std::string scopedKey(std::string_view request, std::string_view category, std::string_view name) {
    std::string key;
    key.reserve(request.size() + category.size() + name.size() + 2);
    key.append(request).append(1, ' ').append(category).append(1, ' ').append(name);
    return key;
}

const Declarations& predeclared() {
    static const Declarations table = [] {
        Declarations t;
        for (const auto& entry : kGeometric) t.emplace(entry.name, parsed(entry.name, entry.declaration, false));
        for (const auto& entry : kStandardShaderParameters)
            t.emplace(entry.name, parsed(entry.name, entry.declaration, true));
        return t;
    }();
    return table;
}

const Declarations& rendererDeclarations() {
    static const Declarations table = [] {
        Declarations t;
        for (const auto& entry : kRendererDeclarations)
            t.emplace(scopedKey(entry.request, entry.category, entry.name),
                      parsed(entry.name, entry.declaration, true));
        return t;
    }();
    return table;
}

const ParameterDeclaration* rendererDeclaration(const ParameterScope& scope, std::string_view name) {
    if (scope.request.empty()) return nullptr;
    const Declarations& table = rendererDeclarations();
    auto found = table.find(scopedKey(scope.request, scope.category, name));
    if (found == table.end() && !scope.category.empty()) found = table.find(scopedKey(scope.request, "", name));
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace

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

std::optional<ParameterDeclaration> DeclarationTable::lookup(std::string_view token, std::string* why,
                                                             const ParameterScope& scope) const {
    if (isInlineDeclaration(token)) return parseInlineDeclaration(token, why);
    if (!declared_.empty()) {
        const auto found = declared_.find(token);
        if (found != declared_.end()) return found->second;
    }
    if (const ParameterDeclaration* standard = rendererDeclaration(scope, token)) return *standard;
    const Declarations& standard = predeclared();
    const auto found = standard.find(token);
    if (found != standard.end()) return found->second;
    if (why) *why = "\"" + std::string(token) + "\" is not declared, so its size is unknown";
    return std::nullopt;
}

std::optional<ResolvedParameter> DeclarationTable::resolve(std::string_view token, const ClassCounts& counts,
                                                           int colorSamples, std::string* why,
                                                           const ParameterScope& scope) const {
    auto declaration = lookup(token, why, scope);
    if (!declaration) return std::nullopt;
    ResolvedParameter resolved;
    resolved.storage = storageOf(*declaration);
    // Class counts come from RtInt arguments and components and array sizes are
    // bounded, so the product stays far below 2^64.
    resolved.valueCount =
        counts.of(declaration->parameterClass) * componentsOf(*declaration, colorSamples) * declaration->arraySize;
    resolved.declaration = std::move(*declaration);
    return resolved;
}

}  // namespace ri
