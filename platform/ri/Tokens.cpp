// The token variables and standard bases the library exports. The token values are
// the names a RIB stream uses for them.
#include "ri.h"

// The cast is needed because a token is a pointer to non-const char while a string literal is
// const. The text must still not be written to. Literals last as long as the library is loaded, so
// a token can be kept without copying it.
#define RI_DEFINE_TOKEN(variable, text) RtToken variable = const_cast<RtToken>(text)

extern "C" {
// C linkage keeps the variable names unmangled, so that C programs can link to them.
RI_DEFINE_TOKEN(RI_FRAMEBUFFER, "framebuffer");
RI_DEFINE_TOKEN(RI_FILE, "file");
RI_DEFINE_TOKEN(RI_RGB, "rgb");
RI_DEFINE_TOKEN(RI_RGBA, "rgba");
RI_DEFINE_TOKEN(RI_RGBZ, "rgbz");
RI_DEFINE_TOKEN(RI_RGBAZ, "rgbaz");
RI_DEFINE_TOKEN(RI_A, "a");
RI_DEFINE_TOKEN(RI_Z, "z");
RI_DEFINE_TOKEN(RI_AZ, "az");
RI_DEFINE_TOKEN(RI_PERSPECTIVE, "perspective");
RI_DEFINE_TOKEN(RI_ORTHOGRAPHIC, "orthographic");
RI_DEFINE_TOKEN(RI_HIDDEN, "hidden");
RI_DEFINE_TOKEN(RI_PAINT, "paint");
RI_DEFINE_TOKEN(RI_CONSTANT, "constant");
RI_DEFINE_TOKEN(RI_SMOOTH, "smooth");
RI_DEFINE_TOKEN(RI_FLATNESS, "flatness");
RI_DEFINE_TOKEN(RI_FOV, "fov");
RI_DEFINE_TOKEN(RI_AMBIENTLIGHT, "ambientlight");
RI_DEFINE_TOKEN(RI_POINTLIGHT, "pointlight");
RI_DEFINE_TOKEN(RI_DISTANTLIGHT, "distantlight");
RI_DEFINE_TOKEN(RI_SPOTLIGHT, "spotlight");
RI_DEFINE_TOKEN(RI_INTENSITY, "intensity");
RI_DEFINE_TOKEN(RI_LIGHTCOLOR, "lightcolor");
RI_DEFINE_TOKEN(RI_FROM, "from");
RI_DEFINE_TOKEN(RI_TO, "to");
RI_DEFINE_TOKEN(RI_CONEANGLE, "coneangle");
RI_DEFINE_TOKEN(RI_CONEDELTAANGLE, "conedeltaangle");
RI_DEFINE_TOKEN(RI_BEAMDISTRIBUTION, "beamdistribution");
RI_DEFINE_TOKEN(RI_MATTE, "matte");
RI_DEFINE_TOKEN(RI_METAL, "metal");
RI_DEFINE_TOKEN(RI_PLASTIC, "plastic");
RI_DEFINE_TOKEN(RI_PAINTEDPLASTIC, "paintedplastic");
// Upper and lower case are part of the text: "Ka" and "ka" are different names to a reader.
RI_DEFINE_TOKEN(RI_KA, "Ka");
RI_DEFINE_TOKEN(RI_KD, "Kd");
RI_DEFINE_TOKEN(RI_KS, "Ks");
RI_DEFINE_TOKEN(RI_ROUGHNESS, "roughness");
RI_DEFINE_TOKEN(RI_SPECULARCOLOR, "specularcolor");
RI_DEFINE_TOKEN(RI_TEXTURENAME, "texturename");
RI_DEFINE_TOKEN(RI_SHINYMETAL, "shinymetal");
RI_DEFINE_TOKEN(RI_KR, "Kr");
RI_DEFINE_TOKEN(RI_DEPTHCUE, "depthcue");
RI_DEFINE_TOKEN(RI_FOG, "fog");
RI_DEFINE_TOKEN(RI_BUMPY, "bumpy");
RI_DEFINE_TOKEN(RI_MINDISTANCE, "mindistance");
RI_DEFINE_TOKEN(RI_MAXDISTANCE, "maxdistance");
RI_DEFINE_TOKEN(RI_BACKGROUND, "background");
RI_DEFINE_TOKEN(RI_DISTANCE, "distance");
RI_DEFINE_TOKEN(RI_AMPLITUDE, "amplitude");
RI_DEFINE_TOKEN(RI_INSIDE, "inside");
RI_DEFINE_TOKEN(RI_OUTSIDE, "outside");
RI_DEFINE_TOKEN(RI_LH, "lh");
RI_DEFINE_TOKEN(RI_RH, "rh");
RI_DEFINE_TOKEN(RI_SHADINGGROUP, "shadinggroup");
RI_DEFINE_TOKEN(RI_P, "P");
RI_DEFINE_TOKEN(RI_PZ, "Pz");
RI_DEFINE_TOKEN(RI_PW, "Pw");
RI_DEFINE_TOKEN(RI_N, "N");
RI_DEFINE_TOKEN(RI_NP, "Np");
RI_DEFINE_TOKEN(RI_CS, "Cs");
RI_DEFINE_TOKEN(RI_OS, "Os");
RI_DEFINE_TOKEN(RI_S, "s");
RI_DEFINE_TOKEN(RI_T, "t");
RI_DEFINE_TOKEN(RI_ST, "st");
RI_DEFINE_TOKEN(RI_WIDTH, "width");
RI_DEFINE_TOKEN(RI_CONSTANTWIDTH, "constantwidth");
RI_DEFINE_TOKEN(RI_BILINEAR, "bilinear");
RI_DEFINE_TOKEN(RI_BICUBIC, "bicubic");
RI_DEFINE_TOKEN(RI_LINEAR, "linear");
RI_DEFINE_TOKEN(RI_CUBIC, "cubic");
RI_DEFINE_TOKEN(RI_PRIMITIVE, "primitive");
RI_DEFINE_TOKEN(RI_INTERSECTION, "intersection");
RI_DEFINE_TOKEN(RI_UNION, "union");
RI_DEFINE_TOKEN(RI_DIFFERENCE, "difference");
RI_DEFINE_TOKEN(RI_PERIODIC, "periodic");
RI_DEFINE_TOKEN(RI_NONPERIODIC, "nonperiodic");
RI_DEFINE_TOKEN(RI_CLAMP, "clamp");
RI_DEFINE_TOKEN(RI_BLACK, "black");
RI_DEFINE_TOKEN(RI_ORIGIN, "origin");
RI_DEFINE_TOKEN(RI_IDENTIFIER, "identifier");
RI_DEFINE_TOKEN(RI_NAME, "name");
RI_DEFINE_TOKEN(RI_COMMENT, "comment");
RI_DEFINE_TOKEN(RI_STRUCTURE, "structure");
RI_DEFINE_TOKEN(RI_VERBATIM, "verbatim");
// The hyphen belongs to the name in the stream, though the variable's name has none.
RI_DEFINE_TOKEN(RI_CATMULLCLARK, "catmull-clark");
RI_DEFINE_TOKEN(RI_HOLE, "hole");
RI_DEFINE_TOKEN(RI_CREASE, "crease");
RI_DEFINE_TOKEN(RI_CORNER, "corner");
RI_DEFINE_TOKEN(RI_INTERPOLATEBOUNDARY, "interpolateboundary");

// Rows go from the cube of the parameter t down to the constant, and columns follow the four
// control points. At t = 0 only the last row counts, giving the first point; at t = 1 the columns
// add up to 0, 0, 0, 1, giving the last.
RtBasis RiBezierBasis = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
// The numerators are floats because an integer 1 / 6 would be 0. At t = 0 the last row weighs the
// first three points by 1/6, 4/6 and 1/6, so the curve generally passes near its points, not
// through them.
RtBasis RiBSplineBasis = {{-1.0f / 6, 3.0f / 6, -3.0f / 6, 1.0f / 6},
                          {3.0f / 6, -6.0f / 6, 3.0f / 6, 0},
                          {-3.0f / 6, 0, 3.0f / 6, 0},
                          {1.0f / 6, 4.0f / 6, 1.0f / 6, 0}};
// The last row picks the second point at t = 0, and the column sums 0, 0, 1, 0 pick the third at t
// = 1: the curve runs between the two middle points.
RtBasis RiCatmullRomBasis = {{-0.5f, 1.5f, -1.5f, 0.5f}, {1, -2.5f, 2, -0.5f}, {-0.5f, 0, 0.5f, 0}, {0, 1, 0, 0}};
// The columns stand for start point, start tangent, end point and end tangent, in that order. The
// third row is the slope at t = 0, which is the second column alone.
RtBasis RiHermiteBasis = {{2, 1, -2, 1}, {-3, -2, 3, -1}, {0, 1, 0, 0}, {1, 0, 0, 0}};
// The identity: the four control values are themselves the coefficients, cubic first.
RtBasis RiPowerBasis = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
}
