// The RenderMan Interface as this library offers it: types, tokens, and calls.
// Our own declarations, written from the interface's published description.
#pragma once

#include "ritypes.h"

#if defined(_WIN32)
#if defined(RI_STATIC)
#define RI_API
#elif defined(RI_BUILDING_LIBRARY)
// RI_STATIC is tested first, so it wins if both macros are defined. The library's own build must
// define RI_BUILDING_LIBRARY, or it would declare its own functions as imports.
#define RI_API __declspec(dllexport)
#else
// The token variables and bases are data, which a client of a DLL can reach only through an import
// declaration. A client that links the library statically must define RI_STATIC, or the linker
// looks for import symbols that a static library does not have.
#define RI_API __declspec(dllimport)
#endif
#else
// Keeps these names exported even when the library is compiled with hidden visibility by default.
#define RI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Token variables. Their values are the names the RIB stream uses. */
RI_API extern RtToken RI_FRAMEBUFFER, RI_FILE;
// These are variables, not macros or constants, so they cannot serve as case labels, and a C
// static initializer cannot use their values.
RI_API extern RtToken RI_RGB, RI_RGBA, RI_RGBZ, RI_RGBAZ, RI_A, RI_Z, RI_AZ;
RI_API extern RtToken RI_PERSPECTIVE, RI_ORTHOGRAPHIC;
RI_API extern RtToken RI_HIDDEN, RI_PAINT;
RI_API extern RtToken RI_CONSTANT, RI_SMOOTH;
RI_API extern RtToken RI_FLATNESS, RI_FOV;
RI_API extern RtToken RI_AMBIENTLIGHT, RI_POINTLIGHT, RI_DISTANTLIGHT, RI_SPOTLIGHT;
RI_API extern RtToken RI_INTENSITY, RI_LIGHTCOLOR, RI_FROM, RI_TO, RI_CONEANGLE, RI_CONEDELTAANGLE, RI_BEAMDISTRIBUTION;
RI_API extern RtToken RI_MATTE, RI_METAL, RI_PLASTIC, RI_PAINTEDPLASTIC;
RI_API extern RtToken RI_KA, RI_KD, RI_KS, RI_ROUGHNESS, RI_SPECULARCOLOR, RI_TEXTURENAME;
RI_API extern RtToken RI_SHINYMETAL, RI_KR, RI_DEPTHCUE, RI_FOG, RI_BUMPY, RI_MINDISTANCE, RI_MAXDISTANCE;
RI_API extern RtToken RI_BACKGROUND, RI_DISTANCE, RI_AMPLITUDE, RI_INSIDE, RI_OUTSIDE, RI_LH, RI_RH;
RI_API extern RtToken RI_SHADINGGROUP;
// Three of these give positions in different sizes: P has three floats a vertex, Pz one height and
// Pw four homogeneous coordinates. Choosing the wrong one makes the reader of the array step by
// the wrong amount.
RI_API extern RtToken RI_P, RI_PZ, RI_PW, RI_N, RI_NP, RI_CS, RI_OS, RI_S, RI_T, RI_ST;
// Width varies along a curve or from point to point, while constantwidth is a single float for the
// whole primitive.
RI_API extern RtToken RI_WIDTH, RI_CONSTANTWIDTH;
RI_API extern RtToken RI_BILINEAR, RI_BICUBIC, RI_LINEAR, RI_CUBIC;
// The operations RiSolidBegin takes. A primitive solid encloses surfaces; the other three enclose
// further solids.
RI_API extern RtToken RI_PRIMITIVE, RI_INTERSECTION, RI_UNION, RI_DIFFERENCE;
// Meshes and curves wrap with periodic or nonperiodic, and texture maps with periodic, clamp or
// black, so periodic serves both.
RI_API extern RtToken RI_PERIODIC, RI_NONPERIODIC, RI_CLAMP, RI_BLACK;
RI_API extern RtToken RI_ORIGIN, RI_IDENTIFIER, RI_NAME;
// The record types for RiArchiveRecord: a comment is written after "#", a structure line after
// "##", and verbatim text with nothing added. The tokenizer tests show the first two coming back
// as plain and structural comments.
RI_API extern RtToken RI_COMMENT, RI_STRUCTURE, RI_VERBATIM;
RI_API extern RtToken RI_CATMULLCLARK, RI_HOLE, RI_CREASE, RI_CORNER, RI_INTERPOLATEBOUNDARY;

