/*
 * Makes a long run of RenderMan interface calls with fixed arguments, so that whatever stream the
 * caller has open receives them. RiBegin and RiEnd are not among the calls; opening and closing
 * the output is left to the caller. The helpers each cover one group of requests and are run in an
 * order that keeps the frame, world and attribute blocks properly nested. They depend on one
 * another through graphics state: a declaration, a named coordinate system, the basis and the
 * number of colour samples carry over from earlier calls. Parameter arrays are sized by hand to
 * fit each primitive, because the interface takes bare pointers without lengths.
 */
#include "EveryRequest.h"

#include <deque>
#include <string>
#include <vector>

#include "ri.h"

namespace ri::test {

namespace {

// Builds a counted parameter list whose values stay put until it is destroyed.
class Params {
  public:
    // The vector is moved into storage first and its data pointer taken from there, so the pointer
    // recorded belongs to this object and not to the argument.
    Params& reals(const char* token, std::vector<RtFloat> values) {
        floats_.push_back(std::move(values));
        return add(token, floats_.back().data());
    }
    Params& ints(const char* token, std::vector<RtInt> values) {
        ints_.push_back(std::move(values));
        return add(token, ints_.back().data());
    }
    // The inner vector is filled completely before its data pointer is taken, since growing it
    // later could move the array. Only the pointers are kept, not the characters, so the strings
    // passed in must outlive the call; here they are literals.
    Params& strings(const char* token, std::vector<const char*> values) {
        strings_.emplace_back();
        for (const char* v : values) strings_.back().push_back(const_cast<char*>(v));
        return add(token, strings_.back().data());
    }
    RtInt n() const { return static_cast<RtInt>(tokens_.size()); }
    // This array and the one from values() run in parallel, n() entries each. Adding another
    // parameter may move both, so they are fetched only once the list is complete, in the call
    // that uses them.
    RtToken* tokens() { return tokens_.data(); }
    RtPointer* values() { return values_.data(); }

