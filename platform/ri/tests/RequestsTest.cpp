// The RIB text of representative requests of every kind that is not a primitive.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RibTestSupport.h"

namespace ri::test {
namespace {

// Runs Ri calls through the fixture's write, which brackets them with RiBegin and RiEnd on a file,
// and compares the resulting RIB text and the captured standard error with what is expected. One
// table-driven test covers the requests row by row, and smaller tests look at the header, light
// numbering, pixel filters and float precision. Each write opens a stream of its own, so the
// expected text of one row never depends on the rows before it.
struct RequestCase {
    const char* what;
    std::function<void()> calls;
    // Compared whole with Written::body(), so it leaves out the header but needs the newline that
    // ends each request.
    const char* rib;
};

class Requests : public RibFileTest {};

TEST_F(Requests, EachKindIsWrittenAsItsRibRequest) {
    // The values are static because the table's lambdas capture nothing, and a captureless lambda
    // can still name a local static.
    static RtFloat fov = 45;
    static RtFloat intensity = 0.5f;
    static RtFloat from[3] = {0, 1, 2};
    // The nearest float to a third is about 0.333333343. Seven digits, 0.3333333, would read back
    // as a neighbouring float, so the shortest exact text needs eight: 0.33333334.
    static RtFloat third = 1.0f / 3.0f;
    static RtInt origin[2] = {10, 20};
    // Two color samples need 2 * 3 = 6 values in each direction: nRGB holds n values for each of
    // R, G and B, and RGBn holds three for each sample.
    static RtFloat nRGB[6] = {1, 0, 0, 0, 1, 0};
    static RtFloat RGBn[6] = {1, 0, 0, 0, 1, 0};
    // Written row by row, so the 0.5 that starts the last row is the 13th of the 16 numbers. The
    // matrix equals no standard basis, which makes RiBasis write its numbers where a standard one
    // is written by name.
    static RtMatrix m = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0.5f, 0, 0, 1}};
    static RtBound bound = {-1, 1, -2, 2, -3, 3};
    static RtColor red = {1, 0, 0};
    static StringValue texture("brick.tex");
    static StringValue name("hair:strand");
    static StringValue path("/shaders:&");
    // Parameter list values stand in brackets even when there is one, as in "fov" [45], while
    // scalar arguments such as those of Format stand bare. The number after a light source's name
    // is not an argument of the call; it is the number the writer gave the light.
    const RequestCase cases[] = {
        {"format", [] { RiFormat(640, 480, 1); }, "Format 640 480 1\n"},
        {"camera floats", [] { RiScreenWindow(-1.5f, 1.5f, -1, 1); }, "ScreenWindow -1.5 1.5 -1 1\n"},
        {"shortest exact floats", [] { RiClipping(0.1f, RI_INFINITY); }, "Clipping 0.1 1e+38\n"},
        {"a third", [] { RiShadingRate(third); }, "ShadingRate 0.33333334\n"},
        {"projection", [] { RiProjection(RI_PERSPECTIVE, RI_FOV, &fov, RI_NULL); },
         "Projection \"perspective\" \"fov\" [45]\n"},
        {"empty list", [] { RiProjection(RI_ORTHOGRAPHIC, RI_NULL); }, "Projection \"orthographic\"\n"},
        {"display with a parameter", [] { RiDisplay(tok("out.tif"), RI_FILE, RI_RGBA, RI_ORIGIN, origin, RI_NULL); },
         "Display \"out.tif\" \"file\" \"rgba\" \"origin\" [10 20]\n"},
        {"display without", [] { RiDisplay(tok("x"), RI_FRAMEBUFFER, RI_RGB, RI_NULL); },
         "Display \"x\" \"framebuffer\" \"rgb\"\n"},
        {"display channel", [] { RiDisplayChannel(tok("varying color Ci"), RI_NULL); },
         "DisplayChannel \"varying color Ci\"\n"},
        {"hider", [] { RiHider(RI_HIDDEN, RI_NULL); }, "Hider \"hidden\"\n"},
        {"pixel filter", [] { RiPixelFilter(RiCatmullRomFilter, 3, 3); }, "PixelFilter \"catmull-rom\" 3 3\n"},
        {"quantize", [] { RiQuantize(RI_RGBA, 255, 0, 255, 0.5f); }, "Quantize \"rgba\" 255 0 255 0.5\n"},
        {"color samples", [] { RiColorSamples(2, nRGB, RGBn); }, "ColorSamples [1 0 0 0 1 0] [1 0 0 0 1 0]\n"},
        {"option", [] { RiOption(tok("searchpath"), tok("string shader"), path.value(), RI_NULL); },
         "Option \"searchpath\" \"string shader\" [\"/shaders:&\"]\n"},
        {"attribute", [] { RiAttribute(tok("identifier"), RI_NAME, name.value(), RI_NULL); },
         "Attribute \"identifier\" \"name\" [\"hair:strand\"]\n"},
        {"light source", [] { RiLightSource(RI_POINTLIGHT, RI_INTENSITY, &intensity, RI_FROM, from, RI_NULL); },
         "LightSource \"pointlight\" 1 \"intensity\" [0.5] \"from\" [0 1 2]\n"},
        {"surface", [] { RiSurface(RI_PAINTEDPLASTIC, RI_TEXTURENAME, texture.value(), RI_NULL); },
         "Surface \"paintedplastic\" \"texturename\" [\"brick.tex\"]\n"},
        {"displacement", [] { RiDisplacement(tok("bumpy"), RI_NULL); }, "Displacement \"bumpy\"\n"},
        {"imager", [] { RiImager(tok("background"), RI_NULL); }, "Imager \"background\"\n"},
        {"color", [] { RiColor(red); }, "Color [1 0 0]\n"},
        {"matte", [] { RiMatte(RI_TRUE); }, "Matte 1\n"},
        {"bound", [] { RiBound(bound); }, "Bound [-1 1 -2 2 -3 3]\n"},
        {"sides", [] { RiSides(1); }, "Sides 1\n"},
        {"standard basis", [] { RiBasis(RiCatmullRomBasis, 1, RiBezierBasis, 3); },
         "Basis \"catmull-rom\" 1 \"bezier\" 3\n"},
        {"other basis", [] { RiBasis(m, 2, RiPowerBasis, 4); },
         "Basis [1 0 0 0 0 2 0 0 0 0 3 0 0.5 0 0 1] 2 \"power\" 4\n"},
        {"transforms",
         [] {
             // Several requests in one row also check that they come out in call order, one to a
             // line.
             RiIdentity();
             RiTranslate(1, -2, 3.25f);
             RiRotate(90, 0, 0, 1);
             RiScale(2, 2, 2);
             RiSkew(45, 0, 1, 0, 1, 0, 0);
             RiPerspective(30);
         },
         "Identity\nTranslate 1 -2 3.25\nRotate 90 0 0 1\nScale 2 2 2\nSkew 45 0 1 0 1 0 0\nPerspective 30\n"},
        {"matrix", [] { RiConcatTransform(m); }, "ConcatTransform [1 0 0 0 0 2 0 0 0 0 3 0 0.5 0 0 1]\n"},
        {"coordinate system", [] { RiCoordinateSystem(tok("lamp")); }, "CoordinateSystem \"lamp\"\n"},
        {"blocks",
         [] {
             // The blocks close in the reverse of the order they open in, as RIB nesting demands.
             RiFrameBegin(7);
             RiWorldBegin();
             RiAttributeBegin();
             RiTransformBegin();
             RiTransformEnd();
             RiAttributeEnd();
             RiWorldEnd();
             RiFrameEnd();
         },
         "FrameBegin 7\nWorldBegin\nAttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\nWorldEnd\nFrameEnd\n"},
        {"motion",
         [] {
             // The times go through a variable argument list, so they are written as doubles; a
             // plain 0 would be passed as an int and misread. The count 2 does not appear in the
             // RIB, where the length of the bracketed list gives it.
             RiMotionBegin(2, 0.0, 0.5);
             // A motion block takes one transform for each time, here two.
             RiTranslate(0, 0, 0);
             RiTranslate(1, 0, 0);
             RiMotionEnd();
         },
         "MotionBegin [0 0.5]\nTranslate 0 0 0\nTranslate 1 0 0\nMotionEnd\n"},
        {"declare", [] { RiDeclare("Kq", "uniform float"); }, "Declare \"Kq\" \"uniform float\"\n"},
        {"read archive", [] { RiReadArchive(tok("part.rib"), nullptr, RI_NULL); }, "ReadArchive \"part.rib\"\n"},
        {"geometry", [] { RiGeometry(tok("teapot"), RI_NULL); }, "Geometry \"teapot\"\n"},
        {"pinhole camera", [] { RiDepthOfField(RI_INFINITY, 1, 1); }, "DepthOfField\n"},
        {"renderer options without Declare",
         [] {
             // None of these tokens carries an inline type and no RiDeclare comes first, so the
             // type and length must already be known by name: bucketsize takes two integers from
             // the array, jitter one.
             static RtInt bucket[2] = {16, 32};
             static RtInt jitter = 0;
             static StringValue shaders("@:shaders");
             RiOption(tok("limits"), tok("bucketsize"), bucket, RI_NULL);
             RiOption(tok("searchpath"), tok("shader"), shaders.value(), RI_NULL);
             RiHider(RI_HIDDEN, tok("jitter"), &jitter, RI_NULL);
         },
         "Option \"limits\" \"bucketsize\" [16 32]\nOption \"searchpath\" \"shader\" [\"@:shaders\"]\n"
         "Hider \"hidden\" \"jitter\" [0]\n"},
        {"renderer attributes without Declare",
         [] {
             static RtFloat sphere = 0.25f;
             // Both visibility tokens can point at the same integer, since each value is read
             // through its own pointer.
             static RtInt one = 1;
             RiAttribute(tok("displacementbound"), tok("sphere"), &sphere, RI_NULL);
             RiAttribute(tok("visibility"), tok("camera"), &one, tok("diffuse"), &one, RI_NULL);
         },
         "Attribute \"displacementbound\" \"sphere\" [0.25]\n"
         "Attribute \"visibility\" \"camera\" [1] \"diffuse\" [1]\n"},
        {"connected shader layers",
         [] { RiConnectShaderLayers(tok("surface"), tok("a"), tok("out"), tok("b"), tok("in")); },
         "ConnectShaderLayers \"surface\" \"a\" \"out\" \"b\" \"in\"\n"},
        {"hyperboloid points",
         [] {
             // Points given as fixed arguments are flattened into bare numbers, unlike the
             // bracketed Color and Bound.
             static RtPoint p1 = {1, 0, -1}, p2 = {0, 1, 1};
             RiHyperboloid(p1, p2, 360, RI_NULL);
         },
         "Hyperboloid 1 0 -1 0 1 1 360\n"},
    };
    for (const auto& c : cases) {
        // Puts the row's name into a failure message. The checks below are EXPECTs, so one wrong
        // row does not hide the rest.
        SCOPED_TRACE(c.what);
        const Written w = write(c.calls);
        EXPECT_EQ(w.body(), c.rib);
        // A request that is written correctly but also reports something still fails here.
        EXPECT_EQ(w.errors, "");
    }
}

