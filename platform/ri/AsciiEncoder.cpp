/*
 * Turns encoder calls into RIB text appended to the sink. A caller writes a request name, then its
 * arguments, then ends the request, which ends the line; arguments bring their own leading space,
 * so nothing has to look ahead. Numbers are formatted directly in space reserved from the sink,
 * and advance then commits them up to the end of the text. The float paths share one count of
 * non-finite values, which grows until it is taken and reset.
 */
#include "AsciiEncoder.h"

#include <charconv>
#include <cstring>

#include "FloatText.h"

namespace ri {

namespace {
// One separating space plus the longest 32-bit value, -2147483648, which has 11 characters.
constexpr std::size_t kMaxIntText = 12;
constexpr std::size_t kValuesPerReserve = 4096;

// The escape of a byte that must not appear as itself inside a string, or null.
inline const char* namedEscape(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        // Null tells quoted to fall back on the octal form; it asks only about bytes that
        // needsEscape has picked out.
        default:
            return nullptr;
    }
}

// Control bytes and bytes of 0200 and above are written as octal escapes: the latter
// would otherwise look like binary RIB to a reader that mixes both.
inline bool needsEscape(unsigned char c) { return c < 0x20 || c >= 0x7f || c == '"' || c == '\\'; }
}  // namespace

void AsciiEncoder::request(Request request) {
    const char* name = requestName(request);
    sink_.write(name, std::strlen(name));
}

void AsciiEncoder::request(std::string_view name) { sink_.write(name.data(), name.size()); }

void AsciiEncoder::endRequest() { sink_.put('\n'); }

void AsciiEncoder::integer(RtInt value) {
    char* out = sink_.reserve(kMaxIntText);
    *out++ = ' ';
    sink_.advance(std::to_chars(out, out + kMaxIntText, value).ptr);
}

void AsciiEncoder::real(RtFloat value) {
    char* out = sink_.reserve(1 + kFloatScratch);
    *out++ = ' ';
    sink_.advance(writeFloat(out, value, nonFinite_));
}

void AsciiEncoder::string(std::string_view text) {
    sink_.put(' ');
    quoted(text);
}

// Copies runs of plain bytes whole and breaks them only at an escape. For a"b it writes a when it
// meets the quote, then the escape, and b after the loop.
void AsciiEncoder::quoted(std::string_view text) {
    sink_.put('"');
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c)) continue;
        sink_.write(text.data() + plainStart, i - plainStart);
        plainStart = i + 1;
        if (const char* escape = namedEscape(c)) {
            sink_.write(escape, std::strlen(escape));
        } else {
            // Always three digits, so a digit that follows in the text cannot be read as part of
            // the escape. Byte 0xE9 gives 3, 5 and 1, hence \351.
            const char octal[4] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                                   static_cast<char>('0' + (c & 7))};
            sink_.write(octal, sizeof octal);
        }
    }
    sink_.write(text.data() + plainStart, text.size() - plainStart);
    sink_.put('"');
}

void AsciiEncoder::integers(const RtInt* values, std::size_t n) {
    sink_.write(" [", 2);
    for (std::size_t i = 0; i < n; ++i) {
        char* out = sink_.reserve(kMaxIntText);
        if (i > 0) *out++ = ' ';
        sink_.advance(std::to_chars(out, out + kMaxIntText, values[i]).ptr);
    }
    sink_.put(']');
}

void AsciiEncoder::reals(const RtFloat* values, std::size_t n) {
    sink_.write(" [", 2);
    if (parallelism_.parallel() && n >= ParallelFloatText::kMinimumValues) {
        // The parallel writer returns its count of non-finite values, while the serial path below
        // updates the member itself.
        nonFinite_ += parallelText_.write(values, n, parallelism_, sink_);
        sink_.put(']');
        return;
    }
    std::size_t i = 0;
    // With 10000 values the blocks are 4096, 4096 and 1808. Only the first passes false for i > 0,
    // as its first value directly follows the bracket.
    while (i < n) {
        // One reserve per block keeps the per-value work to formatting alone.
        const std::size_t block = n - i < kValuesPerReserve ? n - i : kValuesPerReserve;
        char* out = sink_.reserve(block * kMaxFloatText + kFloatScratch);
        sink_.advance(writeFloats(out, values + i, block, i > 0, nonFinite_));
        i += block;
    }
    sink_.put(']');
}

void AsciiEncoder::strings(const char* const* values, std::size_t n) {
    sink_.write(" [", 2);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) sink_.put(' ');
        // A null entry still writes an empty string, so the array keeps its length and later
        // entries their positions.
        quoted(values[i] ? values[i] : "");
    }
    sink_.put(']');
}

void AsciiEncoder::realWithPoint(RtFloat value) {
    char* out = sink_.reserve(kMaxFloatText + 2);
    char* end = writeFloat(out, value, nonFinite_);
    bool whole = true;
    // Text made only of digits and a minus sign would read back as an integer, so 3 becomes 3.0. A
    // point or an exponent, as in 0.5 or 1e+20, already marks a float and is left alone.
    for (const char* c = out; c < end; ++c) whole = whole && (*c == '-' || (*c >= '0' && *c <= '9'));
    if (whole) {
        *end++ = '.';
        *end++ = '0';
    }
    sink_.advance(end);
}

void AsciiEncoder::realShowingType(RtFloat value) {
    sink_.put(' ');
    realWithPoint(value);
}

void AsciiEncoder::realsShowingType(const RtFloat* values, std::size_t n) {
    sink_.write(" [", 2);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) sink_.put(' ');
        realWithPoint(values[i]);
    }
    sink_.put(']');
}

std::size_t AsciiEncoder::takeNonFiniteCount() {
    const std::size_t n = nonFinite_;
    nonFinite_ = 0;
    return n;
}

}  // namespace ri