  private:
    // The one place where tokens and values grow, always together, which keeps entry i of one
    // matched to entry i of the other. Returning the object lets calls be chained.
    Params& add(const char* token, RtPointer value) {
        tokens_.push_back(const_cast<RtToken>(token));
        values_.push_back(value);
        return *this;
    }
    std::vector<RtToken> tokens_;
    std::vector<RtPointer> values_;
    // Adding at the end of a deque leaves its earlier elements where they are, so value pointers
    // already handed to add stay good while the list grows.
    std::deque<std::vector<RtFloat>> floats_;
    std::deque<std::vector<RtInt>> ints_;
    std::deque<std::vector<char*>> strings_;
};

// With the defaults ramp(4) is 0, 0.25, 0.5, 0.75. Quarters are exact in binary floating point, so
// the values have short exact decimal forms, up to 15.75 for ramp(64).
std::vector<RtFloat> ramp(std::size_t n, float start = 0.0f, float step = 0.25f) {
    std::vector<RtFloat> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = start + step * static_cast<float>(i);
    return values;
}

// The interface takes pointers to non-const char; this cast lets literals be passed.
RtToken t(const char* text) { return const_cast<RtToken>(text); }

// Each parameter list sits in a block of its own, so it starts empty and is gone before the next
// call. Names such as "fov" and "origin" rely on the declaration in force, the others carry theirs
// inline.
void options() {
    RiFormat(640, 480, 1.0f);
    RiFrameAspectRatio(1.3333334f);
    RiScreenWindow(-1.0f, 1.0f, -0.75f, 0.75f);
    RiCropWindow(0.0f, 0.5f, 0.25f, 1.0f);
    {
        Params p;
        p.reals("fov", {40.0f});
        RiProjectionV(t("perspective"), p.n(), p.tokens(), p.values());
    }
    RiClipping(0.1f, 1000.0f);
    RiDepthOfField(2.8f, 0.05f, 10.0f);
    RiShutter(0.0f, 0.5f);
    RiPixelSamples(4.0f, 4.0f);
    RiPixelFilter(RiCatmullRomFilter, 3.0f, 3.0f);
    RiExposure(1.0f, 2.2f);
    {
        Params p;
        // Three floats, because a colour has three samples until RiColorSamples changes that near
        // the end of the scene.
        p.reals("uniform color bgcolor", {0.1f, 0.2f, 0.3f});
        RiImagerV(t("background"), p.n(), p.tokens(), p.values());
    }
    RiQuantize(t("rgba"), 255, 0, 255, 0.5f);
    {
        Params p;
        p.ints("origin", {10, 20}).strings("string compression", {"lzw"});
        RiDisplayV(t("image.tif"), t("file"), t("rgba"), p.n(), p.tokens(), p.values());
    }
    {
        Params p;
        p.strings("string filter", {"box"});
        RiDisplayChannelV(t("color Ci"), p.n(), p.tokens(), p.values());
    }
    {
        Params p;
        p.ints("int jitter", {1});
        RiHiderV(t("hidden"), p.n(), p.tokens(), p.values());
    }
    RiRelativeDetail(0.5f);
    {
        Params p;
        // Three value types in one call, with an array type among them. The gain of -1e-7 would
        // come out as zero if printed with six decimals, so it needs an exponent or more digits to
        // survive.
        p.ints("integer[2] bucketsize", {16, 16}).strings("string searchpath", {"a:b"}).reals("float gain", {-1e-7f});
        RiOptionV(t("limits"), p.n(), p.tokens(), p.values());
    }
}

void attributes() {
    RtColor color = {1.0f, 0.5f, 0.25f};
    RiColor(color);
    RtColor opacity = {0.5f, 0.5f, 0.5f};
    RiOpacity(opacity);
    RiTextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1);
    {
        Params p;
        // The same light request is made twice: once with parameters, once with a count of zero
        // and null arrays.
        p.reals("intensity", {2.0f}).reals("from", {1, 2, 3});
        RiLightSourceV(t("pointlight"), p.n(), p.tokens(), p.values());
        RiLightSourceV(t("ambientlight"), 0, nullptr, nullptr);
    }
    {
        Params p;
        // The texture name holds quotes and a newline, which have to be escaped inside a RIB
        // string. Kx has no inline type and depends on the RiDeclare that starts the scene.
        p.reals("Ka", {0.5f}).strings("texturename", {"wood \"oak\"\n.tx"}).reals("Kx", {3});
        RiSurfaceV(t("plastic"), p.n(), p.tokens(), p.values());
    }
    {
        Params p;
        p.reals("amplitude", {0.1f});
        RiDisplacementV(t("bumpy"), p.n(), p.tokens(), p.values());
    }
    RiShadingRate(0.25f);
    RiShadingInterpolation(t("smooth"));
    RiMatte(1);
    RtBound bound = {-1, 1, -2, 2, -3, 3};
    RiBound(bound);
    RiDetail(bound);
    RiDetailRange(0, 1, 10, 100);
    RiReverseOrientation();
    RiSides(2);
    // All sixteen entries differ, so a transposed or shortened matrix would show. The call pairs a
    // named basis with this one, and step 1 with step 2, so swapped directions show too.
    RtBasis custom = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16.5f}};
    RiBasis(RiCatmullRomBasis, 1, custom, 2);
    {
        Params p;
        p.strings("name", {"hair"});
        RiAttributeV(t("identifier"), p.n(), p.tokens(), p.values());
    }
}

// The transform block confines the matrices set here, so the surfaces that follow do not inherit
// them.
void transforms() {
    RiTransformBegin();
    RiIdentity();
    // The last row carries the translation. Its 1e-5 is another small value that needs an exponent
    // or enough digits.
    RtMatrix m = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0.5f, -0.5f, 1e-5f, 1}};
    RiTransform(m);
    RiConcatTransform(m);
    RiPerspective(45.0f);
    RiTranslate(1, 2, 3);
    RiRotate(90, 0, 0, 1);
    RiScale(1, -1, 2.5f);
    RiSkew(30, 0, 1, 0, 1, 0, 0);
    // The name is used again by RiCoordSysTransform in objectsAndLights().
    RiCoordinateSystem(t("lamp"));
    RiTransformEnd();
}

