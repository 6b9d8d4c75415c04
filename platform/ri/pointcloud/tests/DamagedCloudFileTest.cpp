// Files that are cut short or altered are refused when opened, before any point is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CloudFiles.h"
#include "pointcloud.h"

namespace {

// Stores the value low byte first, whatever the byte order of the host: 1000 becomes e8 03 00 00.
// The four bytes must already exist, since nothing here grows the vector.
void putU32(std::vector<unsigned char>& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

class DamagedCloudFile : public ::testing::Test {
  protected:
    void SetUp() override {
        writeSampleCloud(files_.path("good.ptc"), samplePoints(4));
        good_ = readBytes(files_.path("good.ptc"));
        // The tests poke at fixed offsets up to 196, so the sample has to be longer than that; a
        // fatal failure here keeps the test body from indexing past the end.
        ASSERT_GT(good_.size(), 200u);
    }

    // Each call overwrites the same scratch file, so a cloud that does open is closed again before
    // the next bytes are written.
    bool opens(const std::vector<unsigned char>& bytes) {
        const std::string path = files_.path("damaged.ptc");
        writeBytes(path, bytes);
        PtcPointCloud cloud = PtcSafeOpenPointCloudFile(path.c_str());
        if (cloud == nullptr) return false;
        PtcClosePointCloudFile(cloud);
        return true;
    }

    CloudFiles files_;
    std::vector<unsigned char> good_;
};

TEST_F(DamagedCloudFile, EveryTruncationIsRefused) {
    // The control: unless the undamaged bytes open, the refusals below would prove nothing.
    ASSERT_TRUE(opens(good_));
    // Runs from an empty file to one that lacks only its last byte.
    for (size_t length = 0; length < good_.size(); ++length)
        EXPECT_FALSE(opens(std::vector<unsigned char>(good_.begin(), good_.begin() + static_cast<long>(length))))
            << "cut to " << length << " bytes";
}

TEST_F(DamagedCloudFile, AlteredFieldsAreRefused) {
    // Offsets of the layout: complete 8, nvars 12, datasize 16, npoints 20, first
    // variable's type length 192.
    const std::vector<std::pair<const char*, std::function<void(std::vector<unsigned char>&)>>> damages = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"version", [](auto& b) { putU32(b, 4, 2); }},
        {"unfinished", [](auto& b) { putU32(b, 8, 0); }},
        {"too many variables", [](auto& b) { putU32(b, 12, 0xffffffffu); }},
        {"more variables than stored", [](auto& b) { putU32(b, 12, 1000); }},
        {"data size", [](auto& b) { putU32(b, 16, 21); }},
        {"more points than stored", [](auto& b) { putU32(b, 20, 5); }},
        {"huge point count", [](auto& b) { putU32(b, 24, 0x7fffffffu); }},
        {"type length", [](auto& b) { putU32(b, 192, 0x7fffffffu); }},
        {"empty type", [](auto& b) { putU32(b, 192, 0); }},
        {"unknown type", [](auto& b) { b[196] = 'g'; }},
        {"trailing byte", [](auto& b) { b.push_back(0); }},
    };
    for (const auto& [what, damage] : damages) {
        // A fresh copy for each case, so that a refusal can only come from that one damage.
        std::vector<unsigned char> bytes = good_;
        damage(bytes);
        EXPECT_FALSE(opens(bytes)) << what;
    }
}

TEST_F(DamagedCloudFile, ANonCloudFileIsRefused) {
    EXPECT_EQ(PtcSafeOpenPointCloudFile(files_.path("missing.ptc").c_str()), nullptr);
    EXPECT_EQ(PtcSafeOpenPointCloudFile(files_.path("").c_str()), nullptr) << "a folder";
    EXPECT_EQ(PtcSafeOpenPointCloudFile(nullptr), nullptr);
    // 7 is a value the call would not leave by chance, so finding it afterwards shows that the
    // failed open wrote nothing.
    int nvars = 7;
    EXPECT_EQ(PtcOpenPointCloudFile(files_.path("missing.ptc").c_str(), &nvars, nullptr, nullptr), nullptr);
    EXPECT_EQ(nvars, 7) << "outputs are left alone on failure";
}

}  // namespace