TEST_F(Requests, StreamStartsWithTheHeaderAndRibOptionsAreNotWritten) {
    static StringValue ascii("ascii"), none("none");
    const Written w = write([] {
        RiOption(tok("rib"), tok("format"), ascii.value(), RI_NULL);
        RiOption(tok("rib"), tok("compression"), none.value(), RI_NULL);
    });
    // Compares the whole file rather than body(), because the header itself is under test. The
    // "rib" options must leave neither text nor a message, although other categories passed to
    // RiOption are written.
    EXPECT_EQ(w.file, "##RenderMan RIB\nversion 3.04\n");
    EXPECT_EQ(w.errors, "");
}

TEST_F(Requests, LightHandlesAreDistinctAndCountFromOne) {
    RtLightHandle first = nullptr, second = nullptr;
    // Captures by reference because the handles are compared after write has returned.
    const Written w = write([&] {
        // The vector form with a count of 0 and the variadic form that follows draw on the same
        // numbering, giving 1 and then 2.
        first = RiLightSourceV(RI_AMBIENTLIGHT, 0, nullptr, nullptr);
        second = RiLightSource(RI_DISTANTLIGHT, RI_NULL);
    });
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(w.body(), "LightSource \"ambientlight\" 1\nLightSource \"distantlight\" 2\n");
}