// Array lengths depend on the storage class. A vertex value is needed per control point, a varying
// one per parametric corner, a uniform one per face or patch and a constant one once, each times
// the components of its type. An array too short for its primitive would be read past its end.
void surfaces() {
    {
        Params p;
        // Four vertices: P and N take 4 * 3 = 12 floats each, s takes 4, and the uniform colour
        // takes 3 for the single polygon.
        p.reals("P", ramp(12)).reals("N", ramp(12)).reals("uniform color Cs", {1, 0, 0}).reals("s", ramp(4));
        p.reals("facevarying float t", ramp(4)).strings("constant string label", {"quad"});
        RiPolygonV(4, p.n(), p.tokens(), p.values());
    }
    {
        RtInt nvertices[] = {3, 3};
        RtInt vertices[] = {0, 1, 2, 0, 2, 3};
        Params p;
        // The largest index is 3, so there are 4 vertices and P takes 12 floats. The facevarying
        // pair counts the 3 + 3 = 6 corners, again 12 floats, and id has one integer per triangle.
        p.reals("P", ramp(12)).reals("facevarying float[2] st", ramp(12)).ints("uniform integer id", {7, 8});
        // Homogeneous points have four components: 4 vertices * 4 = 16.
        p.reals("vertex hpoint Pw2", ramp(16));
        RiPointsPolygonsV(2, nvertices, vertices, p.n(), p.tokens(), p.values());
    }
    {
        RtInt nloops[] = {2};
        RtInt nvertices[] = {4, 3};
        RtInt vertices[] = {0, 1, 2, 3, 4, 5, 6};
        Params p;
        // One polygon of two loops with 4 + 3 = 7 vertices, hence 21 floats for each of the two
        // parameters.
        p.reals("P", ramp(21)).reals("varying vector dir", ramp(21));
        RiPointsGeneralPolygonsV(1, nloops, nvertices, vertices, p.n(), p.tokens(), p.values());
    }
    {
        Params p;
        p.reals("P", ramp(12)).reals("varying color Cs", ramp(12));
        RiPatchV(t("bilinear"), p.n(), p.tokens(), p.values());
    }
    {
        Params p;
        // A bicubic patch has 16 control points, 48 floats of P, but only 4 corners, so s takes 4.
        p.reals("P", ramp(48)).reals("varying float s", ramp(4));
        RiPatchV(t("bicubic"), p.n(), p.tokens(), p.values());
    }
    {
        // 3 x 2 bilinear vertices: 2 x 1 patches.
        Params p;
        // Six vertices take 18 floats. Uniform values go by patch, 2 * 1 = 2, and varying ones by
        // patch corner, 3 * 2 = 6.
        p.reals("P", ramp(18)).reals("uniform float u1", {1, 2}).reals("varying float v1", ramp(6));
        RiPatchMeshV(t("bilinear"), 3, t("nonperiodic"), 2, t("nonperiodic"), p.n(), p.tokens(), p.values());
    }
    {
        RtFloat uknot[] = {0, 0, 1, 1};
        RtFloat vknot[] = {0, 0, 0.5f, 1, 1};
        Params p;
        // Knots number control points plus order: 2 + 2 = 4 in u and 3 + 2 = 5 in v. Pw takes 2 *
        // 3 * 4 = 24 floats. There are 1 * 2 segments, so area has 2 values and k has 2 * 3 = 6.
        p.reals("Pw", ramp(24)).reals("uniform float area", {1, 2}).reals("varying float k", ramp(6));
        RiNuPatchV(2, 2, uknot, 0, 1, 3, 2, vknot, 0, 1, p.n(), p.tokens(), p.values());
    }
    {
        RtInt ncurves[] = {1};
        RtInt order[] = {2};
        RtFloat knot[] = {0, 0, 1, 2, 3, 3};
        RtFloat min[] = {0};
        RtFloat max[] = {3};
        RtInt n[] = {4};
        RtFloat u[] = {0, 1, 1, 0};
        RtFloat v[] = {0, 0, 1, 1};
        RtFloat w[] = {1, 1, 1, 1};
        // One loop of one curve: 4 control points of order 2 need 4 + 2 = 6 knots, and u, v and w
        // hold 4 values each.
        RiTrimCurve(1, ncurves, order, knot, min, max, n, u, v, w);
    }
    {
        Params p;
        // A constant matrix is 16 floats whatever the primitive. A quadric counts 4 vertices, so
        // pz takes 4.
        p.reals("constant matrix frame", ramp(16)).reals("vertex float pz", ramp(4));
        RiSphereV(1, -1, 1, 360, p.n(), p.tokens(), p.values());
    }
    {
        RtInt code[] = {1001, 0, 1001, 16, 0, 2, 0, 1};
        std::vector<RtFloat> floats = ramp(32);
        RtToken strings[] = {t("field")};
        Params p;
        p.reals("varying float w", {1, 2});
        // The counts 8, 32 and 1 must equal the lengths of the code, float and string arrays. The
        // varying w has one value for each of the 2 leaves.
        RiBlobbyV(2, 8, code, 32, floats.data(), 1, strings, p.n(), p.tokens(), p.values());
    }
}

