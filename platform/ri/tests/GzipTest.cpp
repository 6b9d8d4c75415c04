// Gzip output reads back through zlib to the bytes the plain output has.
#include <zlib.h>

#include "RibTestSupport.h"

namespace ri::test {
namespace {

// A scene is written plain and again with gzip compression, and the unpacked bytes are compared
// with the plain ones. The scene function issues the same requests for both, in text or binary,
// and gunzip reads the compressed file back after RiEnd has finished it.
std::string gunzip(const std::string& path) {
    gzFile in = gzopen(path.c_str(), "rb");
    std::string out;
    char buffer[4096];
    // gzread gives 0 at the end of the data and a negative number on an error, and both stop the
    // loop.
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    gzclose(in);
    return out;
}

class Gzip : public RibFileTest {};

void scene(bool binary) {
    // 20000 curves of 4 points need 80000 points, or 240000 floats. Even in binary, at four bytes
    // each, that is 960000 bytes, well over the 256 KiB asked for below.
    static std::vector<RtFloat> P(3 * 80000);
    for (std::size_t i = 0; i < P.size(); ++i) P[i] = static_cast<RtFloat>(i) * 0.37f;
    static std::vector<RtInt> nverts(20000, 4);
    static StringValue format("binary");
    // The format has to be chosen before the first request is written, hence its place ahead of
    // RiWorldBegin.
    if (binary) RiOption(tok("rib"), tok("format"), format.value(), RI_NULL);
    RiWorldBegin();
    RiArchiveRecord(RI_COMMENT, "%s", "curves");
    RiCurves(RI_CUBIC, 20000, nverts.data(), RI_NONPERIODIC, RI_P, P.data(), RI_NULL);
    RiWorldEnd();
}

TEST_F(Gzip, CompressedOutputHoldsThePlainBytes) {
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const Written plain = write([&] { scene(binary); });
        const std::string gzPath = path() + ".gz";
        ::testing::internal::CaptureStderr();
        RiBegin(tok(gzPath.c_str()));
        static StringValue gzip("gzip");
        RiOption(tok("rib"), tok("compression"), gzip.value(), RI_NULL);
        scene(binary);
        RiEnd();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        const std::string raw = readFile(gzPath);
        ASSERT_GE(raw.size(), 2u);
        // Unpacking alone does not prove compression, as gzread passes a file without the gzip
        // header through unchanged.
        EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x1f);  // the gzip magic bytes
        EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0x8b);
        EXPECT_LT(raw.size(), plain.file.size());
        EXPECT_EQ(gunzip(gzPath), plain.file);
        EXPECT_GT(plain.file.size(), 256u * 1024) << "large enough to pass through the buffer more than once";
        std::remove(gzPath.c_str());
    }
}

// No request follows the option, so the unpacked file holds the RIB header and nothing else, but
// still has to be a complete file.
TEST_F(Gzip, AnEmptyCompressedStreamIsStillGzip) {
    const std::string gzPath = path() + ".gz";
    RiBegin(tok(gzPath.c_str()));
    static StringValue gzip("gzip");
    RiOption(tok("rib"), tok("compression"), gzip.value(), RI_NULL);
    RiEnd();
    EXPECT_EQ(gunzip(gzPath), kHeader);
    std::remove(gzPath.c_str());
}

}  // namespace
}  // namespace ri::test
