// The classes and types a parameter of a RenderMan Interface call can have, and how
// many numbers or strings one value of each type takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ri {

// Face-vertex values are counted like face-varying ones (one per face corner) and
// differ only in how a renderer interpolates them.
enum class ParameterClass { Constant, Uniform, Varying, Vertex, FaceVarying, FaceVertex };

enum class ParameterType { Float, Integer, String, Point, Vector, Normal, Color, HPoint, Matrix, MPoint };

// What the values are made of in memory: a float parameter of any shape is an array of
// RtFloat, an integer one an array of RtInt, a string one an array of char*.
enum class ValueStorage { Float, Integer, String };

std::optional<ParameterClass> parameterClassNamed(std::string_view word);
std::optional<ParameterType> parameterTypeNamed(std::string_view word);
const char* parameterClassName(ParameterClass c);
const char* parameterTypeName(ParameterType t);

ValueStorage storageOf(ParameterType t);

// Numbers (or strings) in one value of the type; a color has as many as the current
// number of color samples.
std::size_t componentsOf(ParameterType t, int colorSamples);

}  // namespace ri