void curvesAndPoints() {
    // The attribute block confines the Catmull-Rom basis to the first curves; the later cubic ones
    // count on the default being back.
    RiAttributeBegin();
    RiBasis(RiCatmullRomBasis, 1, RiCatmullRomBasis, 1);
    {
        // Catmull-rom, step 1: 4 and 6 vertices make 1 and 3 segments.
        RtInt nvertices[] = {4, 6};
        Params p;
        // Varying values number one more than the segments of each curve: (1 + 1) + (3 + 1) = 6
        // widths. The vertex data covers all 10 vertices, and the uniform colour is 2 curves * 3.
        p.reals("P", ramp(30)).reals("width", ramp(6)).reals("uniform color Cs", ramp(6));
        p.reals("vertex float vv", ramp(10));
        RiCurvesV(t("cubic"), 2, nvertices, t("nonperiodic"), p.n(), p.tokens(), p.values());
    }
    RiAttributeEnd();
    {
        // The default basis again: bezier, step 3.
        RtInt nvertices[] = {7};
        Params p;
        // Seven vertices at step 3 make (7 - 4) / 3 + 1 = 2 segments, so there are 3 widths.
        p.reals("P", ramp(21)).reals("width", ramp(3));
        RiCurvesV(t("cubic"), 1, nvertices, t("nonperiodic"), p.n(), p.tokens(), p.values());
    }
    {
        RtInt nvertices[] = {3};
        Params p;
        // A periodic curve joins its last vertex to the first: 3 vertices make 3 segments and only
        // 3 varying values, here 9 floats of normals.
        p.reals("P", ramp(9)).reals("constantwidth", {0.1f}).reals("varying normal nn", ramp(9));
        RiCurvesV(t("linear"), 1, nvertices, t("periodic"), p.n(), p.tokens(), p.values());
    }
    {
        Params p;
        p.reals("P", ramp(9)).reals("constantwidth", {0.5f}).reals("varying point q", ramp(9));
        RiPointsV(3, p.n(), p.tokens(), p.values());
    }
    {
        RtInt nvertices[] = {4, 3};
        RtInt vertices[] = {0, 1, 2, 3, 3, 2, 4};
        RtToken tags[] = {t("crease"), t("interpolateboundary")};
        // A pair for each tag, integers then floats. The crease takes both entries of intargs and
        // the single float; the boundary tag takes none.
        RtInt nargs[] = {2, 1, 0, 0};
        RtInt intargs[] = {1, 2};
        RtFloat floatargs[] = {5};
        Params p;
        // Faces of 4 and 3 corners give 7 facevarying values. The largest index is 4, so there are
        // 5 vertices and 15 floats of P.
        p.reals("P", ramp(15)).reals("facevarying float fv", ramp(7));
        RiSubdivisionMeshV(t("catmull-clark"), 2, nvertices, vertices, 2, tags, nargs, intargs, floatargs, p.n(),
                           p.tokens(), p.values());
        // The same mesh without tags, where the count is zero and all the tag arrays are null.
        Params q;
        q.reals("P", ramp(15));
        RiSubdivisionMeshV(t("catmull-clark"), 2, nvertices, vertices, 0, nullptr, nullptr, nullptr, nullptr, q.n(),
                           q.tokens(), q.values());
    }
}