/* Standard bases and their steps. */
RI_API extern RtBasis RiBezierBasis, RiBSplineBasis, RiCatmullRomBasis, RiHermiteBasis, RiPowerBasis;
// A step is how many control points to advance from one cubic segment to the next, each segment
// using four. Seven Bezier points give (7 - 4) / 3 + 1 = 2 segments, which share one point. A
// basis must be paired with its own step in RiBasis.
#define RI_BEZIERSTEP ((RtInt)3)
// With a step of 1, neighbouring segments share three points, so seven points give (7 - 4) / 1 + 1
// = 4 segments.
#define RI_BSPLINESTEP ((RtInt)1)
#define RI_CATMULLROMSTEP ((RtInt)1)
#define RI_HERMITESTEP ((RtInt)2)
// With a step of 4 the segments share no points, so two of them need eight.
#define RI_POWERSTEP ((RtInt)4)

/* Pixel filters. */
RI_API RtFloat RiGaussianFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
// The filters share one parameter list because callers pass them by address as an RtFilterFunc. x
// and y are offsets from the filter's centre, and the widths are full widths, so a box of width 2
// reaches 1 to each side.
RI_API RtFloat RiBoxFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RI_API RtFloat RiTriangleFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RI_API RtFloat RiCatmullRomFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RI_API RtFloat RiSincFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RI_API RtFloat RiBesselFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RI_API RtFloat RiDiskFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);

/* Built-in procedurals. */
RI_API RtVoid RiProcDelayedReadArchive(RtPointer data, RtFloat detail);
// By the interface's convention, data is an array of two strings, the command and the text sent to
// it with the detail. The program answers in RIB ended by byte 0377, the end byte the tokenizer
// can be told to stop at.
RI_API RtVoid RiProcRunProgram(RtPointer data, RtFloat detail);
// By convention data holds two strings, a library name and a parameter string. The library exports
// ConvertParameters, Subdivide and Free, as TestProcedural.cpp does: the first turns the string
// into a pointer that the other two receive. There "2" makes a sphere of radius 2, with zmax 1 on
// the first conversion.
RI_API RtVoid RiProcDynamicLoad(RtPointer data, RtFloat detail);
// Meant as the freefunc argument of RiProcedural. By convention it releases the block with free,
// so data should come from malloc and not from the stack or new.
RI_API RtVoid RiProcFree(RtPointer data);

/* Declarations. */
RI_API RtToken RiDeclare(const char* name, const char* declaration);

/* Errors. Every problem the library meets goes to the installed handler (RiErrorPrint
   until another is installed). Inside a stream, installing one of the three standard
   handlers also writes the ErrorHandler request; another handler has no RIB name. */
RI_API RtVoid RiErrorHandler(RtErrorHandler handler);
// The three standard handlers have the parameters of an RtErrorHandler, so they can be passed to
// RiErrorHandler by name or called from a handler of one's own.
RI_API RtVoid RiErrorIgnore(RtInt code, RtInt severity, char* message);
RI_API RtVoid RiErrorPrint(RtInt code, RtInt severity, char* message);
RI_API RtVoid RiErrorAbort(RtInt code, RtInt severity, char* message);

