// Writing on several threads changes nothing but the speed: the bytes of ASCII and
// binary RIB are those one thread writes, gzip output is one stream that zlib, gunzip
// and our reader decompress to the same bytes, and problems are still reported at the
// request that caused them.
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "AsciiEncoder.h"
#include "BinaryEncoder.h"
#include "OutputSink.h"
#include "RibTestSupport.h"
#include "ThreadPool.h"
#include "reader/ByteSource.h"
#include "os/Platform.h"

namespace ri::test {
namespace {

// Values with the spread of digits real scenes have, and the odd ones out.
std::vector<RtFloat> values(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
    std::vector<RtFloat> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        switch (i % 11) {
            case 3:
                v[i] = std::ldexp(spread(random), -130);  // subnormal
                break;
            case 7:
                v[i] = std::round(spread(random));
                break;
            default:
                v[i] = spread(random);
        }
    }
    return v;
}

// Sizes around the point where arrays go to other threads and around block edges.
const std::size_t kSizes[] = {0, 1, 4095, 8191, 8192, 8193, 9000, 16385, 4096 * 7 + 1, 250000};

struct Encoded {
    std::string bytes;
    std::size_t nonFinite = 0;
};

class ParallelWriting : public RibFileTest {
  protected:
    void SetUp() override { pool_.setWorkers(3); }

    // The encoder alone, on `threads` threads of a pool that has more workers than this
    // machine may have cores. With `scribble`, each array is overwritten and freed as
    // soon as its request returns, as a caller may do with its own memory.
    Encoded encode(bool binary, unsigned threads, Compression compression,
                   const std::vector<std::vector<RtFloat>>& arrays, bool scribble = false) {
        const Parallelism parallelism{threads > 1 ? &pool_ : nullptr, threads};
        const std::string file = path();
        std::string why;
        auto sink = OutputSink::open(file.c_str(), &why);
        EXPECT_TRUE(sink) << why;
        if (!sink) return {};
        sink->setCompression(compression);
        sink->setParallelism(parallelism);
        AsciiEncoder ascii(*sink);
        ascii.setParallelism(parallelism);
        BinaryEncoder binaryEncoder(*sink);
        RibEncoder& encoder = binary ? static_cast<RibEncoder&>(binaryEncoder) : ascii;
        for (const auto& array : arrays) {
            encoder.request(Request::Points);
            encoder.token("P");
            std::vector<RtFloat> callers(array);
            encoder.reals(callers.data(), callers.size());
            if (scribble) {
                std::fill(callers.begin(), callers.end(), 7.0f);
                std::vector<RtFloat>().swap(callers);
            }
            encoder.integers(reinterpret_cast<const RtInt*>(array.data()), array.size() / 3);
            encoder.endRequest();
        }
        EXPECT_TRUE(sink->close(&why)) << why;
        Encoded encoded{readFile(file), ascii.takeNonFiniteCount()};
        std::remove(file.c_str());
        return encoded;
    }

    std::vector<std::vector<RtFloat>> arrays() const {
        std::vector<std::vector<RtFloat>> all;
        unsigned seed = 1;
        for (std::size_t n : kSizes) all.push_back(values(n, seed++));
        return all;
    }

    ThreadPool pool_;
};

std::string gunzipWithZlib(const std::string& path) {
    gzFile in = gzopen(path.c_str(), "rb");
    std::string out;
    if (!in) return out;
    char buffer[1 << 16];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    int error = Z_OK;
    gzerror(in, &error);
    gzclose(in);
    return error == Z_OK ? out : "zlib reports an error";
}

#if defined(_WIN32)
// Windows has no gunzip: the stream is read as gunzip reads it, member after member,
// each one's header, data and trailer (CRC and length) checked by zlib's inflate, and
// nothing but members allowed.
std::string gunzipWithProgram(const std::string& path) {
    const std::string packed = readFile(path);
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return "inflateInit2 failed";
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    for (;;) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - stream.avail_out);
        if (status == Z_STREAM_END && stream.avail_in > 0) {
            inflateReset(&stream);
            continue;
        }
        // The end, an error, or a member cut short (no input left, and room for output).
        if (status != Z_OK || (stream.avail_in == 0 && stream.avail_out > 0)) break;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : "gunzip failed";
}
#else
std::string gunzipWithProgram(const std::string& path) {
    std::FILE* pipe = ::popen(("gunzip -c < '" + path + "'").c_str(), "r");
    std::string out;
    if (!pipe) return out;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    return ::pclose(pipe) == 0 ? out : "gunzip failed";
}
#endif

