#include "ShortestFloat.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace ri {

// The fast path needs 128-bit integers and little-endian words; elsewhere (32-bit
// builds among them) std::to_chars writes every value.
#if defined(__SIZEOF_INT128__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

namespace {

// The float's rounding interval, scaled by 10^f, is worked out exactly in 128-bit
// integers when f stays within this table: every float from about 1e-18 to 1e8, which
// is where scene data lives. Other values go to std::to_chars.
struct PowersOfFive {
    std::uint64_t value[28];
    constexpr PowersOfFive() : value() {
        std::uint64_t p = 1;
        for (auto& v : value) v = p, p *= 5;
    }
};
constexpr PowersOfFive kPowersOfFive;
constexpr int kMaxShift = 60;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// x / 2^shift and its fraction, left-aligned in 64 bits, for 0 < shift < 64: written
// out so that the compiler need not allow for shifts of 64 or more.
inline std::uint64_t integerPart(unsigned __int128 x, int shift) {
    return (static_cast<std::uint64_t>(x) >> shift) | (static_cast<std::uint64_t>(x >> 64) << (64 - shift));
}
inline std::uint64_t fractionBits(unsigned __int128 x, int shift) { return static_cast<std::uint64_t>(x) << (64 - shift); }

// Digits of n < 10^9, without a loop: the counts of hair data vary from value to
// value, and branches on them would be mispredicted.
int digitCount(std::uint64_t n) {
    return 1 + (n >= 10) + (n >= 100) + (n >= 1000) + (n >= 10000) + (n >= 100000) + (n >= 1000000) +
           (n >= 10000000) + (n >= 100000000);
}

// The eight digits of n < 10^8 as the bytes of a little-endian word, first digit in
// the lowest byte: split into halves, pairs and single digits in all lanes at once.
std::uint64_t eightDigits(std::uint64_t n) {
    std::uint64_t v = (n / 10000) | ((n % 10000) << 32);
    std::uint64_t t = ((v * 5243) >> 19) & 0x0000007f0000007fu;  // each half / 100
    v = t | ((v - t * 100) << 16);
    t = ((v * 103) >> 10) & 0x000f000f000f000fu;  // each pair / 10
    v = t | ((v - t * 10) << 8);
    return v | 0x3030303030303030u;
}

inline void store8(char* to, std::uint64_t bytes) { std::memcpy(to, &bytes, sizeof bytes); }

// d × 10^k as printf's %f or %e would print it with exactly d's digits, whichever is
// shorter, %f on a tie: the choice std::to_chars makes. The digits stay in registers
// and go out in whole words, some of which overlap, none of which is read back.
char* putDecimal(char* out, std::uint64_t d, int k) {
    const int n = digitCount(d);
    std::uint64_t rest = eightDigits(n == 9 ? d % 100000000 : d);
    char first;
    if (n == 9) {
        first = static_cast<char>('0' + d / 100000000);
    } else {
        rest >>= 8 * (8 - n);
        first = static_cast<char>(rest);
        rest >>= 8;
    }
    // rest: the n - 1 digits after the first.
    const int exponent = k + n - 1;
    const int fixedLength = k >= 0 ? n + k : (n > -k ? n + 1 : 2 - k);
    const int scientificLength = n + (n > 1) + 4;  // a float's exponent has two digits
    if (fixedLength <= scientificLength) {
        if (k >= 0) {
            // At most five zeros follow before %e is shorter.
            out[0] = first;
            store8(out + 1, rest);
            std::memcpy(out + n, "00000000", 8);
            return out + n + k;
        }
        if (n > -k) {
            const int integral = n + k;
            out[0] = first;
            store8(out + 1, rest);
            store8(out + integral + 1, rest >> (8 * (integral - 1)));
            out[integral] = '.';
            return out + n + 1;
        }
        // At most three zeros follow the point before %e is shorter.
        std::memcpy(out, "0.000000", 8);
        char* digits = out + 2 - k - n;
        digits[0] = first;
        store8(digits + 1, rest);
        return out + 2 - k;
    }
    out[0] = first;
    out[1] = '.';
    store8(out + 2, rest);
    char* p = out + (n > 1 ? n + 1 : 1);
    p[0] = 'e';
    p[1] = exponent < 0 ? '-' : '+';
    std::memcpy(p + 2, kDigitPairs + 2 * (exponent < 0 ? -exponent : exponent), 2);
    return p + 4;
}

}  // namespace

char* writeShortestFloat(char* out, RtFloat value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t fraction = bits & 0x7fffff;
    const std::uint32_t biased = (bits >> 23) & 0xff;
    if ((bits << 1) == 0) {
        if (bits >> 31) *out++ = '-';
        *out++ = '0';
        return out;
    }
    // value = m × 2^e; the values that read back as it lie between the midpoints to its
    // neighbours, (4m - lowerGap) × 2^(e-2) and (4m + 2) × 2^(e-2): an interval 2^e
    // wide, or 0.75 × 2^e at a power of two, whose lower neighbour is nearer.
    const int e = static_cast<int>(biased) - 150;
    const std::uint64_t m = fraction | 0x800000;
    const std::uint64_t lowerGap = (fraction == 0 && biased > 1) ? 1 : 2;
    // Scaled by 10^-k with k = floor(log10(2^e)), the interval is 1 to 10 units wide:
    // it holds an integer, and at most one multiple of ten.
    int k = (e * 78913) >> 18;
    // v × 10^-k = exact / 2^shift, in products of at most 26 and 63 bits.
    int shift = 2 - e + k;
    if (biased == 0 || biased == 0xff || k > 0 || -k >= 27 || shift <= 1 || shift > kMaxShift)
        return std::to_chars(out, out + kMaxShortestFloat, value).ptr;
    using u128 = unsigned __int128;
    // The narrower interval at a power of two may fall under one unit: one digit more.
    if (lowerGap == 1 && (u128(3) * kPowersOfFive.value[-k]) >> shift == 0) --k, --shift;
    const std::uint64_t scale = kPowersOfFive.value[-k];
    const u128 low = u128(4 * m - lowerGap) * scale;
    const u128 exact = u128(4 * m) * scale;
    const u128 high = u128(4 * m + 2) * scale;
    if (bits >> 31) *out++ = '-';

    // A midpoint reads back as the neighbour with the even significand.
    const bool boundsRead = (m & 1) == 0;
    // Candidates d × 10^k read back for d in [lo, hi].
    const std::uint64_t lo = integerPart(low, shift) + (fractionBits(low, shift) != 0 || !boundsRead);
    const std::uint64_t hi = integerPart(high, shift) - (fractionBits(high, shift) == 0 && !boundsRead);
    const std::uint64_t tens = hi / 10 * 10;
    if (tens >= lo && tens > 0) {
        // The one candidate a digit shorter, and perhaps shorter still.
        std::uint64_t d = tens / 10;
        ++k;
        while (d % 10 == 0) d /= 10, ++k;
        return putDecimal(out, d, k);
    }
    // The nearest candidate, half to even.
    const std::uint64_t vr = integerPart(exact, shift);
    const std::uint64_t rest = fractionBits(exact, shift);
    constexpr std::uint64_t kHalf = std::uint64_t(1) << 63;
    std::uint64_t d = vr + (rest > kHalf || (rest == kHalf && (vr & 1)));
    if (d < lo) d = lo;
    if (d > hi) d = hi;
    return putDecimal(out, d, k);
}

#else

char* writeShortestFloat(char* out, RtFloat value) { return std::to_chars(out, out + kMaxShortestFloat, value).ptr; }

#endif

}  // namespace ri
