// The bytes of binary requests, against the binary encoding table. A stream that ends
// on a binary request ends with a line end, as text files do.
#include <cstring>

#include "Requests.h"
#include "RibTestSupport.h"

namespace ri::test {
namespace {

using Bytes = std::string;

// Builds a string from byte values. Appending one at a time keeps zero bytes, which a string made
// from a literal would end at.
Bytes b(std::initializer_list<int> bytes) {
    Bytes out;
    for (int v : bytes) out.push_back(static_cast<char>(v));
    return out;
}
int number(Request r) { return static_cast<int>(r); }
// 0314 defines a request number by name, given as a short string (0220 + length).
Bytes define(Request r, const char* name) {
    // "Sides" has 5 characters, so its length byte is 0225. This form holds up to 15 characters,
    // because 0220 + 16 would be 0240, the code that announces a long string.
    return b({0314, number(r), 0220 + static_cast<int>(std::strlen(name))}) + name;
}
Bytes use(Request r) { return b({0246, number(r)}); }

class BinaryEncoding : public RibFileTest {
  protected:
    // Switches the stream to binary before making the calls, since the option governs what is
    // written after it. The expected bodies begin with the first request of calls.
    Written writeBinary(const std::function<void()>& calls) {
        return write([&] {
            static StringValue binary("binary");
            RiOption(tok("rib"), tok("format"), binary.value(), RI_NULL);
            calls();
        });
    }
};

TEST_F(BinaryEncoding, RequestsAreDefinedOnceThenUsedByNumber) {
    const Written w = writeBinary([] {
        RiSides(2);
        RiTranslate(1, 2, -3);
        RiSides(-2);
    });
    // The second RiSides has no definition, only the number. Small integers take 0200 and one
    // byte, -2 being 0xfe in two's complement; floats take 0244 and four bytes, highest first, so
    // -3 is c0 40 00 00.
    EXPECT_EQ(w.body(), define(Request::Sides, "Sides") + use(Request::Sides) + b({0200, 2}) +
                            define(Request::Translate, "Translate") + use(Request::Translate) +
                            b({0244, 0x3f, 0x80, 0, 0, 0244, 0x40, 0, 0, 0, 0244, 0xc0, 0x40, 0, 0}) +
                            use(Request::Sides) + b({0200, 0xfe}) + "\n");
}

TEST_F(BinaryEncoding, IntegersTakeTheFewestBytesThatKeepTheirSign) {
    const Written w = writeBinary([] { RiQuantize(RI_RGBA, 70000, -300, 0x12345678, 0.5f); });
    // 0200 to 0203 stand for one to four bytes. 70000 is 0x011170 and needs three, -300 is 0xfed4
    // in two, and 0x12345678 takes all four.
    EXPECT_EQ(w.body(), define(Request::Quantize, "Quantize") + use(Request::Quantize) + b({0224}) + "rgba" +
                            b({0202, 0x01, 0x11, 0x70, 0201, 0xfe, 0xd4, 0203, 0x12, 0x34, 0x56, 0x78}) +
                            b({0244, 0x3f, 0, 0, 0}) + "\n");
}

TEST_F(BinaryEncoding, TokensAreDefinedOnceAndFloatArraysAreCounted) {
    // Static so that the lambda can use it without a capture.
    static RtFloat P[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const Written w = writeBinary([] {
        RiPolygon(3, RI_P, P, RI_NULL);
        RiPolygon(3, RI_P, P, RI_NULL);
    });
    // 0310 announces a float array whose count fits in one byte, here 9; the 36 bytes after it
    // carry no marker per value.
    const Bytes floats = b({0310, 9}) + b({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                         b({0x3f, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + b({0, 0, 0, 0, 0x3f, 0x80, 0, 0, 0, 0, 0, 0});
    // 0315 ties the token "P" to number 0, and 0317 with that number stands for it from then on,
    // so the second polygon repeats only the reference and the floats.
    EXPECT_EQ(w.body(), define(Request::Polygon, "Polygon") + use(Request::Polygon) + b({0315, 0, 0221}) + "P" +
                            b({0317, 0}) + floats + use(Request::Polygon) + b({0317, 0}) + floats + "\n");
}

TEST_F(BinaryEncoding, LongStringsIntegerArraysAndBackToText) {
    static RtInt nverts[] = {3};
    static RtInt verts[] = {0, 1, 2};
    // Uses write directly because this stream changes format twice, to binary and back.
    const Written w = write([] {
        static StringValue binary("binary"), ascii("ascii");
        RiOption(tok("rib"), tok("format"), binary.value(), RI_NULL);
        RiSurface(tok("a_long_shader_name"), RI_NULL);
        RiPointsPolygons(1, nverts, verts, RI_NULL);
        RiOption(tok("rib"), tok("format"), ascii.value(), RI_NULL);
        RiSides(1);
    });
    // The 18 characters of the name are too many for the short form, so 0240 and a length byte
    // precede them. Integer arrays have no counted form here: they stay in text brackets with each
    // integer encoded singly. A line end separates the last binary request from the text that
    // follows.
    EXPECT_EQ(w.body(), define(Request::Surface, "Surface") + use(Request::Surface) + b({0240, 18}) +
                            "a_long_shader_name" + define(Request::PointsPolygons, "PointsPolygons") +
                            use(Request::PointsPolygons) + "[" + b({0200, 3}) + "][" + b({0200, 0, 0200, 1, 0200, 2}) +
                            "]\nSides 1\n");
}

TEST_F(BinaryEncoding, CommentsStayTextInABinaryStream) {
    const Written w = writeBinary([] {
        RiSides(2);
        RiArchiveRecord(RI_COMMENT, "%s", "note");
    });
    // The comment brings its own line end, so none is added at the end of the stream.
    EXPECT_EQ(w.body(), define(Request::Sides, "Sides") + use(Request::Sides) + b({0200, 2}) + "#note\n");
}

}  // namespace
}  // namespace ri::test