void proceduralsAndMore() {
    RtBound bound = {-1, 1, -1, 1, -1, 1};
    char* archive[] = {t("part.rib")};
    // The data are arrays of strings on the stack, so there is nothing to free and null is passed
    // as the free function. How many strings are read depends on the procedure: one for an
    // archive, two for a program or a library.
    RiProcedural(archive, bound, RiProcDelayedReadArchive, nullptr);
    char* program[] = {t("gen --fast"), t("seed 4")};
    RiProcedural(program, bound, RiProcRunProgram, nullptr);
    char* library[] = {t("corvaneDSO.dll"), t("#RFM#hair.hair")};
    RiProcedural(library, bound, RiProcDynamicLoad, nullptr);
    Params p;
    p.reals("constant float size", {2});
    RiGeometryV(t("teapot"), p.n(), p.tokens(), p.values());
    RtFloat times[] = {0, 0.5f};
    // A motion block needs one call of the same request per time, so two times are followed by two
    // translations.
    RiMotionBeginV(2, times);
    RiTranslate(0, 0, 0);
    RiTranslate(0, 0, 1);
    RiMotionEnd();
    RiReadArchiveV(t("props.rib"), nullptr, 0, nullptr, nullptr);
    // The text goes through a printf-style format, hence the "%s".
    RiArchiveRecord(RI_COMMENT, "%s", "a comment");
    RiArchiveRecord(RI_STRUCTURE, "%s", "Scene hair");
}