std::string readThroughOurReader(const std::string& path) {
    std::string why;
    auto file = reader::openFileSource(path, &why);
    if (!file) return why;
    auto source = reader::decompressIfGzip(std::move(file));
    std::string out;
    unsigned char buffer[1 << 16];
    for (std::size_t n; (n = source->read(buffer, sizeof buffer)) > 0;) out.append(reinterpret_cast<char*>(buffer), n);
    return source->failure().empty() ? out : source->failure();
}

// What the writer produced before it compressed on several threads: one zlib stream.
std::size_t oneStreamGzipSize(const std::string& plain) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&stream, plain.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    const std::size_t size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

TEST_F(ParallelWriting, ArraysHaveTheBytesOneThreadWrites) {
    const auto all = arrays();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const Encoded one = encode(binary, 1, Compression::None, all);
        ASSERT_GT(one.bytes.size(), 250000u);
        for (unsigned threads : {2u, 4u}) {
            SCOPED_TRACE(threads);
            const Encoded many = encode(binary, threads, Compression::None, all);
            EXPECT_TRUE(many.bytes == one.bytes);
        }
    }
}

// A request returns while the threads still format its values, and the text behind it
// is written before theirs is done: the file has the values as they were when handed
// over, in their places.
TEST_F(ParallelWriting, ValuesChangedAsSoonAsTheirRequestReturnsAreWrittenAsTheyWere) {
    const auto all = arrays();
    const Encoded one = encode(false, 1, Compression::None, all);
    for (unsigned threads : {2u, 4u})
        EXPECT_TRUE(encode(false, threads, Compression::None, all, true).bytes == one.bytes) << threads;
}

// A stream given up before its end, with text still being formatted: the threads are
// waited for, nothing is left in the file's place.
TEST_F(ParallelWriting, AStreamGivenUpWhileItsTextIsFormattedLeavesNoFile) {
    const std::string file = path();
    std::remove(file.c_str());
    const auto big = values(300000, 3);
    {
        std::string why;
        auto sink = OutputSink::open(file.c_str(), &why);
        ASSERT_TRUE(sink) << why;
        const Parallelism parallelism{&pool_, 4};
        sink->setParallelism(parallelism);
        AsciiEncoder ascii(*sink);
        ascii.setParallelism(parallelism);
        ascii.request(Request::Points);
        ascii.token("P");
        ascii.reals(big.data(), big.size());
        EXPECT_GT(sink->deferredCount(), 0u);
    }
    std::FILE* left = std::fopen(file.c_str(), "rb");
    EXPECT_EQ(left, nullptr);
    if (left) std::fclose(left);
}

// A file that replaces another is written out to disk as it grows; the bytes are the
// same.
TEST_F(ParallelWriting, AFileThatReplacesAnotherHasTheBytesOneThreadWrites) {
    const std::vector<std::vector<RtFloat>> big{values(2600000, 9)};
    const Encoded one = encode(false, 1, Compression::None, big);
    ASSERT_GT(one.bytes.size(), std::size_t(32) << 20) << "several steps of writing out";
    for (unsigned threads : {1u, 2u}) {
        std::FILE* earlier = std::fopen(path().c_str(), "wb");
        ASSERT_TRUE(earlier);
        std::fputs("an earlier file", earlier);
        std::fclose(earlier);
        EXPECT_TRUE(encode(false, threads, Compression::None, big).bytes == one.bytes) << threads << " threads";
    }
}

