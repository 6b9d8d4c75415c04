/*
 * Writes encoder calls as binary RIB codes into the sink. The first use of a request name or token
 * writes a definition that gives it a number, and later uses write just that number. The bytes
 * therefore depend on what was written before, so one encoder has to serve one stream from its
 * start. Library requests are numbered by their enum value, other requests from Request::Count
 * upward, and tokens from 0 in a separate series. Integers, lengths and token numbers go out in
 * the fewest bytes that hold them.
 */
#include "BinaryEncoder.h"

#include <cstdint>
#include <cstring>

namespace ri {

namespace {
constexpr unsigned char kInteger = 0200;
// The length is added to this code, so lengths 0 to 15 use 0220 to 0237 and stop just below
// kLongString.
constexpr unsigned char kShortString = 0220;
constexpr unsigned char kLongString = 0240;
constexpr unsigned char kFloat = 0244;
constexpr unsigned char kRequest = 0246;
constexpr unsigned char kFloatArray = 0310;
constexpr unsigned char kDefineRequest = 0314;
// counted adds the byte count less one, so definitions use 0315 and 0316. A three-byte number
// would give 0317, which is already kStringReference.
constexpr unsigned char kDefineString = 0315;
constexpr unsigned char kStringReference = 0317;
// Two-byte string numbers are the most a stream can define.
constexpr std::size_t kMaxTokenNumbers = 65536;
constexpr std::size_t kFloatsPerReserve = 4096;

// Zero still takes one byte; 255 takes one and 256 takes two.
inline unsigned bytesFor(std::uint64_t value) {
    return value < 0x100 ? 1 : value < 0x10000 ? 2 : value < 0x1000000 ? 3 : 4;
}

// Takes a 64-bit count so that the test means the same where size_t has 32 bits.
inline bool fitsFourBytes(std::uint64_t n) { return n <= 0xffffffffu; }

inline char* putFloat(char* out, RtFloat value) {
    std::uint32_t bits;
    // Copying the bytes avoids reading a float through an integer pointer, and the copy at the end
    // lets out point to any address, aligned or not. 1.0 is 0x3f800000 and goes out as 3f 80 00
    // 00.
    std::memcpy(&bits, &value, 4);
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    bits = __builtin_bswap32(bits);  // one instruction where the compiler would not merge the bytes
#else
    const unsigned char be[4] = {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                                 static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
    std::memcpy(&bits, be, 4);
#endif
    std::memcpy(out, &bits, 4);
    return out + 4;
}
}  // namespace

void BinaryEncoder::counted(unsigned char code, std::uint32_t value, unsigned bytes) {
    // Five bytes hold the code and the widest value. For 300 in two bytes the output is the code
    // plus 1, then 01 and 2c.
    char* out = sink_.reserve(5);
    *out++ = static_cast<char>(code + bytes - 1);
    for (unsigned i = bytes; i-- > 0;) *out++ = static_cast<char>(value >> (8 * i));
    sink_.advance(out);
}

void BinaryEncoder::useRequest(unsigned number, std::string_view name) {
    // The definition has to come before the first use, and the use is written even right after it.
    // The number must be below 256: it indexes the bitset and is written as one byte.
    if (!definedRequests_[number]) {
        definedRequests_[number] = true;
        const char define[2] = {static_cast<char>(kDefineRequest), static_cast<char>(number)};
        sink_.write(define, 2);
        string(name);
    }
    const char use[2] = {static_cast<char>(kRequest), static_cast<char>(number)};
    sink_.write(use, 2);
}

void BinaryEncoder::request(Request request) { useRequest(static_cast<unsigned char>(request), requestName(request)); }

void BinaryEncoder::request(std::string_view name) {
    auto found = otherRequests_.find(std::string(name));
    if (found == otherRequests_.end()) {
        // Entries are never removed from the map, so its size gives the next free number and none
        // is given twice.
        const auto number = static_cast<unsigned>(Request::Count) + otherRequests_.size();
        if (number > 255) {
            // Every request number is taken: the name as ASCII, which binary RIB may
            // hold between its codes, followed by a space that ends it.
            sink_.write(name.data(), name.size());
            sink_.put(' ');
            return;
        }
        found = otherRequests_.emplace(std::string(name), number).first;
    }
    useRequest(found->second, name);
}

void BinaryEncoder::integer(RtInt value) {
    // The smallest width whose sign-extended bytes give the value back.
    unsigned bytes = 4;
    // The sign bit limits each width: 127 fits one byte, but 128 needs two, 00 80, because a lone
    // 80 would read back as -128.
    if (value >= -0x80 && value < 0x80)
        bytes = 1;
    else if (value >= -0x8000 && value < 0x8000)
        bytes = 2;
    else if (value >= -0x800000 && value < 0x800000)
        bytes = 3;
    counted(kInteger, static_cast<std::uint32_t>(value), bytes);
}

void BinaryEncoder::real(RtFloat value) {
    char* out = sink_.reserve(5);
    *out++ = static_cast<char>(kFloat);
    sink_.advance(putFloat(out, value));
}

void BinaryEncoder::string(std::string_view text) {
    if (text.size() < 16) {
        sink_.put(static_cast<char>(kShortString + text.size()));
    } else {
        const auto length = static_cast<std::uint64_t>(text.size());
        counted(kLongString, static_cast<std::uint32_t>(length), bytesFor(length));
    }
    sink_.write(text.data(), text.size());
}

void BinaryEncoder::token(std::string_view text) {
    auto found = tokenNumbers_.find(std::string(text));
    if (found == tokenNumbers_.end()) {
        // The lookup comes first, so tokens numbered before the table filled up keep their short
        // form; only new ones are written out in full each time.
        if (tokenNumbers_.size() >= kMaxTokenNumbers) {
            string(text);
            return;
        }
        const auto number = static_cast<unsigned>(tokenNumbers_.size());
        found = tokenNumbers_.emplace(std::string(text), number).first;
        counted(kDefineString, number, bytesFor(number));
        string(text);
    }
    // Reached on the first use too: the definition only assigns the number, and this reference is
    // what puts the token in the request.
    counted(kStringReference, found->second, bytesFor(found->second));
}

void BinaryEncoder::integers(const RtInt* values, std::size_t n) {
    sink_.put('[');
    // Each element picks its own width, so {1, 300} is written as 0200 01 and 0201 01 2c between
    // the brackets.
    for (std::size_t i = 0; i < n; ++i) integer(values[i]);
    sink_.put(']');
}

void BinaryEncoder::reals(const RtFloat* values, std::size_t n) {
    if (!fitsFourBytes(n)) {
        // Beyond what a four-byte length can count: an array of single floats.
        sink_.put('[');
        for (std::size_t i = 0; i < n; ++i) real(values[i]);
        sink_.put(']');
        return;
    }
    // The count is of floats, not bytes: three floats give 0310, 03 and twelve bytes of data. An
    // empty array is a count of 0 with nothing after it.
    counted(kFloatArray, static_cast<std::uint32_t>(n), bytesFor(n));
    std::size_t i = 0;
    while (i < n) {
        const std::size_t block = n - i < kFloatsPerReserve ? n - i : kFloatsPerReserve;
        char* out = sink_.reserve(block * 4);
        for (std::size_t end = i + block; i < end; ++i) out = putFloat(out, values[i]);
        sink_.advance(out);
    }
}

void BinaryEncoder::strings(const char* const* values, std::size_t n) {
    sink_.put('[');
    // Elements go through string, not token, so repeated ones are written out again and take no
    // token numbers. Null becomes an empty string, which keeps the positions of the others.
    for (std::size_t i = 0; i < n; ++i) string(values[i] ? values[i] : "");
    sink_.put(']');
}

}  // namespace ri
