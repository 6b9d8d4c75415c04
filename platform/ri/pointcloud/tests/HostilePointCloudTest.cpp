// Files a cloud writer never writes, and files that are no clouds at all: each is
// refused within seconds, under a limit on memory, with one line that says why, when it
// is opened or when the damaged point is reached, and no point after it is handed out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BoundedChild.h"
#include "CaseName.h"
#include "CloudFiles.h"
#include "pointcloud.h"

namespace {

constexpr test_support::Bytes kAddressSpace = test_support::Bytes(1) << 30;
constexpr double kSeconds = 20;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Offsets of FORMAT.md: bbox at 28, the first variable's name at 192 + 4 + 5 ("float")
// + 4, the first point after the variable list.
constexpr size_t kBox = 28;

void putFloat(std::vector<unsigned char>& bytes, size_t at, float value) { std::memcpy(&bytes[at], &value, 4); }

// Opens the file and reads every point in a child; exits 3 when the cloud was refused
// at opening, 4 when a point was refused, 5 when everything was read.
int openAndRead(const std::string& path) {
    PtcPointCloud cloud = PtcSafeOpenPointCloudFile(path.c_str());
    if (cloud == nullptr) return 3;
    int npoints = 0;
    PtcGetPointCloudInfo(cloud, "npoints", &npoints);
    std::vector<float> data(kSampleDataSize);
    float point[3], normal[3], radius;
    int read = 0;
    while (PtcReadDataPoint(cloud, point, normal, &radius, data.data())) ++read;
    PtcClosePointCloudFile(cloud);
    return read == npoints ? 5 : 4;
}

struct HostileCloud {
    const char* what;
    // Damages the bytes of a good cloud of four points, whose variable list ends at
    // `points`; or, when null, `make` names the file to open.
    std::function<void(std::vector<unsigned char>& bytes, size_t points)> damage;
    std::function<std::string(const CloudFiles&)> make;
    int status;  // of openAndRead
    const char* message;
};

class HostileCloudFile : public ::testing::TestWithParam<HostileCloud> {};

TEST_P(HostileCloudFile, IsRefusedWithAMessage) {
    const HostileCloud& c = GetParam();
    CloudFiles files;
    std::string path;
    if (c.damage) {
        path = files.path("damaged.ptc");
        writeSampleCloud(path, samplePoints(4));
        std::vector<unsigned char> bytes = readBytes(path);
        const size_t pointBytes = 4 * (7 + kSampleDataSize);
        c.damage(bytes, bytes.size() - 4 * pointBytes);
        writeBytes(path, bytes);
    } else {
        path = c.make(files);
    }
    const test_support::ChildOutcome outcome =
        test_support::runBounded([&] { return openAndRead(path); }, kAddressSpace, kSeconds);
    ASSERT_TRUE(outcome.finished) << "still reading after " << kSeconds << " s";
    ASSERT_TRUE(outcome.exited) << "ended by a signal: " << outcome.errors;
    EXPECT_EQ(outcome.status, c.status) << outcome.errors;
    EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << "one line: " << outcome.errors;
}

std::string nameOf(const ::testing::TestParamInfo<HostileCloud>& info) {
    return test_support::caseName(info.param.what);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, HostileCloudFile,
    ::testing::Values(
        HostileCloud{"NaN bounding box", [](auto& b, size_t) { putFloat(b, kBox, kNaN); }, nullptr, 3,
                     "bounding box is not finite or does not fit the points"},
        HostileCloud{"infinite bounding box", [](auto& b, size_t) { putFloat(b, kBox + 20, kInfinity); }, nullptr, 3,
                     "bounding box is not finite"},
        HostileCloud{"inverted bounding box",
                     [](auto& b, size_t) {
                         putFloat(b, kBox, 1e30f);
                         putFloat(b, kBox + 4, -1e30f);
                     },
                     nullptr, 3, "does not fit the points"},
        HostileCloud{"name holding a NUL", [](auto& b, size_t) { b[192 + 4 + 5 + 4 + 1] = '\0'; }, nullptr, 3,
                     "variable type or name holds a NUL byte"},
        HostileCloud{"type holding a NUL", [](auto& b, size_t) { b[192 + 4 + 3] = '\0'; }, nullptr, 3,
                     "holds a NUL byte"},
        HostileCloud{"NaN position", [](auto& b, size_t points) { putFloat(b, points + 4, kNaN); }, nullptr, 4,
                     "point 0 is not finite or lies outside the bounding box"},
        HostileCloud{"infinite position of the third point",
                     [](auto& b, size_t points) { putFloat(b, points + 2 * 4 * (7 + kSampleDataSize), -kInfinity); },
                     nullptr, 4, "point 2 is not finite"},
        HostileCloud{"NaN radius", [](auto& b, size_t points) { putFloat(b, points + 24, kNaN); }, nullptr, 4,
                     "point 0 is not finite"},
        HostileCloud{"position outside the box", [](auto& b, size_t points) { putFloat(b, points, 1e9f); }, nullptr,
                     4, "lies outside the bounding box"}),
    nameOf);

INSTANTIATE_TEST_SUITE_P(
    NotAFile, HostileCloudFile,
    ::testing::Values(
#ifdef _WIN32
                      // Windows has no FIFO in a folder: a pipe has a name of its own.
                      HostileCloud{"named pipe", nullptr,
                                   [](const CloudFiles&) { return std::string("\\\\.\\pipe\\hostile.ptc"); }, 3,
                                   "pipe\\hostile.ptc\": not a regular file (a device, pipe or socket)"},
                      HostileCloud{"device", nullptr, [](const CloudFiles&) { return std::string("NUL"); }, 3,
                                   "\"NUL\": not a regular file"},
#else
                      HostileCloud{"fifo", nullptr,
                                   [](const CloudFiles& files) {
                                       const std::string path = files.path("pipe.ptc");
                                       ::mkfifo(path.c_str(), 0600);
                                       return path;
                                   },
                                   3, "pipe.ptc\": not a regular file (a device, pipe or socket)"},
                      HostileCloud{"device", nullptr, [](const CloudFiles&) { return std::string("/dev/zero"); }, 3,
                                   "\"/dev/zero\": not a regular file"},
#endif
                      HostileCloud{"folder", nullptr, [](const CloudFiles& files) { return files.path(""); }, 3,
                                   "is a directory"},
                      // Counts that match the size of a sparse file: the header is read,
                      // then the reader holds one point at a time.
                      HostileCloud{"sparse file of ten million points", nullptr,
                                   [](const CloudFiles& files) {
                                       const std::string path = files.path("sparse.ptc");
                                       writeSampleCloud(path, samplePoints(1));
                                       std::vector<unsigned char> bytes = readBytes(path);
                                       const std::uint64_t points = 10000000;
                                       for (int i = 0; i < 8; ++i)
                                           bytes[20 + static_cast<size_t>(i)] =
                                               static_cast<unsigned char>(points >> (8 * i));
                                       // The first point lies outside the box of the one written.
                                       putFloat(bytes, bytes.size() - 4 * (7 + kSampleDataSize), 1e9f);
                                       writeBytes(path, bytes);
                                       std::filesystem::resize_file(
                                           path, bytes.size() + (points - 1) * 4 * (7 + kSampleDataSize));
                                       return path;
                                   },
                                   4, "point 0 is not finite or lies outside the bounding box"}),
    nameOf);

// What the writer writes the reader takes back, an empty cloud and one whose box is a
// single point included.
TEST(WrittenCloud, EveryWrittenCloudIsReadBack) {
    CloudFiles files;
    for (const int count : {0, 1, 5}) {
        const std::string path = files.path("cloud" + std::to_string(count) + ".ptc");
        writeSampleCloud(path, samplePoints(count));
        EXPECT_EQ(openAndRead(path), 5) << count << " points";
    }
}

}  // namespace
