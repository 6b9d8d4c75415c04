// The tokenizer against hand-made ASCII and binary bytes: what each encoding means,
// where lines are counted, and what hostile bytes cost.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RibTokenizer.h"

namespace ri::reader {
namespace {

// Every token in a compact text form, e.g. "R:Sphere I:1 F:0.5 S:x [ ] A:3 C:text E:why".
std::string tokenize(const std::string& bytes, bool endByte = false, const ReadLimits& limits = ReadLimits{}) {
    // The size goes in with the pointer, so zero bytes inside the input reach the tokenizer
    // instead of ending it.
    MemorySource source(bytes.data(), bytes.size());
    RibTokenizer tokenizer(source, endByte, limits);
    // One token is reused for the whole run, so the kind decides which field may be read after
    // each call.
    Token token;
    std::string out;
    // The cap turns a tokenizer that never reaches End into a failed comparison instead of a hung
    // test. An input must therefore give fewer than 1000 tokens before its End.
    for (int guard = 0; guard < 1000; ++guard) {
        tokenizer.next(token);
        // The space goes before each token but the first, and before the final "$" as well, so
        // empty input would give "$" alone.
        if (!out.empty()) out += ' ';
        switch (token.kind) {
            case TokenKind::End:
                return out + "$";
            case TokenKind::Request:
                out += "R:" + token.text;
                break;
            case TokenKind::Integer:
                out += "I:" + std::to_string(token.integer);
                break;
            case TokenKind::Real: {
                char text[32];
                // %g keeps six significant digits, so the expected strings hold rounded values:
                // 4294967296 is compared as 4.29497e+09.
                std::snprintf(text, sizeof text, "%g", token.real);
                out += std::string("F:") + text;
                break;
            }
            case TokenKind::String:
                out += "S:" + token.text;
                break;
            case TokenKind::ArrayBegin:
                out += "[";
                break;
            case TokenKind::ArrayEnd:
                out += "]";
                break;
            case TokenKind::RealArray: {
                out += "A:";
                for (std::size_t i = 0; i < token.reals.size(); ++i) {
                    char text[32];
                    // The comma precedes each number but the first, so 1 and -2 give "1,-2" and an
                    // empty array leaves just "A:".
                    std::snprintf(text, sizeof text, "%s%g", i ? "," : "", token.reals[i]);
                    out += text;
                }
                break;
            }
            case TokenKind::Comment:
                // The marks themselves are not part of the text: "# plain" gives "C: plain" with
                // its space kept, and "##RenderMan RIB" gives "CC:RenderMan RIB".
                out += std::string(token.structural ? "CC:" : "C:") + token.text;
                break;
            case TokenKind::Error:
                // An error is a token like the others and the loop goes on after it, so the
                // expected strings also show whether reading resumes or ends.
                out += "E:" + token.text;
                break;
        }
    }
    return out + " (no end)";
}

// Takes int so that codes above 127 can be listed without a narrowing error; the cast keeps the
// low eight bits. Zeros are stored like other values, which a plain string literal converted to
// std::string would lose.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text.push_back(static_cast<char>(v));
    return text;
}

// The first member appears only in the failure message; the other two are the bytes fed in and the
// text tokenize() must return for them.
struct Case {
    const char* what;
    std::string input;
    std::string tokens;
};

// An octal escape takes at most three digits, so \0618 is the character 061, "1", followed by a
// plain "8". A malformed number costs one error and reading resumes at the next token. The 200000
// zero bytes give four errors because a run is reported once per buffer, so that expectation moves
// with the buffer size.
TEST(RibTokenizer, ReadsAscii) {
    const Case cases[] = {
        {"request and numbers", "Sphere 1 -1 +1 360", "R:Sphere I:1 I:-1 I:1 I:360 $"},
        {"reals", "Translate .5 -2.25e1 3. 1e-3", "R:Translate F:0.5 F:-22.5 F:3 F:0.001 $"},
        {"integer beyond 32 bits is a real", "x 4294967296", "R:x F:4.29497e+09 $"},
        {"arrays", "Color [1 0.5 0]", "R:Color [ I:1 F:0.5 I:0 ] $"},
        {"tight arrays", "P[1 2]\"s\"[\"a\"]", "R:P [ I:1 I:2 ] S:s [ S:a ] $"},
        {"escapes", R"("a\"b\\c\n\t\101\0618")", "S:a\"b\\c\n\tA18 $"},
        {"continued string", "\"ab\\\ncd\"", "S:abcd $"},
        {"comments", "# plain\n##RenderMan RIB\nWorldBegin", "C: plain CC:RenderMan RIB R:WorldBegin $"},
        {"comment without newline at the end", "#last", "C:last $"},
        {"unclosed string", "Surface \"abc", "R:Surface E:string not closed before the end of the input $"},
        {"bad number", "Scale 1.2.3 4", "R:Scale E:malformed number 1.2.3 I:4 $"},
        {"huge number", "Scale 1e99", "R:Scale E:number 1e99 is out of range $"},
        {"huge exponent", "Scale 1e6350338251", "R:Scale E:number 1e6350338251 is out of range $"},
        {"stray character", "Scale @ 1", "R:Scale E:unexpected character '@' I:1 $"},
        // However long, with white space in it, and across buffer refills one token a buffer.
        {"a run of bytes that begin no token", "Scale @\001\n\002 \177 1\n" + std::string(200000, '\0') + " 2",
         "R:Scale E:unexpected character '@' and more bytes that begin no token I:1 "
         "E:unexpected character 00 and more bytes that begin no token "
         "E:unexpected character 00 and more bytes that begin no token "
         "E:unexpected character 00 and more bytes that begin no token "
         "E:unexpected character 00 and more bytes that begin no token I:2 $"},
    };
    // Each row gets a new tokenizer through tokenize(), and EXPECT_EQ lets the remaining rows run
    // after a failure.
    for (const Case& c : cases) EXPECT_EQ(tokenize(c.input), c.tokens) << c.what;
}

