// Frames written the way the renderer's Maya plug-in and the path-tracing releases
// write them (by hand here: indented, commented, every parameter typed inline): the
// world inside a resource block, conditions, named lights, path-tracing shading,
// meshes and volumes of those releases, edits for re-rendering. ribexpand writes back
// every request and value in every encoding and calls that a success, with the
// geometry the plug-in caches in zip files inlined; structure the interface refuses is
// reported and still written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../ribgenhost/tests/ToolRun.h"
#include "FileText.h"
#include "RibContent.h"
#include "ZipBytes.h"

namespace {

// Runs the ribexpand program on RIB text held in string constants or built in the test, then
// judges its exit status, its messages and the file it wrote. Each test takes a fresh folder from
// folder(), saves its frame there and passes the paths to expand(), which starts the program and
// returns an Expansion. Two tests compare contentOf() of the output with contentOf() of the input,
// so layout and encoding may differ while requests and values may not. The zip test searches the
// output text instead, because expansion replaces its requests with the geometry they name.
const char* const kFrame = R"rib(##RenderMan RIB
version 3.04
Option "ribparse" "string varsubst" [""]
Option "ribparse" "string varsubst" ["$"]
IfBegin "!defined(PROJ_FROM_ENV)"
    Option "user" "string PROJ" ["/home/td/show/"]
ElseIf "$Option:user:shot == 'sq010'"
    IfBegin "concat('a', 'b') == 'ab' && 2 * 3 > 5"
        Option "user" "int lod" [2]
    IfEnd
Else
    Option "user" "string PROJ" ["/mnt/show/"]
IfEnd
Option "searchpath" "string archive" ["${PROJ}:."]
Option "searchpath" "string texture" ["${PROJ}/tex:@"]
# the first frame of the shot
FrameBegin 1
    Option "user" "string pass_id" ["perspShape_Final"] "int pass_features_trace" [1]
    Option "statistics" "int level" [1] "string xmlfilename" ["stats.xml"]
    Hider "raytrace" "int incremental" [1] "int maxsamples" [512] "string pixelfiltermode" ["importance"]
    Integrator "PxrPathTracer" "PxrPathTracer" "int maxPathLength" [10]
    DisplayFilter "PxrBackgroundDisplayFilter" "bg" "color backgroundColor" [0.1 0.1 0.1]
    SampleFilter "PxrShadowFilter" "shadows" "string occludedAov" ["occluded"]
    DisplayChannel "color Ci" "string filter" ["gaussian"]
    PixelSampleImager "exposure" "float gain" [1.5]
    Display "images/shot" "it" "rgba" "string filter" ["gaussian"] "float[2] filterwidth" [2 2]
    Camera "world" "float[2] shutteropening" [0 1]
    ResourceBegin
        WorldBegin
            ScopedCoordinateSystem "world_ref"
            Bxdf "PxrDiffuse" "default"
            ## lights, each named
            AttributeBegin
                Attribute "identifier" "string name" ["keyLight"]
                AreaLightSource "PxrStdAreaLight" "keyLightShape" "float intensity" [2]
            AttributeEnd
            Illuminate "keyLightShape" 1
            LightSource "spotlight" "spotLightShape1" "float coneangle" [0.5]
            Illuminate "spotLightShape1" 0
            AttributeBegin
                Light "PxrDomeLight" "domeLightShape" "string lightColorMap" ["sky.tex"]
                LightFilter "PxrBlockerLightFilter" "blocker1" "float density" [0.75]
            AttributeEnd
            Illuminate "domeLightShape" 1
            AttributeBegin
                Attribute "visibility" "int camera" [1] "int indirect" [0] "int transmission" [1]
                Attribute "user" "string groom" ["body"]
                Pattern "PxrTexture" "tex1" "string filename" ["skin.tex"]
                Bxdf "PxrSurface" "skin" "reference color diffuseColor" ["tex1:resultRGB"] "float specularGain" [0.5]
                Displace "PxrDisplace" "bumps" "reference float dispScalar" ["tex1:resultR"]
                HierarchicalSubdivisionMesh "catmull-clark" [4] [0 1 2 3] ["crease" "interpolateboundary"]
                    [2 1 0 0 0 0] [0 1] [2.5] [] "P" [0 0 0 1 0 0 1 1 0 0 1 0]
            AttributeEnd
            AttributeBegin
                VPInterior "smoke" "float density" [0.25]
                Volume "box" [-1 1 -1 1 -1 1] [2 1 1] "varying float density" [0.5 1]
            AttributeEnd
            ObjectBegin "pebble"
                Sphere 0.1 -0.1 0.1 360
            ObjectEnd
            ObjectInstance "pebble"
            MakeBrickMap ["body.ptc"] "body.bkm" "float maxerror" [0.002]
        WorldEnd
    ResourceEnd
FrameEnd
# re-rendering: edits in place of a world
EditWorldBegin "frame1.rib" "string camera" ["perspShape"]
    EditBegin "attribute" "string scopename" ["body"]
        EditAttributeBegin "body"
            Bxdf "PxrSurface" "skin" "color diffuseColor" [0.8 0.5 0.4]
        EditAttributeEnd
    EditEnd
EditWorldEnd
)rib";

