// Calls written out as text, so that a test can compare a whole sequence of host calls
// with one expected list. Strings are quoted, pointers shown by address.
#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

#include "ritypes.h"

namespace ribgen_test {

inline std::string show(int value) { return std::to_string(value); }
inline std::string show(short value) { return std::to_string(value); }
inline std::string show(bool value) { return value ? "true" : "false"; }
inline std::string show(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
inline std::string show(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
inline std::string show(const char* text) { return text != nullptr ? "\"" + std::string(text) + "\"" : "null"; }
inline std::string show(char* text) { return show(static_cast<const char*>(text)); }
template <typename T>
std::string show(T* pointer) {
    if (pointer == nullptr) return "null";
    char text[32];
    if constexpr (std::is_function_v<T>) {
        std::snprintf(text, sizeof text, "%p", reinterpret_cast<void*>(pointer));
    } else {
        std::snprintf(text, sizeof text, "%p", static_cast<const void*>(pointer));
    }
    return text;
}
inline std::string show(std::nullptr_t) { return "null"; }

// A counted parameter list: the tokens by name, the values by address.
inline std::string showList(RtInt n, RtToken tokens[], RtPointer values[]) {
    std::string text = show(n) + " [";
    for (RtInt i = 0; i < n; ++i) text += (i ? " " : "") + show(tokens[i]);
    text += "] [";
    for (RtInt i = 0; i < n; ++i) text += (i ? " " : "") + show(values[i]);
    return text + "]";
}

// "Name(a b c)".
template <typename... Args>
std::string call(const char* name, Args... args) {
    std::string text = std::string(name) + "(";
    bool first = true;
    ((text += (first ? "" : " ") + show(args), first = false), ...);
    return text + ")";
}

// "Name(a b n [tokens] [values])" for an operation that ends in a counted list.
template <typename... Args>
std::string callWithList(const char* name, RtInt n, RtToken tokens[], RtPointer values[], Args... named) {
    std::string text = call(name, named...);
    text.pop_back();
    return text + (sizeof...(named) ? " " : "") + showList(n, tokens, values) + ")";
}

}  // namespace ribgen_test
