// hairinfo run as a person or a script would run it, on grooms written byte by byte the
// way published HAIR files are, and on grown ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../ribgenhost/tests/ToolRun.h"
#include "FileText.h"
#include "Groom.h"
#include "HairFileWriter.h"

namespace {

namespace fs = std::filesystem;

// The status starts at -1, which is none of the statuses hairinfo documents, so a result that was
// never filled in cannot pass for a real one.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// A HAIR file as bytes, little-endian, laid out by hand rather than by our writer.
class HairBytes {
  public:
    // Each writer returns the object, so a file is written as one chain in file order. Nothing
    // compares the counts in the header with the data that follows; the test has to keep them in
    // step.
    HairBytes& u16(uint16_t v) { return bytes(&v, 2); }
    HairBytes& u32(uint32_t v) { return bytes(&v, 4); }
    HairBytes& f32(float v) { return bytes(&v, 4); }
    HairBytes& floats(std::initializer_list<float> values) {
        for (float v : values) f32(v);
        return *this;
    }
    // Signature, counts, array bits, defaults and the 88 bytes of free text.
    HairBytes& header(uint32_t strands, uint32_t points, uint32_t arrays, uint32_t segments, float thickness,
                      float transparency, std::initializer_list<float> color, const std::string& description) {
        // The header comes to 128 bytes: 4 of signature, 16 for four integers, 8 for two floats,
        // 12 for the colour and 88 of text. The colour list must therefore hold exactly three
        // values.
        data_ += "HAIR";
        u32(strands).u32(points).u32(arrays).u32(segments).f32(thickness).f32(transparency).floats(color);
        std::string text = description;
        // Pads a short description with NUL bytes and cuts a long one, so that the data after it
        // starts at the right place.
        text.resize(88, '\0');
        data_ += text;
        return *this;
    }
    const std::string& data() const { return data_; }

  private:
    // Takes at most four bytes, the size of the local buffer.
    HairBytes& bytes(const void* value, std::size_t n) {
        unsigned char little[4];
        std::memcpy(little, value, n);  // the test machines are little-endian, as the format
        data_.append(reinterpret_cast<const char*>(little), n);
        return *this;
    }
    std::string data_;
};

// Gives each test a scratch folder of its own and runs the real program on files in it. The files
// are named without their folder, so the expected output and messages hold no path that depends on
// the machine.
class Hairinfo : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test, so tests of this fixture do not meet each
        // other's files. It is cleared first in case an earlier run ended before TearDown.
        folder_ = fs::current_path() / "hairinfo_scratch" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string save(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the program is started.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        // The bare name goes straight into the arguments of run.
        return name;
    }

    ProgramRun run(const std::string& arguments) const {
        // The program is looked for in the current directory, so the tests must be started from
        // the folder that holds hairinfo.
        const ribgenhost_test::ToolRun done =
            ribgenhost_test::runTool((fs::current_path() / "hairinfo").string(), ribgenhost_test::wordsOf(arguments),
                                     folder_.string(), ribgenhost_test::kNoInput, folder_.string());
        return {done.status, done.out, done.err};
    }

    fs::path folder_;
};

// Three straight strands, as research files come: a segments array and the points, no
// per-point looks, a default thickness of 0.1. The curve of a straight strand stays on
// it, so the bound is the points' box and 0.05 more on every side.
std::string threeStrands() {
    HairBytes file;
    // Bits 1 and 2 are the segments and points arrays. The header's default of 0 segments must not
    // show up in the report, since the array overrides it.
    file.header(3, 8, 1 | 2, 0, 0.1f, 0.25f, {0.5f, 0.25f, 1.0f}, "straight test hair");
    // A strand has one point more than it has segments, so 1, 3 and 1 segments take 2 + 4 + 2 = 8
    // points, the count in the header.
    file.u16(1).u16(3).u16(1);
    file.floats({0, 0, 0, 0, 1, 0});
    file.floats({1, 0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0});
    file.floats({-2, 0, 4, -2, 0, 5});
    return file.data();
}

