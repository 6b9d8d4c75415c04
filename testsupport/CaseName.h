// The name of a parameterised test case, made from its description: GoogleTest takes
// only letters, digits and underscores, so every other character becomes '_'.
#pragma once

#include <cctype>
#include <string>

namespace test_support {

inline std::string caseName(std::string what) {
    for (char& c : what)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return what;
}

}  // namespace test_support
