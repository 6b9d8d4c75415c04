// Every request of the interface, one RIB snippet each, as other tools write them:
// read, written in every encoding, read back, and compared call for call with what
// the snippet means, every argument and parameter value bit for bit (the ASCII
// written for a call holds its floats exactly).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Requests.h"
#include "RibRewrite.h"

namespace ri {
namespace {

// One row of the table: a snippet of one or more requests together with the text expected back.
// Most rows are expected back unchanged.
struct Line {
    // The constructor is not explicit and its second argument has a default, so a row can be
    // written as a single braced string.
    Line(std::string snippet, std::string rewritten = "") : rib(std::move(snippet)), written(std::move(rewritten)) {}
    std::string rib;
    // What a stream writes for it; empty when that is the snippet itself.
    std::string written;
};

// Builds a bracketed array the way the writer prints it, so numbers(3) is "[0 0.25 0.5]". The
// stream prints six significant digits, and the starts and steps used in the table stay within
// that: numbers(16, 1, 0.125f) ends in 2.875. A fresh stream for each value keeps them apart.
std::string numbers(std::size_t n, float start = 0.0f, float step = 0.25f) {
    std::string text = "[";
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) text += ' ';
        const float v = start + step * static_cast<float>(i);
        std::ostringstream value;
        value << v;
        text += value.str();
    }
    return text + "]";
}