/* Structure. */
RI_API RtVoid RiBegin(RtToken name);
// The explicit void matters because C reads this header too: before C23, empty parentheses there
// would leave the arguments unchecked.
RI_API RtVoid RiEnd(void);
/* One stream is open at a time: its handle, or null between streams. */
RI_API RtContextHandle RiGetContext(void);
// With one stream open at a time there is no second handle to choose, so this cannot be used to
// interleave two streams.
RI_API RtVoid RiContext(RtContextHandle handle);
RI_API RtVoid RiFrameBegin(RtInt frame);
RI_API RtVoid RiFrameEnd(void);
// Options must be set before this call. The transformation built up so far becomes the
// world-to-camera transformation, and the current one starts again from identity, so the same
// RiTranslate moves the camera before it and objects after it.
RI_API RtVoid RiWorldBegin(void);
RI_API RtVoid RiWorldEnd(void);
RI_API RtVoid RiSolidBegin(RtToken operation);
RI_API RtVoid RiSolidEnd(void);
// The handle is needed for RiObjectInstance, so a caller that drops it cannot place the object.
RI_API RtObjectHandle RiObjectBegin(void);
RI_API RtVoid RiObjectEnd(void);
// The object appears under the transformation and attributes current at this call, not those in
// force when it was defined.
RI_API RtVoid RiObjectInstance(RtObjectHandle handle);

/* Camera and display options. */
RI_API RtVoid RiFormat(RtInt xresolution, RtInt yresolution, RtFloat pixelaspectratio);
// Without a screen window of its own, the view takes its shape from this ratio: at 4/3 it runs
// from -1.333 to 1.333 across and from -1 to 1 upward.
RI_API RtVoid RiFrameAspectRatio(RtFloat frameaspectratio);
RI_API RtVoid RiScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top);
RI_API RtVoid RiCropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax);
// In this and the other calls with a parameter list, the dots take pairs of a token and a pointer
// to its value, ended by RI_NULL. Even a single float goes by address. Without the RI_NULL the
// library would read past the arguments, and the compiler cannot notice.
RI_API RtVoid RiProjection(RtToken name, ...);
// The V form takes the same pairs as two parallel arrays: n counts the pairs, tokens[i] belongs to
// values[i], and no RI_NULL ends them.
RI_API RtVoid RiProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
// Both distances are measured from the camera along the viewing direction, with hither smaller
// than yon.
RI_API RtVoid RiClipping(RtFloat hither, RtFloat yon);
RI_API RtVoid RiClippingPlane(RtFloat x, RtFloat y, RtFloat z, RtFloat nx, RtFloat ny, RtFloat nz);
RI_API RtVoid RiDepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance);
// The times use the same scale as those given to RiMotionBegin. Equal opening and closing times
// give no motion blur.
RI_API RtVoid RiShutter(RtFloat opentime, RtFloat closetime);
RI_API RtVoid RiPixelSamples(RtFloat xsamples, RtFloat ysamples);
RI_API RtVoid RiPixelVariance(RtFloat variation);
RI_API RtVoid RiPixelFilter(RtFilterFunc function, RtFloat xwidth, RtFloat ywidth);
RI_API RtVoid RiExposure(RtFloat gain, RtFloat gamma);
RI_API RtVoid RiImager(RtToken name, ...);
RI_API RtVoid RiImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
// A value is scaled by one, dithered, rounded and clamped between min and max: with one at 255 and
// no dither, 0.5 gives 127.5 and so 128. Zero for one leaves floating-point values unquantized.
RI_API RtVoid RiQuantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat ditheramplitude);
// By convention a name that begins with "+" adds another output, while a plain name replaces the
// earlier displays.
RI_API RtVoid RiDisplay(RtToken name, RtToken type, RtToken mode, ...);
RI_API RtVoid RiDisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiDisplayChannel(RtToken channel, ...);
RI_API RtVoid RiDisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiHider(RtToken type, ...);
RI_API RtVoid RiHiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
// nRGB holds n rows of three floats and RGBn three rows of n. Afterwards a colour has n
// components, so arrays given to RiColor, RiOpacity and colour parameters must have that length.
RI_API RtVoid RiColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]);
RI_API RtVoid RiRelativeDetail(RtFloat relativedetail);
RI_API RtVoid RiOption(RtToken name, ...);
RI_API RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);

