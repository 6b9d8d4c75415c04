// Hostile zip files named by archives, through ribexpand: a member that inflates past
// the size its zip states (a bomb), entries that overlap, data that runs into the next
// member, a central directory that points at no local header, a zip cut short, damaged
// compressed or stored data, a member named with "..", a member that reads its own zip
// over and over. Each case runs under a memory limit and a
// time bound, ends on its own with its message and status 1, and writes the request
// it could not expand back as read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BoundedChild.h"
#include "FileText.h"
#include "ZipBytes.h"

namespace {

constexpr test_support::Bytes kAddressSpace = test_support::Bytes(1) << 30;
constexpr double kTimeBound = 60;

using test_support::readFile;

// ribexpand on one hostile input, under the memory limit and the time bound.
test_support::ChildOutcome runRibexpand(const std::string& input, const std::string& output) {
    return test_support::runProgramBounded(RIBEXPAND, {input, output}, kAddressSpace, kTimeBound);
}

std::uint32_t read32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}
void write32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}
// Where each central directory entry of a zip starts ("PK\1\2").
std::vector<std::size_t> centralEntries(const std::string& zip) {
    std::vector<std::size_t> found;
    for (std::size_t at = zip.find("PK\1\2"); at != std::string::npos; at = zip.find("PK\1\2", at + 4))
        found.push_back(at);
    return found;
}
// Offsets inside a local header and a central directory entry (the zip format's own).
constexpr std::size_t kLocalUncompressedSize = 22;
constexpr std::size_t kCentralCompressedSize = 20;
constexpr std::size_t kCentralUncompressedSize = 24;
constexpr std::size_t kCentralLocalHeaderOffset = 42;

class HostileZip : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named with '/', which Windows takes too, since '\' starts an escape in a RIB string.
        folder = std::filesystem::path(::testing::TempDir() + "ribexpand_zip_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name())
                     .generic_string();
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string save(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A zip as zip tools lay it out, its bytes returned for a case to damage.
    static std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& members, bool deflated) {
        std::vector<test_support::ZipMember> zipMembers;
        for (const auto& [name, bytes] : members) zipMembers.push_back({name, bytes, deflated});
        return test_support::zipFile(zipMembers);
    }

    std::string folder;
};

TEST_F(HostileZip, EachCaseEndsBoundedWithItsMessage) {
    const std::string sphere = "Sphere 1 -1 1 360\n";
    // 128 MiB of blanks said to be 1000 bytes: a hundred kilobytes or so on disk.
    std::string bomb = zipBytes({{"bomb.rib", std::string(128u << 20, ' ')}}, true);
    write32(bomb, kLocalUncompressedSize, 1000);
    write32(bomb, centralEntries(bomb).at(0) + kCentralUncompressedSize, 1000);
    // The second entry points at the first one's data: two names, one member.
    std::string overlapping = zipBytes({{"a.rib", sphere}, {"b.rib", sphere}}, false);
    write32(overlapping, centralEntries(overlapping).at(1) + kCentralLocalHeaderOffset,
            read32(overlapping, centralEntries(overlapping).at(0) + kCentralLocalHeaderOffset));
    std::string spheres;
    for (int i = 0; i < 20000; ++i) spheres += "Sphere " + std::to_string(i) + " -1 1 360\n";
    const std::string whole = zipBytes({{"a.rib", spheres}}, true);
    ASSERT_GT(whole.size(), 1000u);
    // Damaged compressed data: its central directory intact, its deflate stream not.
    std::string damaged = whole;
    for (std::size_t at = 100; at < 200; ++at) damaged[at] = static_cast<char>(0xff);
    const std::string dotted = zipBytes({{"../../escape.rib", sphere}}, false);
    const std::string two = zipBytes({{"a.rib", sphere}, {"b.rib", sphere}}, false);
    // The first member said to be longer than the bytes before the second one.
    std::string runsOn = two;
    for (std::size_t field : {kCentralCompressedSize, kCentralUncompressedSize})
        write32(runsOn, centralEntries(runsOn).at(0) + field, static_cast<std::uint32_t>(sphere.size() + 40));
    std::string nowhere = two;
    write32(nowhere, centralEntries(nowhere).at(0) + kCentralLocalHeaderOffset, 5);
    // Stored bytes changed after the zip was written: only the CRC can tell.
    std::string changed = two;
    changed[changed.find(sphere)] = 's';
    struct Case {
        const char* what;
        std::string zip, member, message;
    } cases[] = {
        {"a bomb that lies about its size", save("bomb.zip", bomb), "bomb.rib", "inflates past the 1000 bytes its zip states"},
        {"overlapping entries", save("overlapping.zip", overlapping), "b.rib", "not a readable zip file: "},
        {"a zip cut short", save("truncated.zip", whole.substr(0, whole.size() / 2)), "a.rib",
         "not a readable zip file: "},
        {"damaged compressed data", save("damaged.zip", damaged), "a.rib", "input ends early: corrupt zip data: "},
        {"a member named with ..", save("dotted.zip", dotted), "../../escape.rib", "holds \"..\": no member of a zip"},
        {"data that runs into the next member", save("runs-on.zip", runsOn), "a.rib",
         "not a readable zip file: the data of \"a.rib\" runs past the start of the next member"},
        {"no local header where the directory says", save("nowhere.zip", nowhere), "a.rib",
         "not a readable zip file: no local header where the central directory puts \"a.rib\""},
        {"stored data changed", save("changed.zip", changed), "a.rib",
         "input ends early: corrupt zip data: the member's CRC does not match the one its zip states"},
    };
    for (const Case& c : cases) {
        const std::string request = "ReadArchive \"" + c.zip + "!" + c.member + "\"\n";
        const std::string input = save("input.rib", request + sphere);
        const auto start = std::chrono::steady_clock::now();
        const test_support::ChildOutcome outcome = runRibexpand(input, folder + "/output.rib");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(outcome.finished) << c.what;
        EXPECT_EQ(outcome.status, 1) << c.what << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.what << ": " << outcome.errors;
        EXPECT_LT(seconds, 20) << c.what;
        const std::string output = readFile(folder + "/output.rib");
        EXPECT_NE(output.find(sphere), std::string::npos) << c.what << ": " << output;
    }
}

// A member that reads itself goes as deep as a read may nest. Its zip's directory, a
// few tens of megabytes in memory for a cache of 150,000 members, is held once for the
// whole read, not once for each level.
TEST_F(HostileZip, AMemberReadingItsOwnZipHoldsItsDirectoryOnce) {
    const std::string zip = folder + "/cache.zip";
    const std::string self = "ReadArchive \"" + zip + "!self.rib\"\n";
    std::vector<test_support::ZipMember> members;
    for (int i = 0; i < 150000; ++i)
        members.push_back({"renderman/defaultScene1/rib/job/geometry/shape_" + std::string(24, 'x') + std::to_string(i) +
                               ".job.rib",
                           "\n"});
    members.push_back({"self.rib", self});
    save("cache.zip", test_support::zipFile(members));
    const std::string input = save("input.rib", self);
    const test_support::ChildOutcome outcome = runRibexpand(input, folder + "/output.rib");
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find("files nested more than 32 deep; not read"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("zip file"), std::string::npos) << outcome.errors;
}

}  // namespace