TEST_F(Hairinfo, PrintsWhatATechnicalDirectorAsksOfAGroom) {
    const ProgramRun r = run(save("three.hair", threeStrands()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The points span x from -2 to 1, y from 0 to 3 and z from 0 to 5; half the thickness of 0.1
    // widens each side by 0.05.
    EXPECT_EQ(r.out,
              "file: three.hair\n"
              "description: straight test hair\n"
              "strands: 3\n"
              "points: 8\n"
              "arrays: segments points\n"
              "default thickness: 0.1\n"
              "default transparency: 0.25\n"
              "default color: 0.5 0.25 1\n"
              "segments per strand: min 1, max 3\n"
              "bound: [-2.05 1.05 -0.05 3.05 -0.05 5.05]\n");
}

TEST_F(Hairinfo, JsonCarriesTheSameFiguresForScripts) {
    const ProgramRun r = run("--json " + save("three.hair", threeStrands()));
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared, which also fixes the order of the keys and the single newline
    // at the end.
    EXPECT_EQ(r.out,
              "{\"file\": \"three.hair\", \"description\": \"straight test hair\", \"strands\": 3, \"points\": 8, "
              "\"arrays\": [\"segments\", \"points\"], \"defaultThickness\": 0.1, \"defaultTransparency\": 0.25, "
              "\"defaultColor\": [0.5, 0.25, 1], \"segments\": {\"min\": 1, \"max\": 3}, "
              "\"bound\": [-2.05, 1.05, -0.05, 3.05, -0.05, 5.05]}\n");
}

// What the header says but the file's own arrays override, a groom with nothing to
// draw, one without strands, and a description that is no clean text.
TEST_F(Hairinfo, SaysWhatAGroomLacksAndKeepsOddTextReadable) {
    HairBytes perPoint;
    // The bits name every array but segments, so the header's default of 1 segment gives the
    // strand its two points. The defaults are not finite, and the text mixes quotes, control
    // bytes, a stray 0xff and a valid two-byte é.
    perPoint.header(1, 2, 2 | 4 | 8 | 16, 1, NAN, INFINITY, {NAN, 0, 0}, "say \"hi\"\n\x01\xff\xc3\xa9");
    perPoint.floats({0, 0, 0, 0, 0, 1}).floats({0.5f, 0.25f}).floats({0, 0.5f}).floats({1, 0, 0, 0, 1, 0});
    ProgramRun r = run(save("looks.hair", perPoint.data()));
    EXPECT_EQ(r.status, 0) << r.err;
    // The text form escapes the newline and the 0x01 but passes the bytes from 0x80 up unchanged,
    // the stray 0xff among them.
    EXPECT_NE(r.out.find("description: say \"hi\"\\x0a\\x01\xff\xc3\xa9\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("arrays: points thickness transparency color\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("default thickness: nan (unused: the file has one per point)\n"), std::string::npos) << r.out;
    // The widest point has thickness 0.5, so the box of the points grows by 0.25 on each side and
    // z runs from -0.25 to 1.25. The NaN default must not leak into it.
    EXPECT_NE(r.out.find("bound: [-0.25 0.25 -0.25 0.25 -0.25 1.25]\n"), std::string::npos) << r.out;
    r = run("--json looks.hair");
    // In JSON the stray 0xff is replaced, while the é right after it is kept.
    EXPECT_NE(r.out.find("\"description\": \"say \\\"hi\\\"\\u000a\\u0001\\ufffd\xc3\xa9\""), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"defaultThickness\": null, \"defaultTransparency\": null, \"defaultColor\": [null, 0, 0]"),
              std::string::npos)
        << r.out;

    HairBytes lonePoints;
    // Two strands with 0 segments have one point each. There are strands, so the range is 0 to 0
    // and not missing, but no curve can be drawn and there is no bound.
    lonePoints.header(2, 2, 2, 0, 1, 0, {1, 1, 1}, "").floats({0, 0, 0, 5, 5, 5});
    r = run(save("lone.hair", lonePoints.data()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("segments per strand: min 0, max 0\nbound: none (no strand has the two points a curve "
                         "needs)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(run("--json lone.hair").out.find("\"segments\": {\"min\": 0, \"max\": 0}, \"bound\": null}"),
              std::string::npos);

    HairBytes empty;
    // No strands and no points, although the points bit is set: a groom that reads well and has
    // neither a segment range nor a bound.
    empty.header(0, 0, 2, 0, 1, 0, {1, 1, 1}, "");
    r = run("--json " + save("empty.hair", empty.data()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"strands\": 0, \"points\": 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"segments\": null, \"bound\": null}"), std::string::npos) << r.out;
    EXPECT_NE(run("empty.hair").out.find("segments per strand: none (no strands)\n"), std::string::npos);
}

// A grown groom of curled, wandering strands whose thickness tapers: every point, with
// the widest strand's half width around it, lies inside the printed bound, and the bound
// reads back exactly as the floats it was printed from.
TEST_F(Hairinfo, BoundHoldsEveryPointWithTheWidestHalfWidth) {
    hair::GroomSettings settings;
    // A fixed seed keeps the groom the same from run to run.
    settings.seed = 7;
    settings.strands = 2000;
    settings.pointsPerStrand = 12;
    settings.curl = 0.3f;
    settings.noise = 0.2f;
    settings.thickness = 0.04f;
    const hair::HairData groom = hair::growGroom(settings);
    std::string error;
    // An assertion, since the rest of the test has nothing to read without the file.
    ASSERT_TRUE(hair::writeHairFile((folder_ / "grown.hair").string().c_str(), groom, error)) << error;
    const ProgramRun r = run("grown.hair");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.out.find("bound: [");
    ASSERT_NE(at, std::string::npos) << r.out;
    // Skips the eight characters of "bound: [" so that the stream starts at the first number.
    std::istringstream numbers(r.out.substr(at + 8));
    float bound[6];
    for (float& value : bound) ASSERT_TRUE(numbers >> value) << r.out;
    // Half the thickness setting, taken as the half width at a strand's widest place.
    const float halfWidth = 0.04f / 2;
    for (uint32_t i = 0; i < groom.pointCount; ++i)
        for (int a = 0; a < 3; ++a) {
            // The bound holds minimum and maximum in turn, so axis a has its own at 2a and 2a + 1.
            // No tolerance is allowed: a bound rounded inwards in print would fail here. The
            // assertion stops at the first bad point rather than reporting thousands.
            ASSERT_LE(bound[2 * a], groom.points[3 * i + a] - halfWidth) << "point " << i;
            ASSERT_GE(bound[2 * a + 1], groom.points[3 * i + a] + halfWidth) << "point " << i;
        }
    // 2000 strands of 12 points make 24000 points, with 11 segments to a strand.
    EXPECT_NE(r.out.find("strands: 2000\npoints: 24000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("segments per strand: min 11, max 11\n"), std::string::npos) << r.out;
}

TEST_F(Hairinfo, AGroomThatCannotBeReadFailsSayingWhy) {
    // The header takes 128 bytes and the three segment counts 6 more, so the cut at 140 falls 6
    // bytes into the points.
    save("cut.hair", threeStrands().substr(0, 140));
    fs::create_directory(folder_ / "folder.hair");
    struct Case {
        const char* file;
        const char* why;
    };
    // An empty reason matches any text, so for the cut file only the opening of the message and
    // its single line are checked.
    for (const Case& c : {Case{"missing.hair", "No such file or directory"}, Case{"cut.hair", ""},
                          Case{"folder.hair", "directory"}}) {
        const ProgramRun r = run(c.file);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        const std::string start = std::string("hairinfo: ") + c.file + ": ";
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.why, start.size()), std::string::npos) << r.err;
        // The first newline must also be the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST_F(Hairinfo, OneNamedFileOrItIsBadUsage) {
    save("a.hair", threeStrands());
    // In turn: no arguments, an option without a file, a second file, standard input and an
    // unknown option. The file a.hair exists, so a refusal must come from the command line and not
    // from reading.
    for (const char* arguments : {"", "--json", "a.hair a.hair", "-", "--bound a.hair"}) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_EQ(r.err.rfind("hairinfo: ", 0), 0u) << arguments << ": " << r.err;
        EXPECT_NE(r.err.find("usage: hairinfo"), std::string::npos) << r.err;
    }
}

}  // namespace