/* Attributes. */
RI_API RtVoid RiAttributeBegin(void);
// Restores the transformation along with the attributes saved by the matching begin.
RI_API RtVoid RiAttributeEnd(void);
RI_API RtVoid RiColor(RtColor color);
RI_API RtVoid RiOpacity(RtColor color);
// The four pairs belong to the corners (0,0), (1,0), (0,1) and (1,1) of the unit square in that
// order, which is not a walk around its edge.
RI_API RtVoid RiTextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                                   RtFloat t4);
RI_API RtLightHandle RiLightSource(RtToken name, ...);
RI_API RtLightHandle RiLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
// Geometry that follows becomes part of the light until the attribute block ends, so the call
// normally sits inside a block of its own.
RI_API RtLightHandle RiAreaLightSource(RtToken name, ...);
RI_API RtLightHandle RiAreaLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
// Affects only the geometry that comes after it in the current attribute scope.
RI_API RtVoid RiIlluminate(RtLightHandle light, RtBoolean onoff);
RI_API RtVoid RiSurface(RtToken name, ...);
RI_API RtVoid RiSurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiDisplacement(RtToken name, ...);
RI_API RtVoid RiDisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiAtmosphere(RtToken name, ...);
RI_API RtVoid RiAtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiInterior(RtToken name, ...);
RI_API RtVoid RiInteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiExterior(RtToken name, ...);
RI_API RtVoid RiExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiDeformation(RtToken name, ...);
RI_API RtVoid RiDeformationV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiShadingRate(RtFloat size);
RI_API RtVoid RiShadingInterpolation(RtToken type);
RI_API RtVoid RiMatte(RtBoolean onoff);
// The six floats are ordered xmin, xmax, ymin, ymax, zmin, zmax, not as two corner points. An
// array parameter is passed as a pointer, so a shorter array may compile.
RI_API RtVoid RiBound(RtBound bound);
RI_API RtVoid RiDetail(RtBound bound);
// The four values must not decrease. The object fades in between the first two and out between the
// last two.
RI_API RtVoid RiDetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible);
RI_API RtVoid RiGeometricApproximation(RtToken type, RtFloat value);
RI_API RtVoid RiOrientation(RtToken orientation);
RI_API RtVoid RiReverseOrientation(void);
RI_API RtVoid RiSides(RtInt sides);
RI_API RtVoid RiBasis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep);
RI_API RtVoid RiAttribute(RtToken name, ...);
RI_API RtVoid RiAttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);

/* Transformations. */
RI_API RtVoid RiIdentity(void);
RI_API RtVoid RiTransform(RtMatrix transform);
// Unlike RiTransform, which replaces the current transformation, this one combines with it. The
// latest call acts first on an object's points: after a translation by 5 and then a scale by 2, x
// = 1 becomes 2 and then 7.
RI_API RtVoid RiConcatTransform(RtMatrix transform);
RI_API RtVoid RiPerspective(RtFloat fov);
RI_API RtVoid RiTranslate(RtFloat dx, RtFloat dy, RtFloat dz);
// The angle is in degrees, and the other three arguments are the axis of rotation.
RI_API RtVoid RiRotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz);
RI_API RtVoid RiScale(RtFloat sx, RtFloat sy, RtFloat sz);
RI_API RtVoid RiSkew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2);
RI_API RtVoid RiCoordinateSystem(RtToken space);
// The counterpart of RiCoordinateSystem: it replaces the current transformation with the one
// stored under that name.
RI_API RtVoid RiCoordSysTransform(RtToken space);
RI_API RtPoint* RiTransformPoints(RtToken fromspace, RtToken tospace, RtInt npoints, RtPoint points[]);
RI_API RtVoid RiTransformBegin(void);
// Restores only the transformation; a colour or shader set inside the block stays in force, unlike
// after RiAttributeEnd.
RI_API RtVoid RiTransformEnd(void);

