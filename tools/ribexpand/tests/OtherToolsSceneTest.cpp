// A scene written the way other tools write RIB: declarations left to the renderer,
// shader parameters that only the shader declares, comments, odd spacing and line
// breaks, an object instanced twice, a light switched off by its number, a request of
// a newer renderer. ribexpand reproduces every request and every value, in every
// encoding, and calls that a success.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../ribgenhost/tests/ToolRun.h"
#include "FileText.h"
#include "RibContent.h"

namespace {

const char* const kScene = R"(##RenderMan RIB-Structure 1.1
##Scene rocks
version 3.03
# written by another tool, with its own habits
Option "searchpath" "shader" ["@:./shaders"]   "texture" "./tex"
Option "limits" "bucketsize" [32 32] "gridsize" 256 "texturememory" 65536 "eyesplits" 6
Option "render" "bucketorder" "horizontal"
Hider "hidden" "jitter" [1] "depthfilter" "midpoint"
Display "rocks.tif" "file" "rgba"
	"quantize" [0 255 0 255] "compression" "lzw"
Format 640 480 1.0
Projection "perspective" "fov" 30
FrameBegin 1
Imager "background" "color" [0.2 0.2 0.25]
WorldBegin
  LightSource "distantlight" 1 "intensity" 1.5 "from" [0 10 0] "to" [0 0 0]
  LightSource "shadowspot" 2 "shadowname" "key.shd" "blur" 0.01
  Illuminate 2 0
  AttributeBegin   # the rocks
    Attribute "identifier" "name" ["rock"]
    Attribute "displacementbound" "sphere" [0.1] "coordinatesystem" ["shader"]
    Attribute "visibility" "camera" 1 "transmission" "opaque"
    Surface "rockshader" "Kd" 0.8 "roughnessMap" "rock_r.tx"
       "tint" [0.5 0.4 0.3] "octaves" 4
    ObjectBegin 1
      Sphere 1 -1 1
        360
      Disk 0 1 360
    ObjectEnd
    Translate 1 0 0
    ObjectInstance 1
    Translate -2.5 0 0
    ObjectInstance 1
  AttributeEnd
  Cone 2 0.5 360 "vertex mpoint Pref" [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
     1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
     1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1]
  BakeScatter "rocks.ptc" ["P" "N"] 0.5 [1 2 3]
WorldEnd
FrameEnd
)";

using test_support::readFile;

using ribexpand_test::contentOf;

TEST(OtherToolsScene, ExpandsToEveryRequestAndValueWithSuccess) {
    const std::filesystem::path made = std::filesystem::path(::testing::TempDir()) / "ribexpand_other_tools";
    std::filesystem::remove_all(made);
    ASSERT_TRUE(std::filesystem::create_directories(made));
    const std::string folder = made.string();
    const std::string in = folder + "/scene.rib";
    std::ofstream(in, std::ios::binary) << kScene;
    const std::vector<std::string> expected = contentOf(in);
    ASSERT_GT(expected.size(), 200u);

    for (const char* options : {"", "--binary", "--gzip", "--binary --gzip"}) {
        const std::string out = folder + "/expanded.rib";
        std::vector<std::string> arguments = ribgenhost_test::wordsOf(options);
        arguments.push_back(in);
        arguments.push_back(out);
        const ribgenhost_test::ToolRun run = ribgenhost_test::runTool(RIBEXPAND, arguments, folder);
        const int status = run.status;
        const std::string& reported = run.err;
        EXPECT_EQ(status, 0) << options << ": " << reported;
        // Carried requests and parameters are noted, and nothing else is said.
        EXPECT_NE(reported.find("BakeScatter: note: not a request this library knows; carried as read"),
                  std::string::npos)
            << reported;
        EXPECT_NE(reported.find("Surface: note: \"tint\" is not declared"), std::string::npos) << reported;
        EXPECT_EQ(reported.find("problem"), std::string::npos) << reported;
        EXPECT_EQ(contentOf(out), expected) << options;
    }
}

}  // namespace
