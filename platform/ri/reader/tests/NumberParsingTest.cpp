// Numbers in ASCII RIB read as std::from_chars reads them, bit for bit, whatever form
// the writer chose: our own shortest floats, printf's forms, integers, and the odd
// forms people type.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ByteSource.h"
#include "RibTokenizer.h"

namespace ri::reader {
namespace {

// What a number token holds, as from_chars makes it of the text: an integer when the
// text has no point or exponent and fits 32 bits, else a float; else an error.
struct Expected {
    TokenKind kind;
    std::int32_t integer = 0;
    std::uint32_t realBits = 0;
};

Expected fromChars(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first < last && *first == '+') ++first;
    if (text.find_first_of(".eE") == std::string::npos) {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last) return {TokenKind::Integer, value, 0};
    }
    float value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return {TokenKind::Error};
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return {TokenKind::Real, 0, bits};
}

// Tokenizes all the texts at once, as one RIB stream of numbers.
void expectAllReadAsFromChars(const std::vector<std::string>& texts) {
    std::string input;
    for (const std::string& text : texts) input += text + " ";
    MemorySource source(input.data(), input.size());
    RibTokenizer tokenizer(source);
    Token token;
    for (const std::string& text : texts) {
        tokenizer.next(token);
        const Expected expected = fromChars(text);
        ASSERT_EQ(token.kind, expected.kind) << text;
        if (expected.kind == TokenKind::Integer) {
            ASSERT_EQ(token.integer, expected.integer) << text;
        } else if (expected.kind == TokenKind::Real) {
            std::uint32_t bits;
            std::memcpy(&bits, &token.real, sizeof bits);
            ASSERT_EQ(bits, expected.realBits) << text;
        }
    }
}

TEST(NumberParsing, OddFormsReadAsBefore) {
    expectAllReadAsFromChars({"0", "-0", "+7", "+-1", "007", "2147483647", "-2147483648", "2147483648",
                              "-2147483649", "99999999999999999999", "1.", ".5", "-.5", "0.0", "-0.0", "1e5",
                              "1E+05", "1e-07", "2.5e-3", "1.17549435e-38", "3.40282347e+38", "1e39", "1e-50",
                              "0.0000000000000000000000001", "123456789012345678901234567890", "1.2.3", "1-2",
                              "1e", "1e+", "-", "+", ".", "1.5e0003", "1.5e00003", "12345678.87654321",
                              "16777217.0", "16777219.0", "1.6777217e7", "33554434.0", "16777217.000000001",
                              "0.100000001490116119384765625", "3.141592653589793238", "8388608.5"});
}

TEST(NumberParsing, EveryFormOfRandomValuesReadsAsBefore) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    std::uniform_real_distribution<double> spread(-20.0, 20.0);
    std::vector<std::string> texts;
    char text[64];
    for (int i = 0; i < 40000; ++i) {
        std::uint32_t bits = anyBits(random);
        float anyFloat;
        std::memcpy(&anyFloat, &bits, sizeof anyFloat);
        const float value = static_cast<float>(spread(random));
        for (float v : {anyFloat, value}) {
            if (!std::isfinite(v)) continue;
            texts.emplace_back(text, std::to_chars(text, text + sizeof text, v).ptr);
            std::snprintf(text, sizeof text, "%.9g", double(v));
            texts.emplace_back(text);
            std::snprintf(text, sizeof text, "%.6f", double(v));
            texts.emplace_back(text);
            std::snprintf(text, sizeof text, "%e", double(v));
            texts.emplace_back(text);
        }
        // Decimals between floats, where rounding decides.
        std::snprintf(text, sizeof text, "%.17g", spread(random));
        texts.emplace_back(text);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(anyBits(random)));
        texts.emplace_back(text);
    }
    expectAllReadAsFromChars(texts);
}

}  // namespace
}  // namespace ri::reader