/* Geometry. */
RI_API RtVoid RiPolygon(RtInt nvertices, ...);
RI_API RtVoid RiPolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]);
// nvertices has one entry a loop, the first loop being the outline and the rest holes. Counts of 4
// and 3 describe a quadrilateral with a triangular hole and need 7 positions.
RI_API RtVoid RiGeneralPolygon(RtInt nloops, RtInt nvertices[], ...);
RI_API RtVoid RiGeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[], RtPointer values[]);
// vertices holds as many indices as the counts in nvertices add up to, and the position array must
// reach the highest index. Two quadrilaterals sharing an edge have 8 indices but only 6 positions.
RI_API RtVoid RiPointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...);
RI_API RtVoid RiPointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                                RtPointer values[]);
// Each array sizes the next: nloops has npolys entries, nvertices one a loop, and vertices one a
// corner. With nloops of 1 and 2, nvertices needs 3 entries.
RI_API RtVoid RiPointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], ...);
RI_API RtVoid RiPointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                       RtToken tokens[], RtPointer values[]);
// A bilinear patch takes 4 control points and a bicubic one 16, and the bicubic kind is read with
// the current RiBasis.
RI_API RtVoid RiPatch(RtToken type, ...);
RI_API RtVoid RiPatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
// With a step of 3, a nonperiodic bicubic direction of 7 points makes (7 - 3 - 1) / 3 + 1 = 2
// patches. A periodic one reuses its first points and makes 6 / 3 = 2 from 6, so its count must be
// a multiple of the step.
RI_API RtVoid RiPatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...);
RI_API RtVoid RiPatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                           RtPointer values[]);
// Each knot array has the point count plus the order as its length and must not decrease: 4 points
// of order 4 need 8 knots.
RI_API RtVoid RiNuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                        RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...);
RI_API RtVoid RiNuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                         RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]);
// Here n is an array and not a parameter count. order, min, max and n have one entry a curve, knot
// has n + order values for each curve, and u, v and w have n. The loops trim the RiNuPatch calls
// that follow.
RI_API RtVoid RiTrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                          RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]);
RI_API RtVoid RiSphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...);
RI_API RtVoid RiSphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                        RtPointer values[]);
RI_API RtVoid RiCone(RtFloat height, RtFloat radius, RtFloat thetamax, ...);
RI_API RtVoid RiConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiCylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...);
RI_API RtVoid RiCylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                          RtPointer values[]);
// The surface is swept by turning the segment between the two points around the z axis, so the
// points need not lie in one plane with it.
RI_API RtVoid RiHyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...);
RI_API RtVoid RiHyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                             RtPointer values[]);
RI_API RtVoid RiParaboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...);
RI_API RtVoid RiParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                            RtPointer values[]);
RI_API RtVoid RiDisk(RtFloat height, RtFloat radius, RtFloat thetamax, ...);
RI_API RtVoid RiDiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiTorus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax, ...);
RI_API RtVoid RiTorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax,
                       RtInt n, RtToken tokens[], RtPointer values[]);
// code mixes operation numbers with their operands, some of which are positions in flt and str.
// The three counts are the only record of the array lengths, so a wrong one misreads the data.
RI_API RtVoid RiBlobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[],
                       ...);
RI_API RtVoid RiBlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[],
                        RtInt n, RtToken tokens[], RtPointer values[]);
// Cubic curves use the v basis and v step of RiBasis. Nonperiodic curves of 4 and 7 points with a
// step of 3 have 1 and 2 segments.
RI_API RtVoid RiCurves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...);
RI_API RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                        RtPointer values[]);
RI_API RtVoid RiPoints(RtInt npoints, ...);
RI_API RtVoid RiPointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]);
// nargs has two entries a tag, its integer count and then its float count, and the arguments of
// successive tags follow each other in intargs and floatargs. A crease along three vertices with
// one sharpness has counts 3 and 1.
RI_API RtVoid RiSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], ...);
RI_API RtVoid RiSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                 RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                 RtToken tokens[], RtPointer values[]);
// The data pointer is kept for later calls, so it must stay valid until freefunc releases it; a
// local variable will not do. The bound has to enclose whatever subdivfunc makes, since it may
// decide whether that function is called.
RI_API RtVoid RiProcedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc);
RI_API RtVoid RiGeometry(RtToken type, ...);
RI_API RtVoid RiGeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);

