/*
 * Gives cloud tests a scratch directory that lasts as long as its object, and a sample cloud
 * written through the public calls. The sample points depend only on their index, so a test can
 * generate them again and compare them with what it reads. The raw byte helpers load and store
 * whole files, which allows a test to change single bytes.
 */
#include "CloudFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "pointcloud.h"

CloudFiles::CloudFiles() {
    // GoogleTest reports a current test only while one runs, so the object must be created inside
    // a test or its fixture.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Names of parameterized tests contain slashes, which would otherwise split the path into
    // nested directories.
    for (char& c : name)
        if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / ("ptc-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

CloudFiles::~CloudFiles() {
    // The overload taking an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

const int kSampleVariableCount = 3;
// These types make 1 + 3 + 16 = 20 floats of data per point.
const char* const kSampleTypes[] = {"float", "color", "matrix"};
const char* const kSampleNames[] = {"_area", "_radiosity", "frame"};
const float kWorldToEye[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
const float kWorldToNdc[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
const float kFormat[3] = {640, 480, 1.5f};

std::vector<SamplePoint> samplePoints(int count) {
    std::vector<SamplePoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SamplePoint& p = points[static_cast<size_t>(i)];
        for (int axis = 0; axis < 3; ++axis) {
            // Point 2 on axis 1 gives (14 + 3) % 11 = 6, then 6 - 5 + 0.25 = 1.25.
            p.position[axis] = static_cast<float>((i * 7 + axis * 3) % 11) - 5.0f + 0.25f * axis;
            p.normal[axis] = axis == i % 3 ? 1.0f : 0.0f;
        }
        p.radius = 0.01f * static_cast<float>(i + 1);
        for (int d = 0; d < kSampleDataSize; ++d) p.data[d] = static_cast<float>(i * 100 + d) / 3.0f;
    }
    return points;
}

void writeSampleCloud(const std::string& path, const std::vector<SamplePoint>& points) {
    PtcPointCloud cloud = PtcCreatePointCloudFile(path.c_str(), kSampleVariableCount, kSampleTypes, kSampleNames,
                                                  kWorldToEye, kWorldToNdc, kFormat);
    ASSERT_NE(cloud, nullptr);
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure.
    for (const SamplePoint& p : points) ASSERT_EQ(PtcWriteDataPoint(cloud, p.position, p.normal, p.radius, p.data), 1);
    ASSERT_EQ(PtcFinishPointCloudFile(cloud), 1);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
