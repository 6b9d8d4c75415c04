// The content of a RIB file in any encoding, for tests that check that a rewrite kept
// every request and value of its input.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reader/ByteSource.h"
#include "reader/RibTokenizer.h"

namespace ribexpand_test {

// The requests, strings, numbers (as their 32-bit patterns) and comments of a RIB file
// in any encoding, in order; brackets, spacing and the version line do not count.
inline std::vector<std::string> contentOf(const std::string& path) {
    using namespace ri::reader;
    std::string why;
    auto source = decompressIfGzip(openFileSource(path, &why));
    RibTokenizer tokenizer(*source);
    std::vector<std::string> content;
    const auto number = [&content](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        content.push_back("number " + std::to_string(bits));
    };
    bool inVersion = false;
    Token token;
    for (tokenizer.next(token); token.kind != TokenKind::End; tokenizer.next(token)) {
        if (token.kind == TokenKind::Request) inVersion = token.text == "version";
        if (inVersion && token.kind != TokenKind::Comment) continue;
        switch (token.kind) {
            case TokenKind::Request:
                content.push_back("request " + token.text);
                break;
            case TokenKind::String:
                content.push_back("string " + token.text);
                break;
            case TokenKind::Integer:
            case TokenKind::Real:
                number(token.real);
                break;
            case TokenKind::RealArray:
                for (float v : token.reals) number(v);
                break;
            case TokenKind::Comment:
                // Every stream begins with its own header.
                if (!(token.structural && token.text.rfind("RenderMan RIB", 0) == 0))
                    content.push_back((token.structural ? "structure " : "comment ") + token.text);
                break;
            case TokenKind::Error:
                content.push_back("error " + token.text);
                break;
            default:
                break;
        }
    }
    return content;
}

}  // namespace ribexpand_test