// The same requests around structure the interface refuses.
const char* const kMisplaced = R"rib(##RenderMan RIB
version 3.04
AttributeBegin
    WorldBegin   # a world inside an attribute block
        Sphere 1 -1 1 360
    WorldEnd
AttributeEnd
Else
WorldEnd
)rib";

using test_support::readFile;

// What one run leaves for a test to judge apart from the output file: the exit status, 0 for
// success, and the text the run reported as its errors.
struct Expansion {
    int status;
    std::string reported;
};

// Builds the command line with the option words first, then the input and the output. The options
// come as one string, such as "--binary --gzip", which wordsOf splits into separate arguments.
Expansion expand(const std::string& in, const std::string& out, const char* options) {
    std::vector<std::string> arguments = ribgenhost_test::wordsOf(options);
    arguments.push_back(in);
    arguments.push_back(out);
    // The folder handed to runTool is taken from the output path, so that path needs a folder in
    // it; a bare file name would give an empty one.
    const ribgenhost_test::ToolRun run =
        ribgenhost_test::runTool(RIBEXPAND, arguments, std::filesystem::path(out).parent_path().string());
    return {run.status, run.err};
}

// A fresh folder, named with '/' (which every platform takes) so that it goes into a RIB
// string as it is.
std::string folder(const char* name) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
    // The old folder has to go first: create_directories returns false for a folder that already
    // exists, which would fail the check below, and files of an earlier run could pass for new
    // output.
    std::filesystem::remove_all(path);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a string.
    EXPECT_TRUE(std::filesystem::create_directories(path)) << path;
    return path.generic_string();
}

TEST(PluginFrames, ExpandToEveryRequestAndValueWithSuccessInEveryEncoding) {
    const std::string dir = folder("ribexpand_plugin_frames");
    const std::string in = dir + "/frame.rib";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(in, std::ios::binary) << kFrame;
    // The expectation is read from the input itself, once for all four encodings, so a request
    // added to kFrame is covered without a second list to keep up.
    const std::vector<std::string> expected = ribexpand_test::contentOf(in);
    // Guards the comparison below: if the reader gave little or nothing for both files, they would
    // be equal and prove nothing.
    ASSERT_GT(expected.size(), 250u);
    for (const char* options : {"", "--binary", "--gzip", "--binary --gzip"}) {
        const std::string out = dir + "/expanded.rib";
        const Expansion run = expand(in, out, options);
        EXPECT_EQ(run.status, 0) << options << ": " << run.reported;
        // Notes are allowed here; only a message with the word "problem" in it fails the run.
        EXPECT_EQ(run.reported.find("problem"), std::string::npos) << run.reported;
        EXPECT_EQ(ribexpand_test::contentOf(out), expected) << options;
        // The written RIB ends its last request with a line end, binary or not.
        if (std::string(options).find("gzip") == std::string::npos) {
            const std::string written = readFile(out);
            // The emptiness test comes first because back() on an empty string is undefined. The
            // gzip encodings skip this check, as the last byte of such a file belongs to the gzip
            // trailer and not to the RIB.
            EXPECT_TRUE(!written.empty() && written.back() == '\n') << options;
        }
    }
}