/* Motion. */
RI_API RtVoid RiMotionBegin(RtInt n, ...);
// The block must hold one version of the same call for each time, in increasing order: two times
// need two RiTranslate calls. Here the times are an RtFloat array, whereas floats passed through
// the dots of RiMotionBegin are promoted to double.
RI_API RtVoid RiMotionBeginV(RtInt n, RtFloat times[]);
RI_API RtVoid RiMotionEnd(void);

/* Archives. */
RI_API RtVoid RiArchiveRecord(RtToken type, const char* format, ...);
// The callback receives the comments and structure lines met in the archive. It is itself
// variadic, so it must be defined with the dots to match this pointer type.
RI_API RtVoid RiReadArchive(RtToken name, RtVoid (*callback)(RtToken, char*, ...), ...);
RI_API RtVoid RiReadArchiveV(RtToken name, RtVoid (*callback)(RtToken, char*, ...), RtInt n, RtToken tokens[],
                             RtPointer values[]);
// Calls up to RiArchiveEnd are recorded instead of carried out, and RiReadArchive replays them by
// this name.
RI_API RtArchiveHandle RiArchiveBegin(RtToken name, ...);
RI_API RtArchiveHandle RiArchiveBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiArchiveEnd(void);

/* Texture maps: written as requests for whoever reads the stream; no file is made here. */
RI_API RtVoid RiMakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                            RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...);
RI_API RtVoid RiMakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                             RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[],
                             RtPointer values[]);
RI_API RtVoid RiMakeBump(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                         RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...);
RI_API RtVoid RiMakeBumpV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                          RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[],
                          RtPointer values[]);
RI_API RtVoid RiMakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                                       RtFloat swidth, RtFloat twidth, ...);
RI_API RtVoid RiMakeLatLongEnvironmentV(RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                                        RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]);
// The faces come as positive and negative pairs of x, y and z; swapping two still compiles because
// they have the same type. A field of view below 90 degrees would leave gaps between the faces.
RI_API RtVoid RiMakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz,
                                        RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                        RtFloat twidth, ...);
RI_API RtVoid RiMakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz,
                                         RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                         RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiMakeShadow(RtString picturename, RtString texturename, ...);
RI_API RtVoid RiMakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[], RtPointer values[]);

