#include "RibTokenizer.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace ri::reader {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// A number or a request name longer than this is not RIB; capping them keeps a
// hostile run of digits from being gathered without end.
constexpr std::size_t kMaxWordLength = 128;

// Binary codes (octal, as the encoding is usually written).
constexpr int kIntegerCode = 0200;      // 0200..0203: w+1 bytes
constexpr int kFixedPointLast = 0217;   // 0204..0217: w+1 bytes, d after the point
constexpr int kShortStringCode = 0220;  // 0220..0237: l bytes follow
constexpr int kLongStringCode = 0240;   // 0240..0243: length in w+1 bytes
constexpr int kFloatCode = 0244;
constexpr int kDoubleCode = 0245;
constexpr int kRequestCode = 0246;
constexpr int kFloatArrayCode = 0310;  // 0310..0313: length in w+1 bytes
constexpr int kDefineRequestCode = 0314;
constexpr int kDefineStringCode = 0315;  // 0315..0316: number in w+1 bytes
constexpr int kStringRefCode = 0317;     // 0317..0320: number in w+1 bytes
constexpr int kEndByte = 0377;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n'; }
bool isNumberChar(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }
bool isNameStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(int c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// A byte no token begins with: ASCII that starts nothing, or a binary code the encoding
// reserves. Files that are not RIB (a gzip of NULs, a device's contents) are long runs of
// these.
bool beginsNoToken(int c, bool endByte) {
    if (c >= 0200)
        return (c > kRequestCode && c < kFloatArrayCode) || (c > kStringRefCode + 1 && (c != kEndByte || !endByte));
    return !isSpace(c) && c != '#' && c != '[' && c != ']' && c != '"' && !(isNumberChar(c) && c != 'e' && c != 'E') &&
           !isNameStart(c);
}

// Digits below 10^19 fit 64 bits.
constexpr std::size_t kMaxPlainDigits = 19;

inline int lowestSetBit(std::uint64_t bits) {
#if defined(__GNUC__)
    return __builtin_ctzll(bits);
#else
    int n = 0;
    for (; !(bits & 1); bits >>= 1) ++n;
    return n;
#endif
}

// The run of digits at p appended to `digits`, read eight bytes at a time without a
// branch per digit: the counts vary from number to number and would be mispredicted.
// `count` is more than kMaxPlainDigits for a longer run, which is left unread after
// at most 32 bytes.
struct DigitRun {
    std::uint64_t digits;
    std::size_t count;
};

inline DigitRun readDigits(const unsigned char* p, std::uint64_t digits) {
    static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    std::size_t total = 0;
    for (;;) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p + total, sizeof chunk);
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        chunk = __builtin_bswap64(chunk);
#endif
        // A byte is a digit when neither subtracting '0' nor adding 0x46 (which takes
        // bytes above '9' to 0x80 and up) sets its top bit. Carries and borrows only
        // disturb the bytes after the first one that is not a digit.
        const std::uint64_t values = chunk - 0x3030303030303030u;
        const std::uint64_t notDigits = (values | (chunk + 0x4646464646464646u)) & 0x8080808080808080u;
        const int n = notDigits ? lowestSetBit(notDigits) / 8 : 8;
        if (n > 0) {
            // The n digits to the top bytes, zeros before them; then pairs, fours, eights.
            std::uint64_t v = values << (8 * (8 - n));
            v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffu;
            v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffu;
            v = (v * 10000 + (v >> 32)) & 0xffffffffu;
            digits = digits * kScale[n] + v;
        }
        total += static_cast<std::size_t>(n);
        // A run of exactly eight is common (a float's fraction): one byte tells.
        if (n < 8 || total > kMaxPlainDigits || !isDigit(p[total])) return {digits, total};
    }
}