// The plug-in's geometry caches hold leftover local headers the central directory does
// not list ahead of each member; the frame reads the members by name, as ReadArchive and
// as its Procedural2 geometry, and gets their geometry inlined. Both the plug-in's own
// file and one of the same layout made here.
TEST(PluginFrames, GeometryCachedInThePluginsZipFilesIsInlined) {
    const std::string dir = folder("ribexpand_plugin_caches");
    std::string why;
    auto fixture = ri::reader::decompressIfGzip(ri::reader::openFileSource(PLUGIN_LAYOUT_ZIP, &why));
    ASSERT_TRUE(fixture) << why;
    std::string pluginZip;
    unsigned char chunk[1 << 16];
    // Stops at the first read that gives no bytes. The size check that follows catches a fixture
    // read only in part and prints what failure() has to say.
    for (std::size_t n; (n = fixture->read(chunk, sizeof chunk)) > 0;) pluginZip.append(reinterpret_cast<char*>(chunk), n);
    ASSERT_GT(pluginZip.size(), 900000u) << fixture->failure();
    const std::string job = "renderman/defaultScene1/rib/job/";
    // These members must hold the same "# geometry 0" to "# geometry 2" texts as the made ones,
    // since both cases go through the same search at the end.
    const std::vector<std::string> pluginMembers = {job + "pPlaneShape1.job.rib", job + "TeapotMoved_MeshShape.job.rib",
                                                    job + "pCubeShape1.job.rib"};
    std::vector<test_support::ZipMember> madeMembers;
    // Trailing blanks give the three members different lengths, with 1000, 2000 and 3000 of them,
    // without adding a request.
    for (int i = 0; i < 3; ++i)
        madeMembers.push_back({"dir/shape" + std::to_string(i) + ".rib",
                               "# geometry " + std::to_string(i) + " of the cache\nSphere 1 -1 1 360\n" +
                                   std::string(std::size_t(1000) * (i + 1), ' ')});
    std::vector<std::string> madeNames;
    for (const auto& member : madeMembers) madeNames.push_back(member.name);
    struct Case {
        const char* what;
        std::string zip;
        std::vector<std::string> members;
    } cases[] = {{"the plug-in's cache", pluginZip, pluginMembers},
                 {"a cache of the same layout", test_support::zipFile(madeMembers, true), madeNames}};
    for (const Case& c : cases) {
        // Both cases use the same zip name, so the second replaces the first; the frame is built
        // anew each time because the member names differ.
        std::ofstream(dir + "/staticGeoCache.job.zip", std::ios::binary) << c.zip;
        // The requests name the zip without a folder, so it is found through this archive search
        // path, where the test's folder comes first.
        std::string frame = "##RenderMan RIB\nversion 3.04\nOption \"searchpath\" \"string archive\" [\"" + dir +
                            ":.\"]\nWorldBegin\n";
        // Each member is asked for twice, by a Procedural2 in its own attribute block and then by
        // a ReadArchive, so three members make six reads.
        for (const std::string& member : c.members) {
            frame += "AttributeBegin\n    Procedural2 \"DelayedReadArchive2\" \"SimpleBound\" \"string filename\" "
                     "[\"staticGeoCache.job.zip!" + member + "\"] \"float[6] bound\" [-1 1 -1 1 -1 1] "
                     "\"int __immediatesubdivide\" [0]\nAttributeEnd\n";
            frame += "ReadArchive \"staticGeoCache.job.zip!" + member + "\"\n";
        }
        frame += "WorldEnd\n";
        const std::string in = dir + "/frame.rib";
        const std::string out = dir + "/expanded.rib";
        std::ofstream(in, std::ios::binary) << frame;
        // No options, so the output is plain text that can be searched directly.
        const Expansion run = expand(in, out, "");
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.reported;
        // Stricter than the test of kFrame: not even a note may be reported.
        EXPECT_EQ(run.reported, "") << c.what;
        const std::string expanded = readFile(out);
        // The zip's name left anywhere in the output would mean that a request was written back
        // instead of expanded.
        EXPECT_EQ(expanded.find("staticGeoCache"), std::string::npos) << c.what << ": " << expanded;
        for (int i = 0; i < 3; ++i) {
            // The text spans the comment line and the request after it, so the member's comment
            // has to survive the expansion as well.
            const std::string comment = "# geometry " + std::to_string(i) + " of the cache\nSphere 1 -1 1 360\n";
            const std::size_t first = expanded.find(comment);
            EXPECT_NE(first, std::string::npos) << c.what << ": " << expanded;
            // Searching from first + 1 passes over the first copy, so a match is the second of the
            // two reads. If the first search found nothing, npos + 1 wraps to 0 and this one fails
            // in the same way.
            EXPECT_NE(expanded.find(comment, first + 1), std::string::npos) << c.what << ": twice, " << expanded;
        }
    }
}

// Takes the three refusals from kMisplaced in one run: a world inside an attribute block, an Else
// with no IfBegin around it, and a closing WorldEnd with no world open. The exit status is left
// unasserted; the messages and the content decide.
TEST(PluginFrames, StructureTheInterfaceRefusesIsReportedAndStillWritten) {
    const std::string dir = folder("ribexpand_misplaced_blocks");
    const std::string in = dir + "/frame.rib";
    std::ofstream(in, std::ios::binary) << kMisplaced;
    const std::string out = dir + "/expanded.rib";
    const Expansion run = expand(in, out, "");
    EXPECT_NE(run.reported.find("a world cannot be opened inside this block; written as read"), std::string::npos)
        << run.reported;
    EXPECT_NE(run.reported.find("not directly inside an IfBegin block; written as read"), std::string::npos);
    EXPECT_NE(run.reported.find("no WorldBegin to end; written as read"), std::string::npos);
    // Equal content shows that the refused requests were kept in their places, neither dropped nor
    // moved.
    EXPECT_EQ(ribexpand_test::contentOf(out), ribexpand_test::contentOf(in));
}

}  // namespace
