/*
 * Turns shading-language source into a flat token list in one forward pass. The main loop looks at
 * the character under the cursor, drops white space, directives and comments, and hands the rest
 * to a reader that moves the cursor past one token. Cursor and line counter are shared by these
 * helpers, so whichever one steps over a newline has to count it. A failure empties the list down
 * to its End token and reports the line noted beforehand.
 */
#include "SlTokenizer.h"

#include <cctype>
#include <string>

namespace slo {
namespace {

// The cast matters: the ctype functions are undefined for negative values, which a plain char
// holds for bytes above 127 where char is signed.
bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class Tokenizer {
  public:
    explicit Tokenizer(const std::string& source) : src_(source) {}

    // The order of the tests carries meaning: comments are recognised before punctuation, or their
    // slashes would come out as tokens, and the budget is checked only once a real token is about
    // to start.
    SlTokenList run() {
        SlTokenList out;
        // True until something other than white space is met on the line, so an indented "#define"
        // is a directive while the "#" in "a # b" is punctuation.
        bool lineStart = true;
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
                continue;
            }
            if (c == '#' && lineStart) {
                skipPreprocessorLine();
                continue;
            }
            lineStart = false;
            if (c == '/' && peek(1) == '/') {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
                continue;
            }
            if (c == '/' && peek(1) == '*') {
                if (!skipBlockComment()) return fail(out, "comment is not closed");
                continue;
            }
            // Exactly kMaxTokens tokens pass, and the End token comes on top of them.
            if (out.tokens.size() >= kMaxTokens) {
                errorLine_ = line_;
                return fail(out, "the source has more than " + std::to_string(kMaxTokens) + " tokens");
            }
            // Taken before reading, because a string with escaped newlines advances line_ and the
            // token should carry the line it starts on.
            const int line = line_;
            if (isIdentifierStart(c)) {
                const size_t start = pos_;
                while (pos_ < src_.size() && isIdentifierChar(src_[pos_])) ++pos_;
                out.tokens.push_back({SlToken::Kind::Identifier, src_.substr(start, pos_ - start), line});
            } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
                out.tokens.push_back({SlToken::Kind::Number, readNumber(), line});
            } else if (c == '"') {
                std::string text;
                if (!readString(text)) return fail(out, "string is not closed");
                if (text.find('\0') != std::string::npos) {
                    errorLine_ = line;
                    return fail(out, "a string holds a NUL byte, which a parameter default cannot carry");
                }
                out.tokens.push_back({SlToken::Kind::String, std::move(text), line});
            } else {
                // Operators come one character at a time and a sign is not part of a number: "-3"
                // is "-" and then "3".
                out.tokens.push_back({SlToken::Kind::Punctuation, std::string(1, c), line});
                ++pos_;
            }
        }
        out.tokens.push_back({SlToken::Kind::End, "", line_});
        return out;
    }

  private:
    // Gives NUL past the end, so callers can look ahead without checking bounds.
    char peek(size_t ahead) const { return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0'; }

    // Expects errorLine_ to be set already. Partial tokens are dropped, but an End token is put
    // back to keep the list's promise of ending with one.
    SlTokenList& fail(SlTokenList& out, std::string why) {
        out.error = std::move(why);
        out.errorLine = errorLine_;
        out.tokens.clear();
        out.tokens.push_back({SlToken::Kind::End, "", line_});
        return out;
    }

    // A backslash at the end of a line continues the directive onto the next.
    void skipPreprocessorLine() {
        while (pos_ < src_.size() && src_[pos_] != '\n') {
            if (src_[pos_] == '\\' && peek(1) == '\n') {
                // This newline is stepped over here, out of the main loop's sight, so it is
                // counted here; the one ending the directive is left for the main loop.
                ++line_;
                ++pos_;
            }
            ++pos_;
        }
    }

    bool skipBlockComment() {
        // An unclosed comment is reported where it opens, not at the end of the source.
        errorLine_ = line_;
        pos_ += 2;
        while (pos_ < src_.size()) {
            if (src_[pos_] == '*' && peek(1) == '/') {
                pos_ += 2;
                return true;
            }
            if (src_[pos_] == '\n') ++line_;
            ++pos_;
        }
        return false;
    }

    // Digits and dots are taken as they come, so "1.2.3" is a single token; the text is not
    // checked or converted here.
    std::string readNumber() {
        const size_t start = pos_;
        while (pos_ < src_.size() && (isDigit(src_[pos_]) || src_[pos_] == '.')) ++pos_;
        if (pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
            size_t exponent = pos_ + 1;
            if (exponent < src_.size() && (src_[exponent] == '+' || src_[exponent] == '-')) ++exponent;
            if (exponent < src_.size() && isDigit(src_[exponent])) {
                // The exponent is taken only when a digit follows: "1.5e1" is one number, while
                // "2em" gives "2" and the identifier "em".
                pos_ = exponent;
                while (pos_ < src_.size() && isDigit(src_[pos_])) ++pos_;
            }
        }
        return src_.substr(start, pos_ - start);
    }

    // Starts on the opening quote and ends past the closing one. Returns false at a bare newline
    // or the end of the source.
    bool readString(std::string& text) {
        errorLine_ = line_;
        ++pos_;
        while (pos_ < src_.size()) {
            const char c = src_[pos_++];
            if (c == '"') return true;
            if (c == '\n') return false;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (pos_ >= src_.size()) return false;
            const char escaped = src_[pos_++];
            switch (escaped) {
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case '\n':
                    // An escaped newline joins two lines: nothing is added to the text, but the
                    // line still counts.
                    ++line_;
                    break;
                default:
                    if (isOctal(escaped)) {
                        text += readOctalByte(escaped);
                        break;
                    }
                    text += escaped;
                    break;
            }
        }
        return false;
    }

    static bool isOctal(char c) { return c >= '0' && c <= '7'; }

    // One to three octal digits name a byte, as in C and in RIB; "\0" is a NUL, which
    // the caller refuses.
    char readOctalByte(char first) {
        int value = first - '0';
        // Counting starts at 1 because the caller has consumed the first digit. "\101" gives 64 +
        // 0 + 1 = 65, and in "\1012" the final 2 is ordinary text.
        for (int digits = 1; digits < 3 && pos_ < src_.size() && isOctal(src_[pos_]); ++digits)
            value = value * 8 + (src_[pos_++] - '0');
        return static_cast<char>(value & 0xff);
    }

    // Held by reference, so the source must outlive the tokenizer.
    const std::string& src_;
    size_t pos_ = 0;
    int line_ = 1;
    int errorLine_ = 1;
};

}  // namespace

SlTokenList tokenizeShadingLanguage(const std::string& source) { return Tokenizer(source).run(); }

}  // namespace slo
