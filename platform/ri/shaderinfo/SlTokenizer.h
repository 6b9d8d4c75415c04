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

// Tokens a source may have, the body included: far more than the largest shaders (a
// list of 100,000 parameters takes about a million), and the bound on what a source of
// one-byte tokens (",,,,") makes us hold, some 48 bytes a token.
constexpr size_t kMaxTokens = 1 << 21;

// A source with more than kMaxTokens tokens, or a string holding a NUL byte (which no
// C string handed out could carry), is an error.
SlTokenList tokenizeShadingLanguage(const std::string& source);

}  // namespace slo
