// Default values of shader parameters, computed from their initializer expressions.
// Only what can be known without running the shader counts: literals, constructors
// such as color "rgb" (1,0,0), tuples, braced arrays and arithmetic on them. Anything
// else (a function call, a global variable, a macro) has no value here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SlTokenizer.h"

namespace slo {

struct SlValue {
    enum class Kind { Numbers, String, List };
    Kind kind = Kind::Numbers;
    std::vector<float> numbers;  // 1 for a float, 3 for a tuple, 16 for a matrix
    std::string text;            // a string's contents
    std::string space;           // the space a constructor names, "" when none
    std::vector<SlValue> items;  // a braced array's elements
};

// Index of the token that ends the expression starting at `start`: the first ',', ';',
// ')', ']' or '}' outside brackets, or the End token.
size_t findExpressionEnd(const std::vector<SlToken>& tokens, size_t start);

// The value of tokens[start, end), or nothing when it is not a constant expression.
std::optional<SlValue> evaluateConstant(const std::vector<SlToken>& tokens, size_t start, size_t end);

}  // namespace slo
