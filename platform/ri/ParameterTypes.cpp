/*
 * Maps parameter classes and types to their spellings and back, and gives the storage and
 * component count of each type. Lookups in both directions scan the same constant tables from the
 * front and stop at the first match, so the order of entries decides which spelling a type gets.
 * The declaration parser builds on the name lookups.
 */
#include "ParameterTypes.h"

namespace ri {

namespace {
struct ClassName {
    ParameterClass value;
    const char* name;
};
constexpr ClassName kClasses[] = {
    {ParameterClass::Constant, "constant"},       {ParameterClass::Uniform, "uniform"},
    {ParameterClass::Varying, "varying"},         {ParameterClass::Vertex, "vertex"},
    {ParameterClass::FaceVarying, "facevarying"}, {ParameterClass::FaceVertex, "facevertex"}};

struct TypeName {
    ParameterType value;
    const char* name;
};
// "int" is the short spelling of "integer"; the first entry of a type is its RIB name.
constexpr TypeName kTypes[] = {
    {ParameterType::Float, "float"},   {ParameterType::Integer, "integer"}, {ParameterType::Integer, "int"},
    {ParameterType::String, "string"}, {ParameterType::Point, "point"},     {ParameterType::Vector, "vector"},
    {ParameterType::Normal, "normal"}, {ParameterType::Color, "color"},     {ParameterType::HPoint, "hpoint"},
    {ParameterType::Matrix, "matrix"}, {ParameterType::MPoint, "mpoint"}};
}  // namespace

// The match is exact and case-sensitive. A nullopt need not be an error: scanTypePart then tries
// the same word as a type.
std::optional<ParameterClass> parameterClassNamed(std::string_view word) {
    for (const auto& c : kClasses)
        if (word == c.name) return c.value;
    return std::nullopt;
}

std::optional<ParameterType> parameterTypeNamed(std::string_view word) {
    for (const auto& t : kTypes)
        if (word == t.name) return t.value;
    return std::nullopt;
}

const char* parameterClassName(ParameterClass c) {
    for (const auto& entry : kClasses)
        if (entry.value == c) return entry.name;
    return "";
}

const char* parameterTypeName(ParameterType t) {
    for (const auto& entry : kTypes)
        if (entry.value == t) return entry.name;
    return "";
}

ValueStorage storageOf(ParameterType t) {
    switch (t) {
        case ParameterType::Integer:
            return ValueStorage::Integer;
        case ParameterType::String:
            return ValueStorage::String;
        // Points, colors and matrices are flat runs of RtFloat, so they share the storage of a
        // plain float.
        default:
            return ValueStorage::Float;
    }
}

std::size_t componentsOf(ParameterType t, int colorSamples) {
    switch (t) {
        case ParameterType::Point:
        case ParameterType::Vector:
        case ParameterType::Normal:
            return 3;
        case ParameterType::Color:
            // Must not be negative, since the cast would make it huge.
            return static_cast<std::size_t>(colorSamples);
        case ParameterType::HPoint:
            return 4;
        case ParameterType::Matrix:
        case ParameterType::MPoint:  // a point given by the matrix that places it
            return 16;
        // Array size is not counted here: "float[2]" still gives 1, for each element.
        default:
            return 1;
    }
}

}  // namespace ri