// Numbers as RIB writers write them: an optional sign, digits with an optional point,
// an optional exponent. Returns false, having changed nothing, for anything else or
// anything it cannot convert exactly; the general path then decides. `text` must have
// at least kMaxWordLength readable bytes.
bool parsePlainNumber(const unsigned char* text, Token& token, std::size_t& length) {
    // Powers of ten that doubles hold exactly, and the nearest doubles to their inverses.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr double kInversePowersOfTen[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                     1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                                     1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
    const unsigned char* p = text;
    if (*p == '+') ++p;  // as the general path takes it: '+' first, then from_chars's '-'
    const bool negative = *p == '-';
    if (negative) ++p;
    DigitRun run = readDigits(p, 0);
    if (run.count > kMaxPlainDigits) return false;
    p += run.count;
    std::size_t count = run.count, fractionDigits = 0;
    const bool point = *p == '.';
    if (point) {
        run = readDigits(p + 1, run.digits);
        fractionDigits = run.count;
        p += 1 + fractionDigits;
        count += fractionDigits;
    }
    const std::uint64_t digits = run.digits;
    if (count == 0 || count > kMaxPlainDigits) return false;
    int exponent = 0;
    const bool hasExponent = *p == 'e' || *p == 'E';
    if (hasExponent) {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        int exponentDigits = 0;
        // Long exponents go to the general path; counting on past them keeps the sum small.
        for (; isDigit(*p); ++p, ++exponentDigits)
            if (exponentDigits < 4) exponent = exponent * 10 + (*p - '0');
        if (exponentDigits == 0 || exponentDigits > 4) return false;
        if (negativeExponent) exponent = -exponent;
    }
    // The word goes on in a way this does not know ("1.2.3", "1-2").
    if (isNumberChar(*p)) return false;

    if (!point && !hasExponent) {
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        if (digits > limit) return false;  // a real, which the general path makes of it
        token.kind = TokenKind::Integer;
        token.integer = static_cast<std::int32_t>(negative ? 0 - digits : digits);
        token.real = static_cast<float>(token.integer);
        length = static_cast<std::size_t>(p - text);
        return true;
    }
    float value = 0;
    if (digits != 0) {
        const int power = exponent - static_cast<int>(fractionDigits);
        if (digits > (std::uint64_t(1) << 53) || power < -22 || power > 22) return false;
        // The decimal times a power of ten in doubles lies within two units of the
        // double's last place of the exact value (a multiplication instead of a slow
        // division costs one of them). Rounded to float, it gives the float nearest
        // the exact value unless a point halfway between two floats lies that close:
        // the 29 bits a float drops then read near 0x10000000, and the general path
        // decides.
        const auto whole = static_cast<double>(static_cast<std::int64_t>(digits));
        const double scaled = power < 0 ? whole * kInversePowersOfTen[-power] : whole * kPowersOfTen[power];
        std::uint64_t bits;
        std::memcpy(&bits, &scaled, sizeof bits);
        if ((bits & 0x1fffffff) - (0x10000000 - 4) <= 8) return false;
        value = static_cast<float>(scaled);
    }
    token.kind = TokenKind::Real;
    token.real = negative ? -value : value;
    length = static_cast<std::size_t>(p - text);
    return true;
}

std::string octal(int byte) {
    char text[16];
    std::snprintf(text, sizeof text, "0%o", static_cast<unsigned>(byte));
    return text;
}

void setError(Token& token, std::string text, ErrorScope scope = ErrorScope::Value) {
    token.kind = TokenKind::Error;
    token.errorScope = scope;
    token.text = std::move(text);
}

}  // namespace

RibTokenizer::RibTokenizer(ByteSource& source, bool endByte, const ReadLimits& limits)
    : source_(source),
      buffer_(kBufferSize),
      endByte_(endByte),
      maxTextBytes_(limits.maxTextBytes),
      maxNumbers_(limits.maxRequestNumbers) {}

void RibTokenizer::stopInput(Token& token, std::string text) {
    setError(token, std::move(text), ErrorScope::Input);
    ended_ = true;
    position_ = end_;
}

bool RibTokenizer::textFits(std::uint64_t length, const char* what, Token& token) {
    if (length <= maxTextBytes_) return true;
    stopInput(token, std::string(what) + " exceeds " + std::to_string(maxTextBytes_) + " bytes");
    return false;
}