// Multi-byte values come high byte first: 0xff 0xfe is -2, and the fixed-point bytes 1, 0x80 are
// 0x0180 / 256 = 1.5. Defining a request or string gives no token of its own; only its later use
// does. Adjacent reserved codes merge into one error that names the first, while an integer
// between them keeps the errors apart.
TEST(RibTokenizer, ReadsEveryBinaryCode) {
    const Case cases[] = {
        {"integers of 1 to 4 bytes, signed", bytes({0200, 5, 0201, 0xff, 0xfe, 0202, 1, 0, 0, 0203, 0x80, 0, 0, 0}),
         "I:5 I:-2 I:65536 I:-2147483648 $"},
        {"fixed point: 2 bytes, 1 after the point", bytes({0205, 1, 0x80}), "F:1.5 $"},
        {"fixed point: 1 byte, 1 after the point", bytes({0204, 0x40}), "F:0.25 $"},
        {"short strings", bytes({0220, 0223, 'a', 'b', 'c'}), "S: S:abc $"},
        {"long string", bytes({0241, 0, 3, 'x', 'y', 'z'}), "S:xyz $"},
        {"float", bytes({0244, 0x3f, 0xc0, 0, 0}), "F:1.5 $"},
        {"double", bytes({0245, 0x40, 0x04, 0, 0, 0, 0, 0, 0}), "F:2.5 $"},
        {"float array", bytes({0310, 2, 0x3f, 0x80, 0, 0, 0xc0, 0, 0, 0}), "A:1,-2 $"},
        {"empty float array", bytes({0311, 0, 0}), "A: $"},
        {"request defined, then used", bytes({0314, 7, 0226, 'S', 'p', 'h', 'e', 'r', 'e', 0246, 7}), "R:Sphere $"},
        {"string defined, then referenced",
         bytes({0315, 3, 0222, 'h', 'i', 0317, 3, 0316, 1, 0, 0221, 'z', 0320, 1, 0}), "S:hi S:z $"},
        {"request used before definition", bytes({0246, 9}), "E:request number 9 used before it was defined $"},
        {"string referenced before definition", bytes({0317, 4}), "E:string number 4 used before it was defined $"},
        {"reserved codes", bytes({0247, 0200, 1, 0321, 0200, 2, 0377}),
         "E:reserved binary code 0247 I:1 E:reserved binary code 0321 I:2 E:reserved binary code 0377 $"},
        {"a run of reserved codes", bytes({0247, 0321, 0377, 0307}),
         "E:reserved binary code 0247 and more bytes that begin no token $"},
        {"truncated float", bytes({0244, 1, 2}), "E:input ends inside a float $"},
        {"truncated string", bytes({0225, 'a'}), "E:input ends inside a string $"},
    };
    // Definitions must not carry over between rows: the rows that use number 9 or 4 undefined rely
    // on a fresh tokenizer.
    for (const Case& c : cases) EXPECT_EQ(tokenize(c.input), c.tokens) << c.what;
}

// The binary codes here have their high bit set, so a token's first byte tells which encoding
// follows. Bytes inside a binary token are data: 0x3f must not be taken for a question mark. The
// last binary string follows the closing quote with no space, so a quote has to end its token by
// itself.
TEST(RibTokenizer, MixesAsciiAndBinaryInOneStream) {
    const std::string input =
        "Translate " + bytes({0244, 0x3f, 0x80, 0, 0}) + " 2 " + bytes({0200, 3}) + "\n\"s\"" + bytes({0221, 't'});
    EXPECT_EQ(tokenize(input), "R:Translate F:1 I:2 I:3 S:s S:t $");
}

