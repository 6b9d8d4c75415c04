#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "HairFileLayout.h"
#include "HairFileReader.h"
#include "HairFixtures.h"
#include "HairRender.h"
#include "LittleEndian.h"
#include "MemoryLimitedChild.h"
#include "os/Platform.h"

namespace hair {
namespace {

using testing::makeGroom;

// RI_THREADS as it was before a test that sets it, whichever way the test ends.
class RestoredThreadsSetting {
  public:
    RestoredThreadsSetting() : was_(std::getenv("RI_THREADS") != nullptr) {
        if (was_) saved_ = std::getenv("RI_THREADS");
    }
    ~RestoredThreadsSetting() { os::setEnvironmentVariable("RI_THREADS", was_ ? saved_.c_str() : nullptr); }
    RestoredThreadsSetting(const RestoredThreadsSetting&) = delete;
    RestoredThreadsSetting& operator=(const RestoredThreadsSetting&) = delete;

  private:
    bool was_;
    std::string saved_;
};

class HairFileTest : public testing::TempFolder {
  protected:
    std::vector<unsigned char> bytesOf(const HairData& hair) {
        const std::string file = write("groom.hair", hair);
        std::ifstream in(file, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    std::string writeBytes(const std::vector<unsigned char>& bytes) {
        const std::string file = path("bytes.hair");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
};

TEST_F(HairFileTest, EveryCombinationOfArraysReadsBackExactly) {
    for (uint32_t extra = 0; extra < 32; ++extra) {
        const uint32_t arrays = extra | kPointsArray;
        // Strands of equal length, so that the default segment count can describe them.
        HairData written = makeGroom({4, 4, 4}, arrays);
        if (arrays & kSegmentsArray) written = makeGroom({2, 7, 1, 4}, arrays);
        std::strcpy(written.description, "three strands");
        HairData read;
        std::string error;
        ASSERT_TRUE(readHairFile(write("groom.hair", written).c_str(), read, error)) << arrays << ": " << error;
        EXPECT_EQ(read.strandCount, written.strandCount);
        EXPECT_EQ(read.pointCount, written.pointCount);
        EXPECT_EQ(read.arrays, arrays);
        EXPECT_EQ(read.defaultSegments, written.defaultSegments);
        EXPECT_EQ(read.segments, written.segments);
        EXPECT_EQ(read.points, written.points);
        EXPECT_EQ(read.thickness, written.thickness);
        EXPECT_EQ(read.transparency, written.transparency);
        EXPECT_EQ(read.color, written.color);
        EXPECT_EQ(read.defaultThickness, written.defaultThickness);
        EXPECT_EQ(read.defaultTransparency, written.defaultTransparency);
        EXPECT_EQ(0, std::memcmp(read.defaultColor, written.defaultColor, sizeof read.defaultColor));
        EXPECT_STREQ(read.description, "three strands");
    }
}

// A production groom's arrays are tens of megabytes, far past the size from which
// they get memory of their own: grown value by value through that size, read back,
// and checked to their last value.
TEST_F(HairFileTest, ArraysOfAProductionGroomReadBackToTheirLastValue) {
    const HairData written = makeGroom(std::vector<uint32_t>(60000, 25), kAllHairArrays);
    ASSERT_GT(written.points.size() * sizeof(float), std::size_t(16) << 20);
    HairData read;
    std::string error;
    const std::string file = write("large.hair", written);
    ASSERT_TRUE(readHairFile(file.c_str(), read, error)) << error;
    EXPECT_EQ(read.points, written.points);
    EXPECT_EQ(read.color, written.color);
    EXPECT_EQ(read.thickness, written.thickness);
    HairData copied = read;
    copied.points.push_back(1.0f);
    copied.points.shrink_to_fit();
    EXPECT_EQ(copied.points.back(), 1.0f);
    EXPECT_EQ(copied.points[copied.points.size() - 2], written.points.back());

    // An infinite coordinate is found wherever it is, in a file or in memory.
    const std::vector<unsigned char> bytes = bytesOf(written);
    const std::size_t points = kHeaderSize + written.segments.size() * 2;
    for (const std::size_t at : {points, points + written.points.size() * 2, points + written.points.size() * 4 - 4}) {
        std::vector<unsigned char> damaged = bytes;
        const float infinite = INFINITY;
        std::memcpy(&damaged[at], &infinite, 4);
        EXPECT_FALSE(readHairBytes(damaged.data(), damaged.size(), read, error)) << at;
        EXPECT_NE(error.find("point coordinate is not finite"), std::string::npos) << error;
        EXPECT_FALSE(readHairFile(writeBytes(damaged).c_str(), read, error)) << at;
        EXPECT_NE(error.find("point coordinate is not finite"), std::string::npos) << error;
        EXPECT_TRUE(read.points.empty());
    }
}

// A large groom's arrays are read in slices on several threads, which finish in any
// order: the fault reported is still the first one in the file, and a file read on one
// thread (RI_THREADS=1) reads back the same.
TEST_F(HairFileTest, TheFirstFaultInTheFileIsReportedHoweverManyThreadsRead) {
    const HairData written = makeGroom(std::vector<uint32_t>(60000, 25), kAllHairArrays);
    const std::vector<unsigned char> bytes = bytesOf(written);
    const std::size_t points = kHeaderSize + written.segments.size() * 2;
    const std::size_t colors = bytes.size() - written.color.size() * 4;
    const RestoredThreadsSetting restored;
    for (const char* threads : {"1", "2", "8"}) {
        os::setEnvironmentVariable("RI_THREADS", threads);
        HairData read;
        std::string error;
        ASSERT_TRUE(readHairFile(writeBytes(bytes).c_str(), read, error)) << threads << ": " << error;
        EXPECT_EQ(read.points, written.points) << threads;
        EXPECT_EQ(read.color, written.color) << threads;

        // A NaN in the first slice of the colours and an infinity at the end of the
        // coordinates, which a thread may well reach later.
        std::vector<unsigned char> damaged = bytes;
        const float infinite = INFINITY, nan = NAN;
        std::memcpy(&damaged[points + written.points.size() * 4 - 4], &infinite, 4);
        std::memcpy(&damaged[colors + 8], &nan, 4);
        EXPECT_FALSE(readHairFile(writeBytes(damaged).c_str(), read, error)) << threads;
        EXPECT_EQ(error, "a point coordinate is not finite") << threads;
        EXPECT_FALSE(readHairBytes(damaged.data(), damaged.size(), read, error)) << threads;
        EXPECT_EQ(error, "a point coordinate is not finite") << threads;
        EXPECT_TRUE(read.points.empty() && read.color.empty()) << threads;

        std::memcpy(&damaged[points + written.points.size() * 4 - 4], &written.points.back(), 4);
        EXPECT_FALSE(readHairFile(writeBytes(damaged).c_str(), read, error)) << threads;
        EXPECT_EQ(error, "a colour is not finite") << threads;
    }
}

// A consumer that takes the colours and transparencies gets every value in its place,
// from slices read on several threads, and the groom read keeps the other arrays alone;
// a value that is not finite still fails the read, in the arrays taken too.
TEST_F(HairFileTest, ArraysAConsumerTakesReachItWholeAndAreNotKept) {
    struct Taker : HairArrayConsumer {
        uint32_t arraysTaken() const override { return kColorArray | kTransparencyArray; }
        void begin(const HairData& header) override {
            ++begun;
            color.assign(size_t(header.pointCount) * 3, -1.0f);
            transparency.assign(header.pointCount, -1.0f);
        }
        void take(HairArrays array, uint64_t first, const float* values, size_t count) override {
            std::vector<float>& to = array == kColorArray ? color : transparency;
            ASSERT_TRUE(array == kColorArray || array == kTransparencyArray);
            ASSERT_LE(first + count, to.size());
            std::copy(values, values + count, to.begin() + first);
        }
        int begun = 0;
        std::vector<float> color, transparency;
    };
    const HairData written = makeGroom(std::vector<uint32_t>(60000, 25), kAllHairArrays);
    const std::string file = write("taken.hair", written);
    const RestoredThreadsSetting restored;
    for (const char* threads : {"1", "3"}) {
        os::setEnvironmentVariable("RI_THREADS", threads);
        Taker taker;
        HairData read;
        std::string error;
        ASSERT_TRUE(readHairFile(file.c_str(), read, error, &taker)) << error;
        EXPECT_EQ(taker.begun, 1);
        EXPECT_TRUE(std::equal(taker.color.begin(), taker.color.end(), written.color.begin(), written.color.end()));
        EXPECT_TRUE(std::equal(taker.transparency.begin(), taker.transparency.end(), written.transparency.begin(),
                               written.transparency.end()));
        EXPECT_TRUE(read.has(kColorArray) && read.has(kTransparencyArray));
        EXPECT_TRUE(read.color.empty() && read.transparency.empty());
        EXPECT_EQ(read.points, written.points);
        EXPECT_EQ(read.thickness, written.thickness);
    }
    std::vector<unsigned char> damaged = bytesOf(written);
    const float nan = NAN;
    std::memcpy(&damaged[damaged.size() - 4], &nan, 4);
    Taker taker;
    HairData read;
    std::string error;
    EXPECT_FALSE(readHairFile(writeBytes(damaged).c_str(), read, error, &taker));
    EXPECT_EQ(error, "a colour is not finite");
}

TEST_F(HairFileTest, WrittenLayoutIsLittleEndianAtTheDocumentedOffsets) {
    const HairData hair = makeGroom({2, 3}, kSegmentsArray | kPointsArray);
    const std::vector<unsigned char> bytes = bytesOf(hair);
    ASSERT_EQ(bytes.size(), kHeaderSize + 2 * 2 + 5 * 12u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "HAIR", 4));
    EXPECT_EQ(readU32(&bytes[4]), 2u);
    EXPECT_EQ(readU32(&bytes[8]), 5u);
    EXPECT_EQ(readU32(&bytes[12]), 3u);
    EXPECT_EQ(readF32(&bytes[20]), 0.25f);
    EXPECT_EQ(bytes[128], 1);  // first strand: one segment
    EXPECT_EQ(bytes[130], 2);
    EXPECT_EQ(readF32(&bytes[132 + 12]), hair.points[3]);
}

TEST_F(HairFileTest, EmptyGroomIsValid) {
    HairData read;
    std::string error;
    EXPECT_TRUE(readHairFile(write("empty.hair", makeGroom({}, kPointsArray)).c_str(), read, error)) << error;
    EXPECT_EQ(read.strandCount, 0u);
}

TEST_F(HairFileTest, WriterRefusesCountsThatDoNotAddUp) {
    HairData hair = makeGroom({3, 3}, kSegmentsArray | kPointsArray);
    hair.pointCount = 7;
    std::string error;
    EXPECT_FALSE(writeHairFile(path("bad.hair").c_str(), hair, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path("bad.hair")));
}

struct Corruption {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> damage;
    const char* reason;  // a part of the reader's message
};

void PrintTo(const Corruption& corruption, std::ostream* out) { *out << corruption.name; }

class CorruptHairFileTest : public HairFileTest, public ::testing::WithParamInterface<Corruption> {};

void setU32(std::vector<unsigned char>& b, size_t at, uint32_t v) { writeU32(&b[at], v); }
void setF32(std::vector<unsigned char>& b, size_t at, float v) { writeF32(&b[at], v); }

// The groom below: strands of 3 and 2 points with every array; points start at 132.
constexpr size_t kFirstPoint = kHeaderSize + 4;
constexpr size_t kFirstThickness = kFirstPoint + 5 * 12;

const Corruption kCorruptions[] = {
    {"Empty", [](auto& b) { b.clear(); }, "shorter than"},
    {"ShortHeader", [](auto& b) { b.resize(100); }, "shorter than"},
    {"HeaderOnly", [](auto& b) { b.resize(kHeaderSize); }, "counts call for"},
    {"WrongSignature", [](auto& b) { b[0] = 'h'; }, "signature"},
    {"UnknownArrayBit", [](auto& b) { setU32(b, kArraysOffset, 32 | 31); }, "unknown arrays"},
    {"NoPointsArray", [](auto& b) { setU32(b, kArraysOffset, 31 & ~2u); }, "no points"},
    {"TruncatedPoints", [](auto& b) { b.resize(kFirstPoint + 20); }, "counts call for"},
    {"TruncatedColour", [](auto& b) { b.pop_back(); }, "counts call for"},
    {"TrailingBytes", [](auto& b) { b.push_back(0); }, "counts call for"},
    {"SegmentsDoNotAddUp",
     [](auto& b) {
         b[kHeaderSize] = 3;  // the first strand now claims 4 points
     },
     "strands hold 6 points"},
    {"DefaultSegmentsDoNotAddUp",
     [](auto& b) {
         // Drop the segments array: two strands of default 2 segments are 6 points, not 5.
         setU32(b, kArraysOffset, 30);
         setU32(b, kDefaultSegmentsOffset, 2);
         b.erase(b.begin() + kHeaderSize, b.begin() + kHeaderSize + 4);
     },
     "strands hold 6 points"},
    {"DefaultSegmentsOverflow",
     [](auto& b) {
         setU32(b, kArraysOffset, 30);
         setU32(b, kDefaultSegmentsOffset, 0xffffffffu);
         b.erase(b.begin() + kHeaderSize, b.begin() + kHeaderSize + 4);
     },
     "too large"},
    {"HugePointCount", [](auto& b) { setU32(b, kPointCountOffset, 0xffffffffu); }, "counts call for"},
    {"HugeStrandCount", [](auto& b) { setU32(b, kStrandCountOffset, 0xffffffffu); }, "counts call for"},
    {"NaNCoordinate", [](auto& b) { setF32(b, kFirstPoint + 16, NAN); }, "coordinate is not finite"},
    {"InfiniteCoordinate", [](auto& b) { setF32(b, kFirstPoint, -INFINITY); }, "coordinate is not finite"},
    {"InfiniteThickness", [](auto& b) { setF32(b, kFirstThickness + 4, INFINITY); }, "thickness is not finite"},
    {"NaNTransparency", [](auto& b) { setF32(b, kFirstThickness + 20, NAN); }, "transparency is not finite"},
    {"NaNColour", [](auto& b) { setF32(b, b.size() - 4, NAN); }, "colour is not finite"},
};

TEST_P(CorruptHairFileTest, FailsWithItsReasonAndLeavesNothing) {
    std::vector<unsigned char> bytes = bytesOf(makeGroom({3, 2}, kAllHairArrays));
    GetParam().damage(bytes);
    HairData read = makeGroom({2}, kPointsArray);  // stale content must not survive
    std::string error;
    EXPECT_FALSE(readHairFile(writeBytes(bytes).c_str(), read, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(read.strandCount, 0u);
    EXPECT_TRUE(read.points.empty());
    // The same bytes in memory fail for the same reason.
    read = makeGroom({2}, kPointsArray);
    EXPECT_FALSE(readHairBytes(bytes.data(), bytes.size(), read, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_TRUE(read.points.empty());
}

TEST_F(HairFileTest, BytesInMemoryReadAsTheFileDoes) {
    const HairData written = makeGroom({3, 1, 5}, kAllHairArrays);
    const std::vector<unsigned char> bytes = bytesOf(written);
    HairData fromFile, fromMemory;
    std::string error;
    ASSERT_TRUE(readHairFile(writeBytes(bytes).c_str(), fromFile, error)) << error;
    ASSERT_TRUE(readHairBytes(bytes.data(), bytes.size(), fromMemory, error)) << error;
    EXPECT_EQ(fromMemory.pointCount, written.pointCount);
    EXPECT_EQ(fromMemory.points, fromFile.points);
    EXPECT_EQ(fromMemory.segments, fromFile.segments);
    EXPECT_EQ(fromMemory.color, fromFile.color);
    // Every shorter range is refused, whichever array it ends in.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(readHairBytes(bytes.data(), size, fromMemory, error)) << size;
    EXPECT_FALSE(readHairBytes(nullptr, 1, fromMemory, error));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorruptHairFileTest, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HairFileTest, UnusedNonFiniteDefaultIsHarmlessButAUsedOneFails) {
    HairData hair = makeGroom({2, 2}, kPointsArray | kThicknessArray);
    hair.defaultThickness = NAN;  // every point has its own thickness
    HairData read;
    std::string error;
    EXPECT_TRUE(readHairFile(write("a.hair", hair).c_str(), read, error)) << error;
    hair = makeGroom({2, 2}, kPointsArray);
    hair.defaultColor[1] = INFINITY;
    EXPECT_FALSE(readHairFile(write("b.hair", hair).c_str(), read, error));
    EXPECT_NE(error.find("default colour"), std::string::npos) << error;
}

TEST_F(HairFileTest, WhatIsNotARegularFileIsRefusedByNameWithoutWaiting) {
#ifdef _WIN32
    // Windows has no FIFO in a folder: a pipe has a name of its own, and a device's name
    // (with any extension) is one in every folder.
    const std::pair<std::string, const char*> cases[] = {
        {path("missing.hair"), "No such file"},
        {folder_.string(), "is a directory"},
        {"NUL", "not a regular file"},
        {"CON", "not a regular file"},
        {path("nul.hair"), "not a regular file"},
        {"\\\\.\\pipe\\groom.hair", "not a regular file"},
    };
#else
    const std::string fifo = path("groom.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes it
    const std::pair<std::string, const char*> cases[] = {
        {path("missing.hair"), "No such file"}, {folder_.string(), "is a directory"},
        {"/dev/null", "not a regular file"},    {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
    };
#endif
    for (const auto& [name, reason] : cases) {
        HairData read;
        std::string error;
        EXPECT_FALSE(readHairFile(name.c_str(), read, error)) << name;
        EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
        HairRender render;
        EXPECT_FALSE(render.Load(name.c_str()));
        EXPECT_EQ(std::string(render.LoadError()), error);
    }
    HairData read;
    std::string error;
    EXPECT_FALSE(readHairFile(nullptr, read, error));
}

// A header whose counts call for exactly the file's size, over a file that holds almost
// nothing on disk: its size is believed, so the arrays it calls for are sized.
class SparseHairFileTest : public HairFileTest {
  protected:
    std::string sparseFile(uint32_t pointCount, uint32_t arrays) {
        std::vector<unsigned char> header = bytesOf(makeGroom({2}, kPointsArray));
        header.resize(kHeaderSize);
        writeU32(&header[kStrandCountOffset], 1);
        writeU32(&header[kPointCountOffset], pointCount);
        writeU32(&header[kArraysOffset], arrays);
        writeU32(&header[kDefaultSegmentsOffset], pointCount - 1);  // one strand of every point
        const std::string file = writeBytes(header);
        const uint64_t size = hairFileSize(1, pointCount, arrays);
        std::filesystem::resize_file(file, size);
        return file;
    }
};

TEST_F(SparseHairFileTest, ApparentSizeBeyondWhatTheProcessCanHoldIsALoadFailure) {
    struct Case {
        const char* what;
        uint32_t pointCount;
        uint32_t arrays;
        const char* reason;
        bool needsTheLimit;  // the file would be read into memory where no limit holds
    };
    const Case cases[] = {
        // 4 GB of points, within the size budget: their array cannot be had under the limit.
        {"4 GB", 357913941u, kPointsArray, "cannot allocate memory for the arrays of a 4294967420-byte file", true},
        // 51 GB of points, thickness, transparency and colour: beyond the budget itself.
        {"51 GB", 1600000000u, kPointsArray | kThicknessArray | kTransparencyArray | kColorArray,
         "is 51200000128 bytes, more than the 17179869184 allowed", false},
    };
    for (const Case& c : cases) {
        if (c.needsTheLimit && test_support::whyMemoryIsNotLimited()) {
            std::printf("%s left out: %s\n", c.what, test_support::whyMemoryIsNotLimited());
            continue;
        }
        const std::string file = sparseFile(c.pointCount, c.arrays);
        const auto outcome = testing::runUnderMemoryLimit(uint64_t(1) << 30, [&] {
            HairRender render;
            return std::string(render.Load(file.c_str()) ? "loaded" : render.LoadError());
        });
        EXPECT_TRUE(outcome.exitedNormally) << c.what;
        EXPECT_EQ(outcome.status, 0) << c.what;
        EXPECT_EQ(outcome.text, c.reason) << c.what;
    }
}

}  // namespace
}  // namespace hair