int RibTokenizer::refillAndPeek() {
    if (ended_) return -1;
    position_ = 0;
    end_ = source_.read(buffer_.data(), buffer_.size());
    taken_ += end_;
    if (end_ == 0) {
        ended_ = true;
        return -1;
    }
    return buffer_[0];
}

std::size_t RibTokenizer::ensure(std::size_t want) {
    if (end_ - position_ >= want) return want;
    std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
    while (end_ < want && !ended_) {
        const std::size_t n = source_.read(buffer_.data() + end_, buffer_.size() - end_);
        if (n == 0) ended_ = true;
        end_ += n;
        taken_ += n;
    }
    return std::min(want, end_);
}

void RibTokenizer::next(Token& token) {
    for (;;) {
        // Skip white space straight from the buffer: it is most of an ASCII file
        // after the numbers.
        while (position_ < end_ && isSpace(buffer_[position_])) {
            if (buffer_[position_] == '\n') ++line_;
            ++position_;
        }
        const int c = peek();
        token.line = line_;
        if (c < 0) {
            token.kind = TokenKind::End;
            return;
        }
        if (isSpace(c)) continue;
        if (beginsNoToken(c, endByte_)) {
            skipBadBytes(token);
            return;
        }
        if (c >= 0200) {
            ++position_;
            if (c == kEndByte && endByte_) {
                // Nothing after the end byte belongs to this answer; a program may
                // still be waiting for its next request, so never read on.
                ended_ = true;
                sawEndByte_ = true;
                position_ = end_;
                token.kind = TokenKind::End;
                return;
            }
            token.kind = TokenKind::End;
            if (readBinary(c, token)) return;
            if (token.kind == TokenKind::Error) return;
            continue;  // a definition: no token of its own
        }
        switch (c) {
            case '#':
                skipComment(token);
                return;
            case '[':
                ++position_;
                token.kind = TokenKind::ArrayBegin;
                return;
            case ']':
                ++position_;
                token.kind = TokenKind::ArrayEnd;
                return;
            case '"':
                ++position_;
                readQuotedString(token);
                return;
            default:
                break;
        }
        if (isNumberChar(c) && c != 'e' && c != 'E') {
            readNumber(token);
            return;
        }
        readName(token);
        return;
    }
}

void RibTokenizer::skipBadBytes(Token& token) {
    const int first = buffer_[position_++];
    // The run and the white space inside it, as far as the buffer holds it: one token for
    // what would otherwise be one per byte, and the next buffer's share is another.
    bool more = false;
    for (; position_ < end_; ++position_) {
        const unsigned char c = buffer_[position_];
        if (isSpace(c)) {
            if (c == '\n') ++line_;
        } else if (beginsNoToken(c, endByte_)) {
            more = true;
        } else {
            break;
        }
    }
    std::string text = first >= 0200 ? "reserved binary code " + octal(first)
                                     : std::string("unexpected character ") +
                                           (first >= ' ' && first < 0177 ? "'" + std::string(1, char(first)) + "'"
                                                                         : octal(first));
    if (more) text += " and more bytes that begin no token";
    setError(token, std::move(text));
}

void RibTokenizer::skipComment(Token& token) {
    ++position_;
    token.structural = peek() == '#';
    if (token.structural) ++position_;
    token.kind = TokenKind::Comment;
    token.text.clear();
    // Only as far as needed: a program's answer may end right after a comment, and
    // reading ahead would wait for bytes that never come. So runs are taken from what
    // the buffer holds, and it is refilled only once it is empty.
    for (;;) {
        if (position_ >= end_ && peek() < 0) break;
        const unsigned char* start = buffer_.data() + position_;
        const std::size_t available = end_ - position_;
        std::size_t n = 0;
        while (n < available && start[n] != '\n' && !(endByte_ && start[n] == kEndByte)) ++n;
        if (!textFits(token.text.size() + n, "a comment", token)) return;
        token.text.append(reinterpret_cast<const char*>(start), n);
        position_ += n;
        if (n == available) continue;
        // The end byte is left for next() to see.
        if (start[n] == '\n') {
            ++position_;
            ++line_;
        }
        break;
    }
    if (!token.text.empty() && token.text.back() == '\r') token.text.pop_back();
}

