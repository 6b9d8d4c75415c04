// Scratch point-cloud files for one test, and a small cloud to write into them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CloudFiles {
  public:
    CloudFiles();
    ~CloudFiles();
    CloudFiles(const CloudFiles&) = delete;
    CloudFiles& operator=(const CloudFiles&) = delete;

    std::string path(const std::string& name) const { return (root_ / name).string(); }

  private:
    std::filesystem::path root_;
};

// Three variables, float + color + matrix: 20 floats of data per point.
extern const int kSampleVariableCount;
extern const char* const kSampleTypes[];
extern const char* const kSampleNames[];
constexpr int kSampleDataSize = 20;
extern const float kWorldToEye[16];
extern const float kWorldToNdc[16];
extern const float kFormat[3];

struct SamplePoint {
    float position[3];
    float normal[3];
    float radius;
    float data[kSampleDataSize];
};

std::vector<SamplePoint> samplePoints(int count);
// Writes the sample points to a finished cloud file; fails the test when it cannot.
void writeSampleCloud(const std::string& path, const std::vector<SamplePoint>& points);
std::vector<unsigned char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