void quadricsAndSolids() {
    // The difference is made of two primitive solids. Each RiSolidEnd closes the innermost open
    // block, so the last of the three ends the difference itself.
    RiSolidBegin(RI_DIFFERENCE);
    RiSolidBegin(RI_PRIMITIVE);
    RtFloat Cs[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
    // The variadic forms have no count: they read token and pointer pairs until RI_NULL, which
    // must therefore end each list. Cs gives 3 floats for each of the 4 corners.
    RiCone(2.0f, 0.5f, 360.0f, RI_CS, Cs, RI_NULL);
    RiSolidEnd();
    RiSolidBegin(RI_PRIMITIVE);
    RiCylinder(1.0f, -1.0f, 1.0f, 270.0f, RI_NULL);
    RiSolidEnd();
    RiSolidEnd();
    RtPoint p1 = {1, 0, -1}, p2 = {0.5f, 0.5f, 1};
    RiHyperboloid(p1, p2, 360.0f, RI_NULL);
    RiParaboloid(1.0f, 0.0f, 2.0f, 180.0f, RI_NULL);
    {
        Params p;
        // An mpoint is a whole matrix of 16 floats, so 4 vertices take 64.
        p.reals("vertex mpoint Pref", ramp(64)).reals("facevertex float fv", ramp(4));
        RiDiskV(0.5f, 1.0f, 360.0f, p.n(), p.tokens(), p.values());
    }
    RiTorus(1.0f, 0.25f, 0.0f, 360.0f, 360.0f, RI_NULL);
    RtInt nvertices[] = {4, 3};
    std::vector<RtFloat> P = ramp(21);
    // Two loops of 4 and 3 vertices, 7 * 3 = 21 floats.
    RiGeneralPolygon(2, nvertices, RI_P, P.data(), RI_NULL);
}

void objectsAndLights() {
    // The handle returned here is kept and instanced twice, so a stream has to name the same
    // object both times.
    const RtObjectHandle rock = RiObjectBegin();
    RiSphere(1.0f, -1.0f, 1.0f, 360.0f, RI_NULL);
    RiObjectEnd();
    RiObjectInstance(rock);
    RiObjectInstance(rock);
    RtFloat intensity = 4;
    // A single value is passed by address, and the variable has to live until the call returns.
    const RtLightHandle area = RiAreaLightSource(t("arealight"), RI_INTENSITY, &intensity, RI_NULL);
    RiIlluminate(area, RI_FALSE);
    RtFloat distance = 12;
    RiAtmosphere(RI_FOG, RI_DISTANCE, &distance, RI_NULL);
    RiInterior(t("water"), RI_NULL);
    RiExterior(t("air"), RI_NULL);
    RtFloat angle = 30;
    RiDeformation(t("twist"), "float angle", &angle, RI_NULL);
    RiGeometricApproximation(t("motionfactor"), 1.5f);
    RiOrientation(RI_LH);
    RiCoordSysTransform(t("lamp"));
    RiScopedCoordinateSystem(t("local"));
}

void texturesAndShaders() {
    RtString resize = t("up-");
    // A string parameter is an array of string pointers, so the address of the pointer is passed
    // and not the pointer itself.
    RiMakeTexture(t("a.tif"), t("a.tx"), RI_PERIODIC, RI_CLAMP, RiGaussianFilter, 2.0f, 2.0f, "string resize", &resize,
                  RI_NULL);
    RiMakeBump(t("b.tif"), t("b.tx"), RI_BLACK, RI_BLACK, RiBoxFilter, 1.0f, 1.0f, RI_NULL);
    RiMakeLatLongEnvironment(t("sky.tif"), t("sky.env"), RiSincFilter, 3.0f, 3.0f, RI_NULL);
    RiMakeCubeFaceEnvironment(t("px"), t("nx"), t("py"), t("ny"), t("pz"), t("nz"), t("cube.env"), 95.0f,
                              RiTriangleFilter, 2.0f, 2.0f, RI_NULL);
    RiMakeShadow(t("depth.z"), t("depth.shd"), RI_NULL);
    RtFloat ka = 1;
    RiShader(t("plastic"), t("base"), RI_KA, &ka, RI_NULL);
    RtFloat frequency = 4;
    RiShaderLayer(t("surface"), t("noise"), t("n1"), "float freq", &frequency, RI_NULL);
    RiConnectShaderLayers(t("surface"), t("n1"), t("out"), t("base"), t("Kd"));
    RtString operation = t("save");
    RiResource(t("gset"), t("attributes"), "string operation", &operation, RI_NULL);
    RiResourceBegin();
    RiResourceEnd();
}

void blocksBeyondTheInterface() {
    RtString compression = t("gzip");
    // The whole conditional lies inside the archive, so its blocks have to close before the
    // archive does. The ElseIf and Else branches are empty.
    RiArchiveBegin(t("leaf"), "string compression", &compression, RI_NULL);
    RiIfBegin(t("$pass == 'beauty'"));
    RiSphere(1.0f, -1.0f, 1.0f, 360.0f, RI_NULL);
    RiElseIf(t("$pass == 'shadow'"));
    RiElse();
    RiIfEnd();
    RiArchiveEnd();
    RiSystem(t("mkdir -p tex"));
}

// The requests of the path-tracing releases, through their variadic forms.
void pathTracing() {
    RtInt depth = 10;
    RiIntegrator(t("PxrPathTracer"), t("pt"), "int maxPathLength", &depth, RI_NULL);
    RtString connection = t("tex1:resultRGB");
    RtString file = t("skin.tex");
    RiPattern(t("PxrTexture"), t("tex1"), "string filename", &file, RI_NULL);
    // A reference parameter takes a string naming the connection, whatever type it declares; here
    // one string stands where a colour would take three floats.
    RiBxdf(t("PxrSurface"), t("skin"), "reference color diffuseColor", &connection, RI_NULL);
    RtFloat intensity = 2;
    const RtLightHandle dome = RiLight(t("PxrDomeLight"), t("dome"), "float intensity", &intensity, RI_NULL);
    RiIlluminate(dome, RI_FALSE);
    RiLightFilter(t("PxrBlocker"), t("b1"), RI_NULL);
    RiDisplace(t("PxrDisplace"), t("d1"), RI_NULL);
    RiVPAtmosphere(t("smoke"), RI_NULL);
    RiVPInterior(t("water"), RI_NULL);
    RiVPSurface(t("glass"), RI_NULL);
    RtInt nvertices[] = {4}, vertices[] = {0, 1, 2, 3}, nargs[] = {2, 1, 1}, intargs[] = {0, 1};
    RtFloat sharpness[] = {3};
    RtToken tags[] = {t("crease")}, strings[] = {t("smooth")};
    std::vector<RtFloat> P = ramp(12);
    // Each tag here has three counts, integers, floats and strings, where RiSubdivisionMeshV has
    // two. The {2, 1, 1} gives the crease both intargs, the sharpness 3 and the string "smooth".
    RiHierarchicalSubdivisionMesh(t("catmull-clark"), 1, nvertices, vertices, 1, tags, nargs, intargs, sharpness,
                                  strings, RI_P, P.data(), RI_NULL);
    RtBound box = {-1, 1, -1, 1, -1, 1};
    RtInt voxels[] = {2, 2, 2};
    std::vector<RtFloat> density = ramp(8);
    // One varying value per voxel: 2 * 2 * 2 = 8.
    RiVolume(t("box"), box, voxels, "varying float density", density.data(), RI_NULL);
    RtToken clouds[] = {t("a.ptc")};
    RiMakeBrickMap(1, clouds, t("a.bkm"), RI_NULL);
    RtFloat bound[] = {-1, 1, -1, 1, -1, 1};
    RiProcedural2(t("DelayedReadArchive"), t("SimpleBound"), "string filename", &file, "float[6] __bound", bound,
                  RI_NULL);
}

void framingAndEdits() {
    RtFloat gain = 2;
    RiDisplayFilter(t("PxrBackgroundDisplayFilter"), t("bg"), RI_NULL);
    RiSampleFilter(t("PxrShadowFilter"), t("sf"), RI_NULL);
    RiPixelSampleImager(t("exposure"), "float gain", &gain, RI_NULL);
    // The edit blocks nest, world edit outermost, and close in reverse order. They are made after
    // the frame has ended.
    RiEditWorldBegin(t("frame.rib"), RI_NULL);
    RiEditBegin(t("attribute"), RI_NULL);
    RiEditAttributeBegin(t("obj1"));
    RiEditAttributeEnd();
    RiEditEnd();
    RiEditWorldEnd();
}

}  // namespace