// Numbers and names are gathered a byte at a time through peek(), which refills only
// when the buffer is empty: a word at the very end of a program's answer must not
// make the tokenizer wait for more input.
void RibTokenizer::readNumber(Token& token) {
    char text[kMaxWordLength];
    const char* first = text;
    std::size_t length = 0;
    bool integral = true;
    if (end_ - position_ > kMaxWordLength) {
        // Most numbers lie whole in the buffer: parsed where they are, no copy, and
        // most in one pass by the plain path.
        std::size_t plainLength = 0;
        if (parsePlainNumber(buffer_.data() + position_, token, plainLength)) {
            position_ += plainLength;
            return;
        }
        first = reinterpret_cast<const char*>(buffer_.data() + position_);
        while (length < kMaxWordLength && isNumberChar(first[length])) {
            const char c = first[length++];
            if (c == '.' || c == 'e' || c == 'E') integral = false;
        }
        position_ += length;
    } else {
        for (int c = peek(); c >= 0 && isNumberChar(c) && length < kMaxWordLength; c = peek()) {
            if (c == '.' || c == 'e' || c == 'E') integral = false;
            text[length++] = static_cast<char>(c);
            ++position_;
        }
    }
    if (length == kMaxWordLength) {
        while (isNumberChar(peek())) ++position_;
        setError(token, "number too long");
        return;
    }
    const char* start = first;
    const char* last = first + length;
    // from_chars takes no leading '+'; RIB writers may.
    if (first < last && *first == '+') ++first;
    if (integral) {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last) {
            token.kind = TokenKind::Integer;
            token.integer = value;
            token.real = static_cast<float>(value);
            return;
        }
        // An integer too large for 32 bits is still a fine real.
    }
    float value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        setError(token, "number " + std::string(start, length) + " is out of range");
    } else if (error != std::errc() || end != last) {
        setError(token, "malformed number " + std::string(start, length));
    } else {
        token.kind = TokenKind::Real;
        token.real = value;
    }
}

void RibTokenizer::readName(Token& token) {
    token.text.clear();
    for (int c = peek(); c >= 0 && isNameChar(c); c = peek()) {
        if (token.text.size() == kMaxWordLength) {
            while (isNameChar(peek())) ++position_;
            setError(token,
                     "a request name longer than " + std::to_string(kMaxWordLength) + " characters (\"" +
                         token.text.substr(0, 24) + "...\")",
                     ErrorScope::RequestName);
            return;
        }
        token.text.push_back(static_cast<char>(c));
        ++position_;
    }
    token.kind = TokenKind::Request;
}

void RibTokenizer::readQuotedString(Token& token) {
    token.text.clear();
    for (;;) {
        if (position_ >= end_ && peek() < 0) {
            setError(token, "string not closed before the end of the input");
            return;
        }
        // Copy the plain run up to the next quote, backslash or newline in one go.
        const unsigned char* start = buffer_.data() + position_;
        std::size_t n = 0;
        const std::size_t available = end_ - position_;
        while (n < available && start[n] != '"' && start[n] != '\\' && start[n] != '\n') ++n;
        if (!textFits(token.text.size() + n, "a string", token)) return;
        token.text.append(reinterpret_cast<const char*>(start), n);
        position_ += n;
        if (position_ >= end_) continue;
        const int c = buffer_[position_++];
        if (c == '"') {
            token.kind = TokenKind::String;
            return;
        }
        if (c == '\n') {
            ++line_;
            token.text.push_back('\n');
            continue;
        }
        const int e = peek();
        if (e < 0) continue;
        ++position_;
        switch (e) {
            case 'n':
                token.text.push_back('\n');
                break;
            case 't':
                token.text.push_back('\t');
                break;
            case 'r':
                token.text.push_back('\r');
                break;
            case 'b':
                token.text.push_back('\b');
                break;
            case 'f':
                token.text.push_back('\f');
                break;
            case '\n':
                ++line_;
                break;  // a line continued inside the string
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    for (int digits = 1; digits < 3 && peek() >= '0' && peek() <= '7'; ++digits)
                        value = value * 8 + (buffer_[position_++] - '0');
                    token.text.push_back(static_cast<char>(value & 0377));
                } else {
                    token.text.push_back(static_cast<char>(e));
                }
        }
    }
}