// Since the output is compared as text, a snippet has to be spelled exactly as the stream writes
// it: one request a line, single spaces, parameter values in brackets. Array lengths must fit the
// primitive. The GeneralPolygon of 4 + 3 = 7 vertices takes 21 floats of P and 28 of a varying
// hpoint, and the three-sided Polygon takes 3 * 16 = 48 for an mpoint.
const std::vector<Line>& lines() {
    // Built on the first call and kept until the program ends, so both tests can hold references
    // into it. Rows are passed to the reader one at a time, and a row that needs a declaration,
    // such as the one with baseColor, brings its own Declare. The light without a handle is the
    // row whose output differs from its input: it is expected back with the handle 1.
    static const std::vector<Line> table = {
        // Structure.
        {"Declare \"k\" \"varying float[2]\"\n"},
        {"ErrorHandler \"print\"\n"},
        {"FrameBegin 3\nFrameEnd\n"},
        {"WorldBegin\nWorldEnd\n"},
        {"AttributeBegin\nAttributeEnd\n"},
        {"TransformBegin\nTransformEnd\n"},
        {"SolidBegin \"union\"\nSolidBegin \"primitive\"\nSphere 1 -1 1 360\nSolidEnd\nSolidEnd\n"},
        // Handles are written as the file spelled them, names and numbers alike.
        {"ObjectBegin \"rock\"\nSphere 1 -1 1 360\nObjectEnd\nObjectInstance \"rock\"\nObjectInstance \"rock\"\n"},
        {"ObjectBegin 7\nDisk 0 1 360\nObjectEnd\nObjectBegin 3\nObjectEnd\nObjectInstance 7\nObjectInstance 3\n"},
        {"ObjectBegin \"7\"\nObjectEnd\nObjectBegin 7\nObjectEnd\nObjectInstance 7\nObjectInstance \"7\"\n"},
        {"MotionBegin [0 0.5]\nTranslate 0 0 0\nTranslate 0 0 1\nMotionEnd\n"},
        {"ReadArchive \"props.rib\"\n"},
        // Options.
        {"Format 640 480 1\n"},
        {"FrameAspectRatio 1.5\n"},
        {"ScreenWindow -1 1 -0.75 0.75\n"},
        {"CropWindow 0 0.5 0.25 1\n"},
        {"Projection \"perspective\" \"fov\" [40]\n"},
        {"Clipping 0.1 1000\n"},
        {"ClippingPlane 0 0 1 0 0 -1\n"},
        {"DepthOfField 2.8 0.05 10\n"},
        {"DepthOfField\n"},
        {"Shutter 0 0.5\n"},
        {"PixelVariance 0.01\n"},
        {"PixelSamples 4 4\n"},
        {"PixelFilter \"catmull-rom\" 3 3\n"},
        {"Exposure 1 2.2\n"},
        {"Imager \"background\" \"color\" [0.1 0.2 0.3]\n"},
        {"Quantize \"rgba\" 255 0 255 0.5\n"},
        {"Display \"out.tif\" \"file\" \"rgba\" \"quantize\" [0 255 0 255] \"compression\" [\"lzw\"] \"origin\" [10 "
         "20]\n"},
        {"DisplayChannel \"color Ci\" \"string filter\" [\"box\"]\n"},
        {"Hider \"hidden\" \"jitter\" [1] \"depthfilter\" [\"min\"]\n"},
        {"ColorSamples [1 0 0 1 0 0] [1 0 0 1 0.5 0.5]\nColor [0.5 0.25]\n"},
        {"RelativeDetail 0.5\n"},
        {"Option \"limits\" \"bucketsize\" [16 16] \"gridsize\" [256] \"texturememory\" [8192] \"eyesplits\" [5]\n"},
        {"Option \"searchpath\" \"shader\" [\"@:shaders\"] \"texture\" [\"tex\"] \"archive\" [\"rib\"]\n"},
        {"VolumePixelSamples 2 2\n"},
        {"Camera \"right\" \"float fov\" [45]\n"},
        // Attributes and shading.
        {"Color [1 0.5 0.25]\n"},
        {"Opacity [0.5 0.5 0.5]\n"},
        {"TextureCoordinates 0 0 1 0 0 1 1 1\n"},
        {"LightSource \"spotlight\" 1 \"intensity\" [2] \"from\" [0 1 2]\n"},
        {"AreaLightSource \"arealight\" 4 \"intensity\" [3]\n"},
        {"LightSource \"spotlight\" \"key\"\nLightSource \"ambientlight\" 9\nIlluminate \"key\" 0\nIlluminate 9 1\n"},
        {"LightSource \"pointlight\" 0\nAreaLightSource \"arealight\" \"0\"\nIlluminate \"0\" 1\nIlluminate 0 0\n"},
        // A light another file made: the renderer that reads both finds it.
        {"Illuminate \"spotLightShape1\" 1\n"},
        {"LightSource \"ambientlight\"\n", "LightSource \"ambientlight\" 1\n"},
        {"Surface \"plastic\" \"Ka\" [0.5] \"Ks\" [0.25]\n"},
        {"Displacement \"bumpy\" \"amplitude\" [0.1]\n"},
        {"Atmosphere \"fog\" \"distance\" [10] \"background\" [0.1 0.2 0.3]\n"},
        {"Interior \"water\" \"Kr\" [0.5]\n"},
        {"Exterior \"fog\" \"mindistance\" [1] \"maxdistance\" [20]\n"},
        {"Deformation \"twist\" \"float angle\" [30]\n"},
        {"ShadingRate 0.25\n"},
        {"ShadingInterpolation \"smooth\"\n"},
        {"Matte 1\n"},
        {"Bound [-1 1 -2 2 -3 3]\n"},
        {"Detail [-1 1 -2 2 -3 3]\n"},
        {"DetailRange 0 1 10 100\n"},
        {"GeometricApproximation \"motionfactor\" 1.5\n"},
        {"Orientation \"lh\"\n"},
        {"ReverseOrientation\n"},
        {"Sides 1\n"},
        {"Basis \"catmull-rom\" 1 \"b-spline\" 1\n"},
        {"Basis " + numbers(16, 1, 1) + " 2 \"power\" 4\n"},
        {"Attribute \"displacementbound\" \"sphere\" [0.5] \"coordinatesystem\" [\"shader\"]\n"},
        {"Attribute \"identifier\" \"name\" [\"hair\"]\n"},
        {"Attribute \"visibility\" \"camera\" [1] \"transmission\" [\"opaque\"]\n"},
        {"Shader \"plastic\" \"base\" \"Ka\" [1]\n"},
        {"ShaderLayer \"surface\" \"noise\" \"n1\" \"float freq\" [4]\n"},
        {"ConnectShaderLayers \"surface\" \"n1\" \"out\" \"base\" \"Kd\"\n"},
        {"Resource \"gset\" \"attributes\" \"string operation\" [\"save\"]\n"},
        {"ResourceBegin\nResourceEnd\n"},
        // Transformations.
        {"Identity\n"},
        {"Transform " + numbers(16, -2, 0.5f) + "\n"},
        {"ConcatTransform " + numbers(16, 1, 0.125f) + "\n"},
        {"Perspective 45\n"},
        {"Translate 1 2 3\n"},
        {"Rotate 90 0 0 1\n"},
        {"Scale 1 -1 2.5\n"},
        {"Skew 30 0 1 0 1 0 0\n"},
        {"CoordinateSystem \"lamp\"\n"},
        {"CoordSysTransform \"lamp\"\n"},
        {"ScopedCoordinateSystem \"cam2\"\n"},
        // Geometry, with every class and type among the parameters.
        {"Polygon \"P\" " + numbers(9) + " \"vertex mpoint Pref\" " + numbers(48) + " \"facevertex float f\" " +
         numbers(3) + "\n"},
        {"GeneralPolygon [4 3] \"P\" " + numbers(21) + " \"varying hpoint h\" " + numbers(28) + "\n"},
        {"PointsPolygons [3 3] [0 1 2 0 2 3] \"P\" " + numbers(12) + " \"uniform integer id\" [7 8]\n"},
        {"PointsGeneralPolygons [1] [3] [0 1 2] \"P\" " + numbers(9) + " \"constant matrix m\" " + numbers(16) + "\n"},
        {"Patch \"bilinear\" \"P\" " + numbers(12) + " \"varying vector v\" " + numbers(12) + "\n"},
        {"PatchMesh \"bilinear\" 2 \"nonperiodic\" 2 \"nonperiodic\" \"P\" " + numbers(12) + "\n"},
        {"NuPatch 2 2 [0 0 1 1] 0 1 2 2 [0 0 1 1] 0 1 \"Pw\" " + numbers(16) + "\n"},
        {"TrimCurve [1] [2] [0 0 1 2 3 3] [0] [3] [4] [0 1 1 0] [0 0 1 1] [1 1 1 1]\n"},
        {"Sphere 1 -1 1 360 \"facevarying normal n\" " + numbers(12) + "\n"},
        {"Cone 2 1 360 \"Cs\" " + numbers(12) + "\n"},
        {"Cylinder 1 -1 1 270 \"vertex point q\" " + numbers(12) + "\n"},
        {"Hyperboloid 1 0 0 0 1 1 360 \"uniform string label\" [\"waist\"]\n"},
        {"Paraboloid 1 0 2 360 \"constant color tint\" [1 0.5 0]\n"},
        {"Disk 0 1 360 \"int[2] pair\" [3 4]\n"},
        {"Torus 1 0.25 0 360 360 \"s\" [0 1 0 1] \"t\" [0 0 1 1]\n"},
        {"Blobby 1 [1001 0] " + numbers(16) + " [] \"Cs\" [1 0 0]\n"},
        {"Curves \"linear\" [3] \"nonperiodic\" \"P\" " + numbers(9) + " \"width\" [0.1 0.2 0.3]\n"},
        {"Points \"P\" " + numbers(6) + " \"constantwidth\" [0.5]\n"},
        {"SubdivisionMesh \"catmull-clark\" [4] [0 1 2 3] [\"interpolateboundary\"] [0 0] [] [] \"P\" " + numbers(12) +
         "\n"},
        {"Procedural \"DelayedReadArchive\" [\"part.rib\"] [-1 1 -1 1 -1 1]\n"},
        {"Geometry \"teapot\"\n"},
        // Texture maps.
        {"MakeTexture \"a.tif\" \"a.tx\" \"periodic\" \"clamp\" \"gaussian\" 2 2 \"string resize\" [\"up-\"]\n"},
        {"MakeBump \"b.tif\" \"b.tx\" \"black\" \"black\" \"box\" 1 1\n"},
        {"MakeLatLongEnvironment \"sky.tif\" \"sky.env\" \"sinc\" 3 3\n"},
        {"MakeCubeFaceEnvironment \"px.tif\" \"nx.tif\" \"py.tif\" \"ny.tif\" \"pz.tif\" \"nz.tif\" \"cube.env\" 95 "
         "\"triangle\" 2 2\n"},
        {"MakeShadow \"depth.z\" \"depth.shd\"\n"},
        // What RIB of the same era carries beyond 3.2.
        {"ArchiveBegin \"leaf\"\nSphere 1 -1 1 360\nArchiveEnd\n"},
        {"IfBegin \"$pass == 'beauty'\"\nSphere 1 -1 1 360\nElseIf \"$pass == 'shadow'\"\nElse\nIfEnd\n"},
        {"System \"mkdir -p tex\"\n"},
        // The path-tracing releases.
        {"Procedural2 \"DelayedReadArchive\" \"SimpleBound\" \"string filename\" [\"body.rib\"] \"float[6] __bound\" "
         "[-1 1 0 2 -1 1]\n"},
        {"Procedural2 \"DelayedReadArchive2\" \"SimpleBound\" \"filename\" [\"cache.zip!dir/shape.rib\"] "
         "\"bound\" [0 1 0 1 0 1] \"__immediatesubdivide\" [0]\n"},
        {"Procedural2 \"DynamicLoad\" \"DSOBound\" \"string dsoname\" [\"fur\"] \"float density\" [2.5]\n"},
        {"Bxdf \"PxrSurface\" \"skin\" \"reference color diffuseColor\" [\"tex1:resultRGB\"] \"float specularGain\" "
         "[0.5]\n"},
        {"Pattern \"PxrTexture\" \"tex1\" \"string filename\" [\"skin.tex\"] \"reference float[2] st\" [\"m:s\" "
         "\"m:t\"]\n"},
        {"Declare \"baseColor\" \"reference color\"\nBxdf \"PxrSurface\" \"s\" \"baseColor\" [\"tex1:resultRGB\"]\n"},
        {"Integrator \"PxrPathTracer\" \"pt\" \"int maxPathLength\" [10]\n"},
        {"Light \"PxrRectLight\" \"key\" \"float intensity\" [2]\nIlluminate \"key\" 0\n"},
        {"LightFilter \"PxrBlocker\" \"block1\" \"float density\" [1]\n"},
        {"DisplayFilter \"PxrBackgroundDisplayFilter\" \"bg\" \"color backgroundColor\" [0 0 0]\n"},
        {"SampleFilter \"PxrShadowFilter\" \"sf\"\n"},
        {"Displace \"PxrDisplace\" \"d1\" \"reference float dispScalar\" [\"noise:resultF\"]\n"},
        {"HierarchicalSubdivisionMesh \"catmull-clark\" [4] [0 1 2 3] [\"crease\" \"faceedit\"] [2 1 0 1 0 1] [0 1 7] "
         "[2.5] [\"hole\"] \"P\" " +
         numbers(12) + "\n"},
        {"HierarchicalSubdivisionMesh \"loop\" [3] [0 1 2] [] [] [] [] [] \"P\" " + numbers(9) + "\n"},
        {"Volume \"box\" [-1 1 -1 1 -1 1] [2 2 1] \"varying float density\" [0 0.25 0.5 0.75]\n"},
        {"VPAtmosphere \"smoke\" \"float density\" [0.5]\n"},
        {"VPInterior \"water\" \"float Kr\" [0.5]\n"},
        {"VPSurface \"glass\"\n"},
        {"PixelSampleImager \"exposure\" \"float gain\" [2]\n"},
        {"MakeBrickMap [\"a.ptc\" \"b.ptc\"] \"out.bkm\" \"float maxerror\" [0.002]\n"},
        {"EditBegin \"attribute\" \"string scopename\" [\"obj1\"]\nBxdf \"PxrDiffuse\" \"d\"\nEditEnd\n"},
        {"EditAttributeBegin \"obj1\"\nAttribute \"user\" \"int id\" [3]\nEditAttributeEnd\n"},
        {"EditWorldBegin \"frame1.rib\" \"string camera\" [\"persp\"]\nEditWorldEnd\n"},
        // Declarations the path-tracing frames use without Declare.
        {"Option \"ribparse\" \"varsubst\" [\"$\"]\n"},
        {"Option \"statistics\" \"level\" [1] \"xmlfilename\" [\"stats.xml\"]\n"},
        {"Hider \"raytrace\" \"incremental\" [1] \"minsamples\" [4] \"maxsamples\" [512] \"pixelfiltermode\" "
         "[\"importance\"] \"darkfalloff\" [0.025] \"integrationmode\" [\"path\"]\n"},
        {"Attribute \"visibility\" \"indirect\" [0]\n"},
    };
    return table;
}

