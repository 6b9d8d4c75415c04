// Small grooms for the tests, written to files in a per-test temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HairData.h"
#include "HairFileWriter.h"

namespace hair::testing {

// A groom with the given points per strand and every array the mask lists; values
// differ from point to point so that any mix-up shows.
inline HairData makeGroom(const std::vector<uint32_t>& pointsPerStrand, uint32_t arrays) {
    HairData hair;
    hair.arrays = arrays;
    hair.strandCount = uint32_t(pointsPerStrand.size());
    for (uint32_t k : pointsPerStrand) {
        hair.pointCount += k;
        // A strand of k points has k - 1 segments, so a lone point stores 0. Counts must lie in 1
        // to 65536 to fit the 16-bit value.
        if (arrays & kSegmentsArray) hair.segments.push_back(uint16_t(k - 1));
    }
    // Without a segments array one default serves all strands, so the list should repeat a single
    // count: {3, 3} gives 2.
    if (!(arrays & kSegmentsArray) && !pointsPerStrand.empty()) hair.defaultSegments = pointsPerStrand[0] - 1;
    for (uint32_t i = 0; i < hair.pointCount; ++i) {
        const float f = float(i);
        if (arrays & kPointsArray) hair.points.insert(hair.points.end(), {f * 0.1f, 1.0f / (f + 3), -f * 0.37f});
        if (arrays & kThicknessArray) hair.thickness.push_back(0.01f + f * 0.001f);
        // Dividing by pointCount + 1 keeps values below 1: with six points the last gets 5/7.
        if (arrays & kTransparencyArray) hair.transparency.push_back(f / (hair.pointCount + 1));
        if (arrays & kColorArray) hair.color.insert(hair.color.end(), {f / 7, 0.5f, 1 - f / (hair.pointCount + 1)});
    }
    hair.defaultThickness = 0.25f;
    hair.defaultTransparency = 0.125f;
    hair.defaultColor[0] = 0.5f, hair.defaultColor[1] = 0.25f, hair.defaultColor[2] = 0.75f;
    return hair;
}

// Gives each test its own folder, made before the test body and deleted with its contents
// afterwards.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in their names, which would otherwise nest folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running at the same time apart.
        folder_ = std::filesystem::temp_directory_path() / ("hairtest-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Returns the path even when writing fails, since EXPECT_TRUE records the failure and carries
    // on.
    std::string write(const std::string& name, const HairData& hair) const {
        std::string error;
        EXPECT_TRUE(writeHairFile(path(name).c_str(), hair, error)) << error;
        return path(name);
    }

    std::filesystem::path folder_;
};

}  // namespace hair::testing