TEST_F(Requests, UnknownPixelFilterIsReportedAndNotWritten) {
    const Written w = write([] {
        // The lambda converts to a filter function pointer that is none of the standard filters,
        // so there is no name to write for it.
        RiPixelFilter([](RtFloat, RtFloat, RtFloat, RtFloat) -> RtFloat { return 1; }, 2, 2);
        // A valid request after the rejected one shows that the stream carries on.
        RiPixelFilter(RiGaussianFilter, 2, 2);
    });
    EXPECT_EQ(w.body(), "PixelFilter \"gaussian\" 2 2\n");
    // Looks only for the name of the reporting call, leaving the wording of the message free.
    EXPECT_NE(w.errors.find("RiPixelFilter:"), std::string::npos);
}

TEST_F(Requests, EveryStandardFilterHasItsName) {
    const Written w = write([] {
        for (RtFilterFunc f : {RiGaussianFilter, RiBoxFilter, RiTriangleFilter, RiCatmullRomFilter, RiSincFilter,
                               RiBesselFilter, RiDiskFilter})
            RiPixelFilter(f, 1, 1);
    });
    // The lines follow the order of the loop, so two filters with swapped names would fail as
    // surely as a missing one.
    EXPECT_EQ(w.body(),
              "PixelFilter \"gaussian\" 1 1\nPixelFilter \"box\" 1 1\nPixelFilter \"triangle\" 1 1\n"
              "PixelFilter \"catmull-rom\" 1 1\nPixelFilter \"sinc\" 1 1\nPixelFilter \"bessel\" 1 1\n"
              "PixelFilter \"disk\" 1 1\n");
}