void writeEveryRequest() {
    // Has to come before attributes(), which uses Kx without an inline declaration.
    RiDeclare(t("Kx"), t("uniform float"));
    blocksBeyondTheInterface();
    RiFrameBegin(1);
    options();
    RiClippingPlane(0, 0, 1, 0, 0, -1);
    RiPixelVariance(0.01f);
    RiVolumePixelSamples(2, 2);
    RtFloat fov = 45;
    RiCamera(t("right"), RI_FOV, &fov, RI_NULL);
    // An infinite f-stop is the pinhole camera, the other form of the request next to the finite
    // one in options().
    RiDepthOfField(RI_INFINITY, 0, 0);
    RiWorldBegin();
    // This block keeps the custom basis and the other attributes set inside it from reaching
    // curvesAndPoints(), whose value counts assume the default basis.
    RiAttributeBegin();
    attributes();
    transforms();
    surfaces();
    RiAttributeEnd();
    curvesAndPoints();
    proceduralsAndMore();
    quadricsAndSolids();
    objectsAndLights();
    texturesAndShaders();
    pathTracing();
    RiWorldEnd();
    RiFrameEnd();
    framingAndEdits();
    // Colors of two samples from here on.
    RiFrameBegin(2);
    RtFloat toSamples[] = {1, 0, 0, 1, 0, 0};
    RtFloat toRgb[] = {1, 0, 0, 1, 0.5f, 0.5f};
    // Both matrices hold 2 * 3 = 6 floats. From this call on a colour is read as two floats, which
    // is why it comes after all the three-sample colours.
    RiColorSamples(2, toSamples, toRgb);
    RiWorldBegin();
    RtFloat color[] = {0.5f, 0.25f};
    RiColor(color);
    Params p;
    // Four corners of two samples take 8 floats, where the default three samples would take 12.
    p.reals("Cs", ramp(8));
    RiSphereV(1, -1, 1, 360, p.n(), p.tokens(), p.values());
    RiWorldEnd();
    RiFrameEnd();
}

}  // namespace ri::test