TEST_F(ParallelWriting, NonFiniteValuesAreCountedAsOneThreadCountsThem) {
    auto all = arrays();
    auto& large = all.back();
    // At the first and last value, and on both sides of block edges.
    for (std::size_t at : {std::size_t(0), std::size_t(4095), std::size_t(4096), std::size_t(100000), large.size() - 1})
        large[at] = std::numeric_limits<float>::quiet_NaN();
    large[5000] = -std::numeric_limits<float>::infinity();
    const Encoded one = encode(false, 1, Compression::None, all);
    const Encoded many = encode(false, 4, Compression::None, all);
    EXPECT_EQ(one.nonFinite, 6u);
    EXPECT_EQ(many.nonFinite, 6u);
    EXPECT_TRUE(many.bytes == one.bytes);
}

// Runs of equal values, as grooms have them (an opacity for three channels, constant
// widths), over block edges: each value's text is still its own, zero and minus zero
// stay apart, and every NaN is counted.
TEST_F(ParallelWriting, RepeatedValuesAreWrittenAsEachOneAlone) {
    std::vector<RtFloat> runs = values(20000, 9);
    for (std::size_t i = 0; i + 3 <= runs.size(); i += 6) runs[i + 1] = runs[i + 2] = runs[i];
    runs[10] = 0.0f, runs[11] = -0.0f, runs[12] = -0.0f, runs[13] = 0.0f;
    for (std::size_t at : {std::size_t(100), std::size_t(101), std::size_t(102), std::size_t(4095), std::size_t(4096)})
        runs[at] = std::numeric_limits<float>::quiet_NaN();
    std::string expected = " [";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        char text[32];
        const RtFloat shown = std::isnan(runs[i]) ? 0.0f : runs[i];
        expected.append(i > 0 ? " " : "").append(text, std::to_chars(text, text + sizeof text, shown).ptr);
    }
    expected += "]";
    for (unsigned threads : {1u, 4u}) {
        const Encoded encoded = encode(false, threads, Compression::None, {runs});
        EXPECT_NE(encoded.bytes.find(expected), std::string::npos) << threads;
        EXPECT_EQ(encoded.nonFinite, 5u) << threads;
    }
}

TEST_F(ParallelWriting, GzipIsOneStreamWhateverTheThreads) {
    const auto all = arrays();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const std::string plain = encode(binary, 1, Compression::None, all).bytes;
        const std::string one = encode(binary, 1, Compression::Gzip, all).bytes;
        const std::string many = encode(binary, 4, Compression::Gzip, all).bytes;
        EXPECT_TRUE(many == one) << "the compressed bytes depend on the data alone";
        EXPECT_LE(double(many.size()), 1.05 * double(oneStreamGzipSize(plain)));

        const std::string gz = path() + ".gz";
        std::FILE* out = std::fopen(gz.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(many.data(), 1, many.size(), out);
        std::fclose(out);
        EXPECT_TRUE(gunzipWithZlib(gz) == plain);
        EXPECT_TRUE(gunzipWithProgram(gz) == plain);
        EXPECT_TRUE(readThroughOurReader(gz) == plain);
        std::remove(gz.c_str());
    }
}