bool RibTokenizer::readBytes(std::size_t count, unsigned char* destination) {
    if (ensure(count) < count) {
        // The input ends inside the operand: what is left of it is no token either.
        position_ = end_;
        return false;
    }
    std::memcpy(destination, buffer_.data() + position_, count);
    position_ += count;
    return true;
}

bool RibTokenizer::readBigEndian(std::size_t width, std::uint32_t& value) {
    unsigned char bytes[4];
    if (!readBytes(width, bytes)) return false;
    value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return true;
}

bool RibTokenizer::readByteString(std::size_t length, std::string& text) {
    // Taken as it arrives: an announced length the input does not hold costs nothing.
    text.clear();
    while (length > 0) {
        if (position_ >= end_ && peek() < 0) return false;
        const std::size_t n = std::min(length, end_ - position_);
        text.append(reinterpret_cast<const char*>(buffer_.data() + position_), n);
        position_ += n;
        length -= n;
    }
    return true;
}

bool RibTokenizer::readEncodedString(std::string& text, Token& token) {
    Token operand;
    const int c = peek();
    if (c < 0) return false;
    if (c == '"') {
        ++position_;
        readQuotedString(operand);
    } else if (c >= kShortStringCode && c <= kLongStringCode + 3) {
        ++position_;
        readBinary(c, operand);
    } else if (c == kStringRefCode || c == kStringRefCode + 1) {
        ++position_;
        readBinary(c, operand);
    } else {
        return false;
    }
    if (operand.kind == TokenKind::Error && operand.errorScope == ErrorScope::Input) {
        token = std::move(operand);
        return false;
    }
    if (operand.kind != TokenKind::String) return false;
    text = std::move(operand.text);
    return true;
}