// Runs the whole table once for each encoding given at the end of the file. The encoding decides
// how the middle copy is written; the first and last passes write ASCII.
class EveryRequestLine : public ::testing::TestWithParam<test::Encoding> {
  protected:
    // The encoding name keeps the instances from sharing files when they run at the same time, and
    // the stem keeps the three passes of one line apart.
    std::string path(const char* stem) const {
        return ::testing::TempDir() + "every_request_" + GetParam().name + "_" + stem + ".rib";
    }
};

// Three passes for each line. The first turns the snippet into ASCII and checks it, the second
// writes it in the encoding under test, and the third reads that result and writes ASCII again. If
// the first comparison fails, the fault lies in reading or in ASCII writing; if only the last one
// does, the encoding is involved.
TEST_P(EveryRequestLine, ReadsWritesAndReadsBackToTheSameCalls) {
    for (const Line& line : lines()) {
        // An empty second string means that the snippet is its own expected output.
        const std::string expected = line.written.empty() ? line.rib : line.written;
        const test::Rewritten direct = test::rewrite(line.rib, test::kAscii, path("direct"));
        // The checks do not stop at a failure, so the remaining lines still run. Each message
        // carries the snippet and the reader's errors, because the loop gives no other sign of
        // which line failed.
        EXPECT_EQ(direct.problems, 0) << line.rib << direct.errors;
        // Looks at the error text as well as the count, so a message that is more than a note
        // fails the line even when the count is zero.
        EXPECT_TRUE(test::onlyNotes(direct.errors)) << line.rib << direct.errors;
        EXPECT_EQ(direct.body(), expected) << line.rib;

        // Starts again from the snippet and not from the ASCII of the first pass. The body is not
        // compared here, because it may be binary or compressed and has no text to match; the next
        // pass does that.
        const test::Rewritten encoded = test::rewrite(line.rib, GetParam(), path("encoded"));
        EXPECT_EQ(encoded.problems, 0) << line.rib << encoded.errors;
        // The encoded file takes the place the snippet had, so the reader has to recognise the
        // encoding from the data: no encoding is passed for the input.
        const test::Rewritten back = test::rewrite(encoded.file, test::kAscii, path("back"));
        EXPECT_EQ(back.problems, 0) << line.rib << back.errors;
        EXPECT_TRUE(test::onlyNotes(back.errors)) << line.rib << back.errors;
        // Compared with the expected output and not with the snippet. For the light without a
        // handle the file already holds the handle 1, which must come back unchanged and not be
        // numbered anew.
        EXPECT_EQ(back.body(), expected) << line.rib;
    }
}

