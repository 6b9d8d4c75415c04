// The example frame, expanded as a renderer would read it: ribexpand runs the hair
// procedural named in it from the folder the README runs it in, and the curves of the
// sample groom come out under the frame's camera, lights and hair shader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../../tools/ribgenhost/tests/ToolRun.h"
#include "FileText.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

class HairFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = fs::current_path() / "render_example_scratch" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // A program run in `folder`, its output kept in the scratch folder.
    ProgramRun run(const fs::path& folder, const std::string& program,
                   const std::vector<std::string>& arguments) const {
        const ribgenhost_test::ToolRun done =
            ribgenhost_test::runTool(program, arguments, scratch_.string(), "", folder.string());
        return {done.status, done.out, done.err};
    }

    // The six numbers of the first "[...]" at or after `from` in `text`.
    static std::vector<float> boundAfter(const std::string& text, std::size_t from) {
        const std::size_t open = text.find('[', from), close = text.find(']', open);
        std::istringstream numbers(text.substr(open + 1, close - open - 1));
        std::vector<float> bound;
        for (float value; numbers >> value;) bound.push_back(value);
        return bound;
    }

    fs::path scratch_;
};

TEST_F(HairFrame, ExpandsIntoTheSampleGroomUnderItsCameraLightsAndShader) {
    const std::string expanded = (scratch_ / "expanded.rib").string();
    const ProgramRun r = run(SOURCE_DIR, RIBEXPAND, {"examples/render/hairFrame.rib", expanded});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string rib = test_support::readFile(expanded);
    EXPECT_EQ(rib.find("DynamicLoad"), std::string::npos);
    const std::size_t camera = rib.find("Projection \"perspective\""), world = rib.find("WorldBegin"),
                      shader = rib.find("Surface \"kajiyaHair\""), curves = rib.find("Curves \"cubic\""),
                      end = rib.find("WorldEnd");
    ASSERT_NE(curves, std::string::npos) << rib.substr(0, 2000);
    EXPECT_TRUE(camera < world && world < shader && shader < curves && curves < end) << rib.substr(0, 2000);
    std::size_t lights = 0;
    for (std::size_t at = rib.find("LightSource"); at < shader; at = rib.find("LightSource", at + 1)) ++lights;
    EXPECT_EQ(lights, 4u);
    // Every strand of the sample (200 of 10 points), each as one curve.
    std::size_t strands = 0;
    for (std::size_t at = curves; at != std::string::npos; at = rib.find("Curves \"cubic\"", at + 1)) {
        const std::vector<float> counts = boundAfter(rib, at);  // the vertex counts
        strands += counts.size();
        EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](float n) { return n == 12; }));
    }
    EXPECT_EQ(strands, 200u);
}

// The bound written in the frame holds the groom's, as hairinfo computes it.
TEST_F(HairFrame, ProceduralBoundHoldsTheGroomsBound) {
    const ProgramRun info = run(SOURCE_DIR, HAIRINFO, {"examples/sample.hair"});
    ASSERT_EQ(info.status, 0) << info.err;
    const std::vector<float> groom = boundAfter(info.out, info.out.find("bound: "));
    const std::string frame = test_support::readFile(SOURCE_DIR "/examples/render/hairFrame.rib");
    const std::vector<float> given = boundAfter(frame, frame.find("\"examples/sample.hair\"]"));
    ASSERT_EQ(groom.size(), 6u) << info.out;
    ASSERT_EQ(given.size(), 6u);
    for (int a = 0; a < 3; ++a) {
        EXPECT_LE(given[2 * a], groom[2 * a]);
        EXPECT_GE(given[2 * a + 1], groom[2 * a + 1]);
    }
}

// The hair file's name is relative, and a renderer takes it in its own working folder:
// started elsewhere, the procedural says where it looked, and nothing is drawn.
TEST_F(HairFrame, ElsewhereTheRelativeHairFileIsNotFoundAndTheReasonSaysWhere) {
    const ProgramRun r = run(scratch_, RIBEXPAND, {SOURCE_DIR "/examples/render/hairFrame.rib", "expanded.rib"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ZazuRIZ: Loading examples/sample.hair failed\nZazuRIZ: examples/sample.hair: No such file "
                         "or directory (a relative name, taken in the working folder " +
                         fs::canonical(scratch_).string() + ")\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(test_support::readFile((scratch_ / "expanded.rib").string()).find("Curves"), std::string::npos);
}

}  // namespace