bool RibTokenizer::readBinary(int code, Token& token) {
    if (code <= kFixedPointLast) {
        const std::size_t width = (code & 3) + 1;
        const int fractionBytes = (code - kIntegerCode) >> 2;
        std::uint32_t raw = 0;
        if (!readBigEndian(width, raw)) {
            setError(token, "input ends inside a number");
            return false;
        }
        // Sign-extend from the operand's own width.
        const unsigned shift = 32 - 8 * static_cast<unsigned>(width);
        const std::int32_t value = static_cast<std::int32_t>(raw << shift) >> shift;
        if (fractionBytes == 0) {
            token.kind = TokenKind::Integer;
            token.integer = value;
            token.real = static_cast<float>(value);
        } else {
            token.kind = TokenKind::Real;
            token.real = static_cast<float>(static_cast<double>(value) / double(1u << (8 * fractionBytes)));
        }
        return true;
    }
    if (code < kLongStringCode) {
        if (!readByteString(code - kShortStringCode, token.text)) {
            setError(token, "input ends inside a string");
            return false;
        }
        token.kind = TokenKind::String;
        return true;
    }
    if (code < kFloatCode) {
        std::uint32_t length = 0;
        if (!readBigEndian((code & 3) + 1, length)) {
            setError(token, "input ends inside a string");
            return false;
        }
        if (!textFits(length, "a string", token)) return false;
        if (!readByteString(length, token.text)) {
            setError(token, "input ends inside a string");
            return false;
        }
        token.kind = TokenKind::String;
        return true;
    }
    if (code == kFloatCode) {
        std::uint32_t bits = 0;
        if (!readBigEndian(4, bits)) {
            setError(token, "input ends inside a float");
            return false;
        }
        std::memcpy(&token.real, &bits, 4);
        token.kind = TokenKind::Real;
        return true;
    }
    if (code == kDoubleCode) {
        std::uint32_t high = 0, low = 0;
        if (!readBigEndian(4, high) || !readBigEndian(4, low)) {
            setError(token, "input ends inside a double");
            return false;
        }
        const std::uint64_t bits = (std::uint64_t(high) << 32) | low;
        double value;
        std::memcpy(&value, &bits, 8);
        token.real = static_cast<float>(value);
        token.kind = TokenKind::Real;
        return true;
    }
    if (code == kRequestCode) {
        unsigned char number = 0;
        if (!readBytes(1, &number)) {
            setError(token, "input ends inside a request number");
            return false;
        }
        if (requestNames_[number].empty()) {
            setError(token, "request number " + std::to_string(number) + " used before it was defined");
            return false;
        }
        token.kind = TokenKind::Request;
        token.text = requestNames_[number];
        return true;
    }
    if (code >= kFloatArrayCode && code < kDefineRequestCode) {
        std::uint32_t count = 0;
        if (!readBigEndian((code & 3) + 1, count)) {
            setError(token, "input ends inside a float array");
            return false;
        }
        if (count > maxNumbers_) {
            stopInput(token, "an array of " + std::to_string(count) + " numbers exceeds " + std::to_string(maxNumbers_));
            return false;
        }
        token.reals.clear();
        // Grown as the floats arrive, never reserved from the announced count.
        while (count > 0) {
            const std::size_t want = std::min<std::size_t>(std::size_t(count) * 4, kBufferSize);
            const std::size_t have = ensure(want) / 4;
            if (have == 0) {
                setError(token, "input ends inside a float array");
                return false;
            }
            const unsigned char* p = buffer_.data() + position_;
            for (std::size_t i = 0; i < have; ++i, p += 4) {
                const std::uint32_t bits =
                    (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
                float value;
                std::memcpy(&value, &bits, 4);
                token.reals.push_back(value);
            }
            position_ += have * 4;
            count -= static_cast<std::uint32_t>(have);
        }
        token.kind = TokenKind::RealArray;
        return true;
    }
    if (code == kDefineRequestCode) {
        unsigned char number = 0;
        std::string name;
        if (!readBytes(1, &number) || !readEncodedString(name, token)) {
            if (token.kind != TokenKind::Error) setError(token, "malformed request definition");
            return false;
        }
        if (name.size() > kMaxWordLength) {
            setError(token, "a defined request name longer than " + std::to_string(kMaxWordLength) + " characters");
            return false;
        }
        requestNames_[number] = std::move(name);
        return false;
    }
    if (code == kDefineStringCode || code == kDefineStringCode + 1) {
        std::uint32_t number = 0;
        std::string text;
        if (!readBigEndian(code - kDefineStringCode + 1, number) || !readEncodedString(text, token)) {
            if (token.kind != TokenKind::Error) setError(token, "malformed string definition");
            return false;
        }
        // Every definition stays for the rest of the stream: together they are one text.
        definedTextBytes_ += text.size();
        if (!textFits(definedTextBytes_, "the strings a binary stream defines", token)) return false;
        if (number >= definedStrings_.size()) {
            definedStrings_.resize(number + 1);
            stringDefined_.resize(number + 1);
        }
        definedStrings_[number] = std::move(text);
        stringDefined_[number] = true;
        return false;
    }
    // A string reference: every other code begins no token and never comes here.
    std::uint32_t number = 0;
    if (!readBigEndian(code - kStringRefCode + 1, number)) {
        setError(token, "input ends inside a string reference");
        return false;
    }
    if (number >= definedStrings_.size() || !stringDefined_[number]) {
        setError(token, "string number " + std::to_string(number) + " used before it was defined");
        return false;
    }
    token.kind = TokenKind::String;
    token.text = definedStrings_[number];
    return true;
}

}  // namespace ri::reader