// Guards the table itself: a request added to the enumeration fails here until some row uses it.
TEST(EveryRequestLineTable, HoldsEveryRequestTheLibraryWrites) {
    // A set, because many requests occur in several rows and one occurrence is enough.
    std::set<std::string> named;
    for (const Line& line : lines()) {
        std::istringstream rib(line.rib);
        // Takes the first word of each line of the snippet, which works because no request in the
        // table is split over lines. Without a space, as in "WorldBegin", find returns npos and
        // substr keeps the whole line.
        for (std::string text; std::getline(rib, text);) named.insert(text.substr(0, text.find(' ')));
    }
    // Walks the enumerators from 0 up to Count, which itself is not a request. Only this direction
    // is checked: a name in the table that is not in the enumeration would go unnoticed.
    for (unsigned r = 0; r < static_cast<unsigned>(Request::Count); ++r) {
        const std::string name = requestName(static_cast<Request>(r));
        // A stream writes its own version line and takes none from what it reads.
        if (name == "version") continue;
        // An expectation and not an assertion, so all requests without a row are listed in one
        // run.
        EXPECT_TRUE(named.count(name)) << name << " has no line in the table";
    }
}

// Pairs ascii and binary each with none and gzip. The first string of each entry becomes the
// suffix of the test name, so it has to be unique and free of spaces and dashes, as in
// "binarygzip"; it also goes into the file names.
INSTANTIATE_TEST_SUITE_P(Encodings, EveryRequestLine,
                         ::testing::Values(test::Encoding{"ascii", "ascii", "none"},
                                           test::Encoding{"binary", "binary", "none"},
                                           test::Encoding{"gzip", "ascii", "gzip"},
                                           test::Encoding{"binarygzip", "binary", "gzip"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ri
