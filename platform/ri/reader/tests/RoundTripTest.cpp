// Writing, reading and writing again gives the same RIB: ASCII, binary and gzip, on a
// scene with every request and every parameter class and type.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "EveryRequest.h"
#include "RibReader.h"
#include "RibRewrite.h"
#include "ri.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

using test::Encoding;

class RoundTrip : public ::testing::TestWithParam<Encoding> {
  protected:
    std::string file(const char* stem) const {
        return ::testing::TempDir() + "roundtrip_" + GetParam().name + "_" + stem + ".rib";
    }

    // Writes a stream in the given encoding; what goes to standard error is returned.
    static std::string writeStream(const std::string& path, const Encoding& encoding,
                                   const std::function<void()>& calls) {
        ::testing::internal::CaptureStderr();
        RiBegin(const_cast<RtToken>(path.c_str()));
        RtToken format = const_cast<RtToken>(encoding.format);
        RtToken compression = const_cast<RtToken>(encoding.compression);
        RiOption(const_cast<RtToken>("rib"), "format", &format, "compression", &compression, RI_NULL);
        calls();
        RiEnd();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_P(RoundTrip, WritingWhatWasReadGivesTheSameBytes) {
    const Encoding encoding = GetParam();
    const std::string first = file("first");
    const std::string second = file("second");
    ASSERT_EQ(writeStream(first, encoding, test::writeEveryRequest), "");
    int problems = -1;
    const std::string errors =
        writeStream(second, encoding, [&] { problems = readRibFile(first.c_str(), ReadOptions{}); });
    EXPECT_EQ(errors, "");
    EXPECT_EQ(problems, 0);
    // gzip output is compared inflated: the compressed bytes are zlib's business.
    const std::string a = test::readMaybeGzipped(first);
    const std::string b = test::readMaybeGzipped(second);
    EXPECT_GT(a.size(), 2000u);
    EXPECT_EQ(a, b);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST_P(RoundTrip, ReadsBackAsTheAsciiOfTheSameCalls) {
    // Each encoding read into an ASCII stream gives the ASCII of the original calls:
    // the binary codes mean what the ASCII text means.
    const Encoding ascii{"ascii", "ascii", "none"};
    const std::string encoded = file("encoded");
    const std::string reference = file("reference");
    const std::string decoded = file("decoded");
    ASSERT_EQ(writeStream(encoded, GetParam(), test::writeEveryRequest), "");
    ASSERT_EQ(writeStream(reference, ascii, test::writeEveryRequest), "");
    EXPECT_EQ(writeStream(decoded, ascii, [&] { readRibFile(encoded.c_str(), ReadOptions{}); }), "");
    EXPECT_EQ(test::readFile(decoded), test::readFile(reference));
    std::remove(encoded.c_str());
    std::remove(reference.c_str());
    std::remove(decoded.c_str());
}

INSTANTIATE_TEST_SUITE_P(Encodings, RoundTrip,
                         ::testing::Values(Encoding{"ascii", "ascii", "none"}, Encoding{"binary", "binary", "none"},
                                           Encoding{"gzip", "ascii", "gzip"}, Encoding{"binarygzip", "binary", "gzip"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ri