TEST_F(ParallelWriting, EmptyAndSmallGzipStreamsAreWhole) {
    for (const std::vector<std::vector<RtFloat>>& input :
         {std::vector<std::vector<RtFloat>>{}, std::vector<std::vector<RtFloat>>{{1.5f, 2.5f}}}) {
        const std::string plain = encode(false, 1, Compression::None, input).bytes;
        const std::string gz = path() + ".gz";
        const std::string compressed = encode(false, 4, Compression::Gzip, input).bytes;
        std::FILE* out = std::fopen(gz.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(compressed.data(), 1, compressed.size(), out);
        std::fclose(out);
        EXPECT_EQ(gunzipWithZlib(gz), plain);
        EXPECT_EQ(gunzipWithProgram(gz), plain);
        std::remove(gz.c_str());
    }
}

// Through the interface, as a program writes a groom: the threads option and the
// environment change nothing in the file.
void groom(bool binary, RtInt threads, const RtFloat* P, const RtFloat* width, RtInt curves) {
    static StringValue binaryFormat("binary");
    if (binary) RiOption(tok("rib"), tok("format"), binaryFormat.value(), RI_NULL);
    if (threads > 0) RiOption(tok("rib"), tok("threads"), &threads, RI_NULL);
    std::vector<RtInt> nvertices(static_cast<std::size_t>(curves), 10);
    RiWorldBegin();
    RiTranslate(0, 1, 2);
    RiCurves(RI_CUBIC, curves, nvertices.data(), RI_NONPERIODIC, RI_P, P, RI_WIDTH, width, RI_NULL);
    RiWorldEnd();
}

TEST_F(ParallelWriting, TheThreadsOptionChangesNothingInTheFile) {
    constexpr RtInt kCurves = 5000;
    const auto P = values(kCurves * 10 * 3, 5);
    // Cubic bezier curves of 10 vertices: 3 segments, 4 varying values each.
    const auto width = values(kCurves * 4, 6);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const Written one = write([&] { groom(binary, 1, P.data(), width.data(), kCurves); });
        EXPECT_EQ(one.errors, "");
        for (RtInt threads : {0, 2, 64}) {
            const Written many = write([&] { groom(binary, threads, P.data(), width.data(), kCurves); });
            EXPECT_EQ(many.errors, "");
            EXPECT_TRUE(many.file == one.file) << threads << " threads";
        }
    }
}

TEST_F(ParallelWriting, NonFiniteValuesAreReportedAtTheirRequest) {
    constexpr RtInt kCurves = 5000;
    auto P = values(kCurves * 10 * 3, 5);
    P[20000] = std::numeric_limits<float>::infinity();
    const auto width = values(kCurves * 4, 6);
    std::string reported[2];
    for (RtInt threads : {1, 2}) {
        const Written w = write([&] {
            groom(false, threads, P.data(), width.data(), kCurves);
            RiSides(2);
        });
        reported[threads - 1] = w.errors;
    }
    EXPECT_EQ(reported[0].rfind("RiCurvesV: 1 infinite or NaN", 0), 0u) << reported[0];
    EXPECT_EQ(reported[1], reported[0]);
}

TEST_F(ParallelWriting, BadThreadCountsAreReportedAndIgnored) {
    static RtInt zero = 0;
    static RtFloat two = 2;
    const Written w = write([] {
        RiOption(tok("rib"), tok("threads"), &zero, RI_NULL);
        RiOption(tok("rib"), tok("float threads"), &two, RI_NULL);
        RiSides(2);
    });
    EXPECT_EQ(w.body(), "Sides 2\n");
    EXPECT_EQ(w.errors,
              "RiOptionV: \"rib\" \"threads\" must be at least 1, not 0; ignored\n"
              "RiOptionV: \"rib\" \"threads\" takes an integer, not float; ignored\n");
}

TEST_F(ParallelWriting, TheEnvironmentCapsTheThreads) {
    const char* before = std::getenv("RI_THREADS");
    const std::string saved = before ? before : "";
    os::setEnvironmentVariable("RI_THREADS", "1");
    const Written capped = write([] { RiSides(2); });
    EXPECT_EQ(capped.errors, "");
    os::setEnvironmentVariable("RI_THREADS", "many");
    const Written bad = write([] { RiSides(2); });
    EXPECT_EQ(bad.errors, "RiBegin: RI_THREADS=\"many\" is not a positive whole number; ignored\n");
    EXPECT_EQ(bad.body(), "Sides 2\n");
    if (before)
        os::setEnvironmentVariable("RI_THREADS", saved.c_str());
    else
        os::setEnvironmentVariable("RI_THREADS", nullptr);
}

}  // namespace
}  // namespace ri::test