TEST(RibTokenizer, AnnouncedLengthsCostOnlyWhatArrives) {
    // A float array and a string announcing as much as the limits allow hold a few
    // bytes: an error, with nothing reserved for what was announced.
    EXPECT_EQ(tokenize(bytes({0313, 0x10, 0, 0, 0, 0x3f, 0x80, 0, 0})), "E:input ends inside a float array $");
    // The announced length is 0x10000000, or 268435456 bytes, and one arrives. The message says
    // the input ends rather than that a limit is exceeded, so the length passed the limit check
    // and the missing bytes caused the error.
    EXPECT_EQ(tokenize(bytes({0243, 0x10, 0, 0, 0, 'a'})), "E:input ends inside a string $");
}

// After a limit error the next token must be End, which is why "Sphere" appears in the inputs but
// not in those results.
TEST(RibTokenizer, TokensPastTheLimitsEndTheInput) {
    ReadLimits limits;
    // Limits are inclusive: eight characters pass in the last row, while defined strings of 8 and
    // 1 bytes fail because their sizes are added up to 9.
    limits.maxTextBytes = 8;
    // Four numbers are still accepted, which the last row checks with 4 * 4 = 16 zero bytes.
    limits.maxRequestNumbers = 4;
    const struct {
        const char* what;
        std::string input;
        std::string tokens;
    } cases[] = {
        {"announced array", bytes({0313, 0xff, 0xff, 0xff, 0xff}) + "Sphere", "E:an array of 4294967295 numbers exceeds 4 $"},
        {"announced string", bytes({0243, 0xff, 0xff, 0xff, 0xff}) + "Sphere", "E:a string exceeds 8 bytes $"},
        {"string that never closes", "\"" + std::string(100, 'x') + "\nSphere", "E:a string exceeds 8 bytes $"},
        {"string of escapes", "\"" + std::string(100, '\\') + "\nSphere", "E:a string exceeds 8 bytes $"},
        {"comment that never ends", "#" + std::string(100, 'x'), "E:a comment exceeds 8 bytes $"},
        {"defined strings together",
         bytes({0315, 0, 0230}) + "12345678" + bytes({0315, 1, 0221}) + "9" + "Sphere",
         "E:the strings a binary stream defines exceeds 8 bytes $"},
        {"defined request name", bytes({0314, 0, 0243, 0, 0, 0, 200}) + std::string(200, 'A'),
         "E:a string exceeds 8 bytes $"},
        {"at the limits", "\"12345678\" #12345678\n" + bytes({0310, 4}) + std::string(16, '\0'),
         "S:12345678 C:12345678 A:0,0,0,0 $"},
    };
    for (const auto& c : cases) EXPECT_EQ(tokenize(c.input, false, limits), c.tokens) << c.what;
    // A defined request name is a name: 128 characters at most, whatever the text limit.
    EXPECT_EQ(tokenize(bytes({0314, 0, 0240, 129}) + std::string(129, 'A') + "Sphere"),
              "E:a defined request name longer than 128 characters R:Sphere $");
}

TEST(RibTokenizer, CountsLinesInTheAsciiParts) {
    const std::string input = "A\n\"two\nlines\"\n# comment\n" + bytes({0310, 1, 0x0a, 0x0a, 0x0a, 0x0a}) + "\nB";
    MemorySource source(input.data(), input.size());
    RibTokenizer tokenizer(source);
    Token token;
    int lastLine = 0;
    std::string lines;
    for (tokenizer.next(token); token.kind != TokenKind::End; tokenizer.next(token)) {
        lines += std::to_string(token.line) + " ";
        lastLine = token.line;
    }
    // The newline bytes inside the binary float count for nothing.
    EXPECT_EQ(lines, "1 2 4 5 6 ");
    EXPECT_EQ(lastLine, 6);
}

// Byte 0377 ends the input only when the end byte is switched on; without it the same byte is a
// reserved code, as the binary test expects.
TEST(RibTokenizer, EndByteEndsAProgramsAnswer) {
    // The byte follows 360 directly, so it must also finish the number before it ends the stream.
    EXPECT_EQ(tokenize("Sphere 1 -1 1 360" + bytes({0377}) + "Never", true), "R:Sphere I:1 I:-1 I:1 I:360 $");
    // The end byte counts inside a comment too, and the text read up to it is still delivered.
    EXPECT_EQ(tokenize("# note" + bytes({0377}) + "x", true), "C: note $");
}

}  // namespace
}  // namespace ri::reader
