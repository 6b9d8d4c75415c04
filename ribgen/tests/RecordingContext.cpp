/*
 * Plays the host for a generator under test. The queries answer from the public settings, and the
 * RIB calls turn their arguments into one line of text each, appended to a single log in order of
 * arrival. The matrix, filter and procedural lookups are logged too, while the other queries leave
 * no trace. Messages are formatted at once and go to a list of their own. A procedural is also
 * kept as a record, because its data has to be freed when the context is destroyed.
 */
#include "RecordingContext.h"

#include <cstdarg>
#include <cstring>

#include "CallText.h"

namespace ribgen_test {

namespace {

// Each Id gives a separate function, which ignores its arguments and returns its own number. A
// test can thus tell which filter it holds by address or by calling it: filterOf<3> answers 3.
template <int Id>
RtFloat filterOf(RtFloat, RtFloat, RtFloat, RtFloat) {
    return static_cast<RtFloat>(Id);
}
// Does nothing with the data it is given, so it is told apart by address, not by result.
template <int Id>
RtVoid proceduralOf(RtPointer, RtFloat) {}

// The sequence 0, 1, 2 and so on is deduced as Ids, and its length sets the size of the table. The
// table is static, so the same id yields the same pointer on each call.
template <int... Ids>
RtFilterFunc filterById(int id, std::integer_sequence<int, Ids...>) {
    static const RtFilterFunc kFilters[] = {&filterOf<Ids>...};
    // Both ends are checked before indexing. With eleven entries, 10 gives the last filter, while
    // 11 and -1 give null.
    return id >= 0 && id < int(sizeof...(Ids)) ? kFilters[id] : nullptr;
}
// Works as filterById does, for procedural functions.
template <int... Ids>
RtProcSubdivFunc proceduralById(int id, std::integer_sequence<int, Ids...>) {
    static const RtProcSubdivFunc kProcedurals[] = {&proceduralOf<Ids>...};
    return id >= 0 && id < int(sizeof...(Ids)) ? kProcedurals[id] : nullptr;
}

// Formats in two passes, first to measure and then to write. "%d%%" with 15 measures 3 characters
// and yields "15%". The caller started the argument list and has to end it.
std::string format(const char* format, va_list arguments) {
    va_list measure;
    // vsnprintf uses up the list it reads, so measuring works on a copy and leaves the original
    // for the second pass.
    va_copy(measure, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative size means a formatting error; like a size of zero, it gives an empty string.
    std::string text(size > 0 ? size_t(size) : 0, '\0');
    // The extra one makes room for the terminating null, which lands on the string's own
    // terminator. Without it the last character would be cut off.
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

// "int camera"=1: the value read as the token's type says.
std::string showTypedValue(const char* token, RtPointer value) {
    std::string text = show(token) + "=";
    // The comparison includes the space after the type, so "int camera" matches but an array such
    // as "int[2] x" doesn't. One value is read, however many the pointer leads to.
    if (std::strncmp(token, "int ", 4) == 0) return text + show(*static_cast<RtInt*>(value));
    if (std::strncmp(token, "float ", 6) == 0) return text + show(*static_cast<RtFloat*>(value));
    // A string parameter points to a char pointer, so it takes one more step than a number to
    // reach the text.
    if (std::strncmp(token, "string ", 7) == 0) return text + show(*static_cast<char**>(value));
    // For any other type the size and layout aren't known here, so the pointer itself is shown and
    // nothing is read through it.
    return text + show(value);
}

}  // namespace

// Identifiers 0 to 10 have a filter; any other gives null.
RtFilterFunc recordedFilter(int id) { return filterById(id, std::make_integer_sequence<int, 11>()); }
// Identifiers 0 to 2 have a function; any other gives null.
RtProcSubdivFunc recordedProcedural(int id) { return proceduralById(id, std::make_integer_sequence<int, 3>()); }

// Calls each record's free function once, in the order the procedurals arrived. Both the data and
// the function must therefore stay valid for as long as the context lives.
RecordingContext::~RecordingContext() {
    for (const RecordedProcedural& procedural : procedurals) {
        // A procedural may come without a free function; its data is then left alone.
        if (procedural.free != nullptr) procedural.free(procedural.data);
    }
}

void RecordingContext::GetRenderingPass(int* pass, RtBoolean* decl) {
    *pass = settings.pass;
    *decl = settings.decl;
}
RtBoolean RecordingContext::GetMotionBlur() { return settings.motionBlur; }
RtInt RecordingContext::GetFrame() { return settings.frame; }
void RecordingContext::GetShutter(RtFloat* shutterOpen, RtFloat* shutterClose) {
    *shutterOpen = settings.shutterOpen;
    *shutterClose = settings.shutterClose;
}
// The pointer leads into the settings string, so it holds only until a test changes the name or
// the context is destroyed.
const char* RecordingContext::GetObjectName() { return settings.objectName.c_str(); }
// The selector is logged but doesn't affect the result: every value gets the same matrix.
void RecordingContext::GetMatrix(RtFloat out[16], int which) {
    calls.push_back(call("GetMatrix", which));
    // The size is taken from the settings array because out is really a pointer here, and its
    // sizeof would be that of a pointer, not of 16 floats.
    std::memcpy(out, settings.matrix, sizeof settings.matrix);
}
void RecordingContext::ReportMessage(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The parameter called format hides the helper of the same name, hence the qualified call.
    messages.emplace_back(level, ribgen_test::format(format, arguments));
    va_end(arguments);
}
// Fills all six outputs without a check, so none of the pointers may be null.
void RecordingContext::GetShutterSettings(RtFloat* shutterAngle, RtFloat* fps, RtBoolean* subframeMotion,
                                          RtBoolean* blurCamera, RtInt* shutterTiming, RtInt* shutterConfig) {
    *shutterAngle = settings.shutterAngle;
    *fps = settings.fps;
    *subframeMotion = settings.subframeMotion;
    *blurCamera = settings.blurCamera;
    *shutterTiming = settings.shutterTiming;
    *shutterConfig = settings.shutterConfig;
}
RtFilterFunc RecordingContext::GetFilterFunction(int id) {
    // Logged before the lookup, so a request for an unknown identifier shows up as well.
    calls.push_back(call("GetFilterFunction", id));
    return recordedFilter(id);
}
RtProcSubdivFunc RecordingContext::GetProcSubdivFunction(int id) {
    calls.push_back(call("GetProcSubdivFunction", id));
    return recordedProcedural(id);
}

void RecordingContext::Begin(RtToken name) { calls.push_back(call("Begin", name)); }
void RecordingContext::End() { calls.push_back(call("End")); }
void RecordingContext::RelativeDetail(RtFloat relativedetail) {
    calls.push_back(call("RelativeDetail", relativedetail));
}
void RecordingContext::AttributeBegin() { calls.push_back(call("AttributeBegin")); }
void RecordingContext::AttributeEnd() { calls.push_back(call("AttributeEnd")); }
void RecordingContext::Color(RtColor color) { calls.push_back(call("Color", color)); }
void RecordingContext::Opacity(RtColor color) { calls.push_back(call("Opacity", color)); }
void RecordingContext::TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                                          RtFloat s4, RtFloat t4) {
    calls.push_back(call("TextureCoordinates", s1, t1, s2, t2, s3, t3, s4, t4));
}
// The parameter list goes to callWithList ahead of the leading arguments, yet the log shows the
// leading ones first, then the count and the tokens, as in AttributeV("identifier" 1 ["string
// name"] and so on.
void RecordingContext::SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("SurfaceV", n, tokens, values, name));
}
void RecordingContext::ShadingRate(RtFloat size) { calls.push_back(call("ShadingRate", size)); }
void RecordingContext::ShadingInterpolation(RtToken type) { calls.push_back(call("ShadingInterpolation", type)); }
void RecordingContext::Matte(RtBoolean onoff) { calls.push_back(call("Matte", onoff)); }
void RecordingContext::Bound(RtBound bound) { calls.push_back(call("Bound", bound)); }
void RecordingContext::Detail(RtBound bound) { calls.push_back(call("Detail", bound)); }
void RecordingContext::DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                                   RtFloat maxvisible) {
    calls.push_back(call("DetailRange", minvisible, lowertransition, uppertransition, maxvisible));
}
void RecordingContext::ReverseOrientation() { calls.push_back(call("ReverseOrientation")); }
void RecordingContext::Sides(RtInt sides) { calls.push_back(call("Sides", sides)); }
void RecordingContext::Identity() { calls.push_back(call("Identity")); }
void RecordingContext::Transform(RtMatrix transform) { calls.push_back(call("Transform", transform)); }
void RecordingContext::ConcatTransform(RtMatrix transform) { calls.push_back(call("ConcatTransform", transform)); }
void RecordingContext::Perspective(RtFloat fov) { calls.push_back(call("Perspective", fov)); }
void RecordingContext::Translate(RtFloat dx, RtFloat dy, RtFloat dz) { calls.push_back(call("Translate", dx, dy, dz)); }
void RecordingContext::Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
    calls.push_back(call("Rotate", angle, dx, dy, dz));
}
void RecordingContext::Scale(RtFloat sx, RtFloat sy, RtFloat sz) { calls.push_back(call("Scale", sx, sy, sz)); }
void RecordingContext::Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
                            RtFloat dz2) {
    calls.push_back(call("Skew", angle, dx1, dy1, dz1, dx2, dy2, dz2));
}
void RecordingContext::DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("DisplacementV", n, tokens, values, name));
}
void RecordingContext::TransformBegin() { calls.push_back(call("TransformBegin")); }
void RecordingContext::TransformEnd() { calls.push_back(call("TransformEnd")); }
// Builds its line by hand, since the number of pairs is known only when the null token turns up. A
// typical result is Attribute("visibility" "int camera"=1 "int trace"=1).
void RecordingContext::Attribute(RtToken name, ...) {
    std::string text = "Attribute(" + show(name);
    va_list pairs;
    va_start(pairs, name);
    // The token is tested before its value is fetched, so nothing is read past the terminator. The
    // caller has to end the list with a null of pointer type, as a plain 0 may be passed in a
    // different size.
    for (RtToken token = va_arg(pairs, RtToken); token != nullptr; token = va_arg(pairs, RtToken)) {
        text += " " + showTypedValue(token, va_arg(pairs, RtPointer));
    }
    va_end(pairs);
    calls.push_back(text + ")");
}
// Logged under its own name, so a test can see whether a call arrived in the variadic or the array
// form.
void RecordingContext::AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("AttributeV", n, tokens, values, name));
}
void RecordingContext::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("PolygonV", n, tokens, values, nvertices));
}
void RecordingContext::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                                       RtPointer values[]) {
    calls.push_back(callWithList("PointsPolygonsV", n, tokens, values, npolys, nvertices, vertices));
}
void RecordingContext::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                              RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("PointsGeneralPolygonsV", n, tokens, values, npolys, nloops, nvertices, vertices));
}
void RecordingContext::Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
    calls.push_back(call("Basis", ubasis, ustep, vbasis, vstep));
}
void RecordingContext::PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("PatchV", n, tokens, values, type));
}
void RecordingContext::PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                                  RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("PatchMeshV", n, tokens, values, type, nu, uwrap, nv, vwrap));
}
void RecordingContext::NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                                RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[],
                                RtPointer values[]) {
    calls.push_back(
        callWithList("NuPatchV", n, tokens, values, nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax));
}
void RecordingContext::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                               RtPointer values[]) {
    calls.push_back(callWithList("SphereV", n, tokens, values, radius, zmin, zmax, thetamax));
}
void RecordingContext::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                               RtPointer values[]) {
    calls.push_back(callWithList("CurvesV", n, tokens, values, type, ncurves, nvertices, wrap));
}
void RecordingContext::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("PointsV", n, tokens, values, npoints));
}
// The tags with their count and argument arrays belong to the mesh itself, so they are logged as
// leading arguments. Only tokens and values form the parameter list that n counts.
void RecordingContext::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                        RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                        RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("SubdivisionMeshV", n, tokens, values, scheme, nfaces, nvertices, vertices, ntags,
                                 tags, nargs, intargs, floatargs));
}
// Has no token list, so it uses call instead of callWithList. Here n is an array argument, not a
// parameter count.
void RecordingContext::TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                                 RtFloat max[], RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) {
    calls.push_back(call("TrimCurve", nloops, ncurves, order, knot, min, max, n, u, v, w));
}
// The subdivide function is stored but not run; a test can call it through the record. From here
// on this context is the one that frees the data.
void RecordingContext::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {
    calls.push_back(call("Procedural", data, bound, subdivfunc, freefunc));
    // The empty braces zero the bound, which is what remains if the caller passes null.
    RecordedProcedural procedural{data, {}, subdivfunc, freefunc};
    // Copies the six floats, so the record doesn't depend on the caller's array after the call.
    if (bound != nullptr) std::memcpy(procedural.bound, bound, sizeof procedural.bound);
    procedurals.push_back(procedural);
}
void RecordingContext::GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    calls.push_back(callWithList("GeometryV", n, tokens, values, type));
}
void RecordingContext::MotionBeginV(RtInt n, RtFloat times[]) { calls.push_back(call("MotionBeginV", n, times)); }
void RecordingContext::MotionEnd() { calls.push_back(call("MotionEnd")); }
void RecordingContext::CoordinateSystem(RtToken space) { calls.push_back(call("CoordinateSystem", space)); }
void RecordingContext::ArchiveRecord(RtToken type, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The log gets the finished text, not the format string. The temporary string behind c_str()
    // lasts until the whole push_back expression is done.
    calls.push_back(call("ArchiveRecord", type, ribgen_test::format(format, arguments).c_str()));
    va_end(arguments);
}

}  // namespace ribgen_test
