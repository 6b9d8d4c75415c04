// Shading-language source as a list of tokens, which is all the parameter reader needs:
// comments and preprocessor lines are dropped, strings arrive with escapes resolved,
// and every token keeps its line so that messages can point at it.
#pragma once

#include <string>
#include <vector>

namespace slo {

struct SlToken {
    enum class Kind { Identifier, Number, String, Punctuation, End };
    Kind kind;
    std::string text;  // identifier, number as written, string contents, or the one character
    int line;
};

struct SlTokenList {
    std::vector<SlToken> tokens;  // always ends with an End token
    std::string error;            // empty when the source tokenized cleanly
    int errorLine = 0;
};

SlTokenList tokenizeShadingLanguage(const std::string& source);

}  // namespace slo