TEST_F(Requests, FloatsReadBackToTheSameBits) {
    static std::vector<RtFloat> values;
    // Covers the limits of the format: the smallest normal and the largest finite float,
    // subnormals such as 7e-45, and negative zero.
    values = {0.1f, 1.0f / 3, 3.14159274f, 1e-38f, 1.17549435e-38f, 3.4028235e38f, -0.0f, 123456.789f, 7e-45f};
    const Written w = write([] {
        // The motion times serve only as a carrier, since they are written as one bracketed list
        // of any length.
        RiMotionBeginV(static_cast<RtInt>(values.size()), values.data());
        RiMotionEnd();
    });
    const std::string body = w.body();
    const auto open = body.find('['), close = body.find(']');
    ASSERT_NE(close, std::string::npos);
    // Takes what lies between the brackets: for "[0 0.5]" they are 6 apart, so 5 characters, "0
    // 0.5", are kept.
    std::istringstream numbers(body.substr(open + 1, close - open - 1));
    for (RtFloat expected : values) {
        std::string text;
        numbers >> text;
        const RtFloat read = std::strtof(text.c_str(), nullptr);
        std::uint32_t a, b;
        // The bits are compared because == treats -0 and 0 as equal and would let a lost sign
        // through.
        std::memcpy(&a, &expected, 4);
        std::memcpy(&b, &read, 4);
        EXPECT_EQ(a, b) << text;
    }
}

}  // namespace
}  // namespace ri::test