/* Requests that RIB of the same era carries beyond the 3.2 interface. */
RI_API RtVoid RiResource(RtToken handle, RtToken type, ...);
RI_API RtVoid RiResourceV(RtToken handle, RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiResourceBegin(void);
RI_API RtVoid RiResourceEnd(void);
RI_API RtVoid RiIfBegin(RtString expression);
// Valid only between RiIfBegin and RiIfEnd and before RiElse; the first branch whose condition
// holds is the one used.
RI_API RtVoid RiElseIf(RtString expression);
RI_API RtVoid RiElse(void);
RI_API RtVoid RiIfEnd(void);
RI_API RtVoid RiCamera(RtToken name, ...);
RI_API RtVoid RiCameraV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiSystem(RtString command);
RI_API RtVoid RiShader(RtToken name, RtToken handle, ...);
RI_API RtVoid RiShaderV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiShaderLayer(RtToken type, RtToken name, RtToken layername, ...);
RI_API RtVoid RiShaderLayerV(RtToken type, RtToken name, RtToken layername, RtInt n, RtToken tokens[],
                             RtPointer values[]);
// Data flows from variable1 of layer1 into variable2 of layer2. The layers are known by the
// layername given to RiShaderLayer, so both must be declared first.
RI_API RtVoid RiConnectShaderLayers(RtToken type, RtToken layer1, RtToken variable1, RtToken layer2, RtToken variable2);
RI_API RtVoid RiVolumePixelSamples(RtFloat xsamples, RtFloat ysamples);
RI_API RtVoid RiScopedCoordinateSystem(RtToken space);

/* Requests of the path-tracing releases. */
/* A procedural named by its generator ("DelayedReadArchive", "DynamicLoad", ...) and its
   bound function ("SimpleBound", "DSOBound"), its data a parameter list. */
RI_API RtVoid RiProcedural2(RtToken generator, RtToken boundfunction, ...);
// Generator and bound are names instead of the function pointers RiProcedural takes, so the
// request can be written to a stream as it stands, and there is no data block to free.
RI_API RtVoid RiProcedural2V(RtToken generator, RtToken boundfunction, RtInt n, RtToken tokens[], RtPointer values[]);
/* Shading and lighting nodes: a plug-in, the handle other nodes and Illuminate know it
   by, and its parameters. A parameter "reference type name" takes "node:output". */
RI_API RtVoid RiBxdf(RtToken name, RtToken handle, ...);
RI_API RtVoid RiBxdfV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiPattern(RtToken name, RtToken handle, ...);
RI_API RtVoid RiPatternV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiIntegrator(RtToken name, RtToken handle, ...);
RI_API RtVoid RiIntegratorV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
// Takes a handle string chosen by the caller and also returns a light handle.
RI_API RtLightHandle RiLight(RtToken name, RtToken handle, ...);
RI_API RtLightHandle RiLightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiLightFilter(RtToken name, RtToken handle, ...);
RI_API RtVoid RiLightFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiDisplayFilter(RtToken name, RtToken handle, ...);
RI_API RtVoid RiDisplayFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiSampleFilter(RtToken name, RtToken handle, ...);
RI_API RtVoid RiSampleFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiDisplace(RtToken name, RtToken handle, ...);
RI_API RtVoid RiDisplaceV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
/* Volume shaders. */
RI_API RtVoid RiVPAtmosphere(RtToken name, ...);
RI_API RtVoid RiVPAtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiVPInterior(RtToken name, ...);
RI_API RtVoid RiVPInteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiVPSurface(RtToken name, ...);
RI_API RtVoid RiVPSurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiPixelSampleImager(RtToken name, ...);
RI_API RtVoid RiPixelSampleImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
/* A brick map made from point clouds: written as a request, no file is made here. */
RI_API RtVoid RiMakeBrickMap(RtInt nptc, RtString ptcnames[], RtString bkmname, ...);
// ptcnames must hold nptc names, since the array carries no length or end mark of its own.
RI_API RtVoid RiMakeBrickMapV(RtInt nptc, RtString ptcnames[], RtString bkmname, RtInt n, RtToken tokens[],
                              RtPointer values[]);
/* A subdivision mesh whose tags take integers, floats and strings (three counts each). */
RI_API RtVoid RiHierarchicalSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                                            RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                                            RtFloat floatargs[], RtToken stringargs[], ...);
// nargs has three entries a tag here, for integers, floats and strings, against two in
// RiSubdivisionMesh. A tag with two integers and one float needs 2, 1, 0; leaving out the zero
// would shift the counts of the tags after it.
RI_API RtVoid RiHierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                                             RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                                             RtFloat floatargs[], RtToken stringargs[], RtInt n, RtToken tokens[],
                                             RtPointer values[]);
/* A volume of type "box" (or another shape) within a bound, with nx*ny*nz voxels. */
RI_API RtVoid RiVolume(RtToken type, RtBound bound, RtInt dimensions[3], ...);
// The 3 in dimensions[3] is not enforced, because the parameter is really a pointer. Dimensions of
// 4, 4 and 2 mean 32 voxels.
RI_API RtVoid RiVolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n, RtToken tokens[],
                        RtPointer values[]);
/* Edits sent to a renderer that is re-rendering a frame. */
RI_API RtVoid RiEditBegin(RtToken type, ...);
RI_API RtVoid RiEditBeginV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiEditEnd(void);
RI_API RtVoid RiEditAttributeBegin(RtToken name);
RI_API RtVoid RiEditAttributeEnd(void);
RI_API RtVoid RiEditWorldBegin(RtToken name, ...);
RI_API RtVoid RiEditWorldBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RI_API RtVoid RiEditWorldEnd(void);

#ifdef __cplusplus
}
#endif
