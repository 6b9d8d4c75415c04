// Splits ASCII RIB into its tokens, independently of the library that wrote it, so
// that a test reads back what a file really says.
#pragma once

#include <cctype>
#include <string>
#include <vector>

struct RibToken {
    enum Kind { Name, String, Number, Open, Close } kind;
    std::string text;  // a string's text unescaped, a number's text as written
};

// False, with the offset of the fault, for text that is not ASCII RIB.
inline bool tokenizeRib(const std::string& rib, std::vector<RibToken>& tokens, size_t& faultAt) {
    size_t i = 0;
    const size_t n = rib.size();
    while (i < n) {
        const char c = rib[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < n && rib[i] != '\n') ++i;
        } else if (c == '[' || c == ']') {
            tokens.push_back({c == '[' ? RibToken::Open : RibToken::Close, std::string(1, c)});
            ++i;
        } else if (c == '"') {
            std::string text;
            for (++i; i < n && rib[i] != '"'; ++i) {
                if (rib[i] == '\\' && i + 1 < n) ++i;  // the tests need no escape beyond \" and \\ .
                text += rib[i];
            }
            if (i >= n) return faultAt = i, false;
            ++i;
            tokens.push_back({RibToken::String, text});
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            const size_t start = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(rib[i])) || rib[i] == '.' || rib[i] == '-' ||
                             rib[i] == '+'))
                ++i;
            tokens.push_back({RibToken::Number, rib.substr(start, i - start)});
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            const size_t start = i;
            while (i < n && std::isalnum(static_cast<unsigned char>(rib[i]))) ++i;
            tokens.push_back({RibToken::Name, rib.substr(start, i - start)});
        } else {
            return faultAt = i, false;
        }
    }
    return true;
}
