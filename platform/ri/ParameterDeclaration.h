// A parameter's declaration, "[class] type['[' n ']'] name", as RiDeclare takes it and
// as a token may carry it inline ("uniform float width", "float[2] st").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ParameterTypes.h"

namespace ri {

struct ParameterDeclaration {
    std::string name;
    // A declaration that names no class is uniform.
    ParameterClass parameterClass = ParameterClass::Uniform;
    ParameterType type = ParameterType::Float;
    std::size_t arraySize = 1;
    // "reference type": the value connects the parameter to a node's output and is a
    // string "node:output" per element, whatever the type.
    bool reference = false;
    // One of the declarations renderers make for their own options, attributes and
    // standard shaders: scenes give some of these values in other shapes (older files
    // wrote some integer settings as strings), and such a value is kept as given.
    bool shapeMayVary = false;
};

// The largest n of a "type[n]" declaration: larger ones are typing mistakes, and
// refusing them keeps value counts far from overflow.
constexpr std::size_t kMaxDeclaredArraySize = 1u << 20;

// What one value of the declaration is made of, and how many numbers or strings it
// takes; a reference is one string whatever its type.
ValueStorage storageOf(const ParameterDeclaration& declaration);
std::size_t componentsOf(const ParameterDeclaration& declaration, int colorSamples);

// "[class] [reference] type['[' n ']']", the declaration RiDeclare takes; the result
// has no name.
std::optional<ParameterDeclaration> parseTypeDeclaration(std::string_view text, std::string* why);

// "[class] [reference] type['[' n ']'] name", a declaration carried by a token.
std::optional<ParameterDeclaration> parseInlineDeclaration(std::string_view text, std::string* why);

// Tokens with white space in them are inline declarations; all others are bare names.
bool isInlineDeclaration(std::string_view token);

}  // namespace ri
