// Attributes: shading, lights, bounds and the bases that size patch and curve data.
#include "HandlesAsRead.h"
#include "SimpleRequests.h"
#include "StandardNames.h"
#include "ri.h"

using namespace ri;

namespace {
// Reads as many values as the stream's current colorSamples, not a fixed three, so the caller's
// array must be at least that long. The null test comes before request(), so an ignored call
// leaves no half-begun request in the stream.
void writeColor(const char* call, Request request, const RtFloat* color) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    if (!color) {
        report(call, "no color given; ignored");
        return;
    }
    stream->request(request).reals(color, static_cast<std::size_t>(stream->sizing().colorSamples));
    stream->endRequest(call);
}

// The bound arrives as a pointer to its first number, which is why it can be null; exactly 6 reals
// are read from it.
void writeBound(const char* call, Request request, const RtFloat* bound) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    if (!bound) {
        report(call, "no bound given; ignored");
        return;
    }
    stream->request(request).reals(bound, 6);
    stream->endRequest(call);
}

// A light with a handle made by the stream, or given as a file spelled it.
RtLightHandle writeLight(const char* call, Request request, RtToken name, const HandleAsRead* asRead, RtInt n,
                         RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return nullptr;
    if (!name) {
        report(call, "no name given; ignored");
        return nullptr;
    }
    HandleBook& lights = stream->lights();
    // A null asRead asks the book for a new handle. The same handle is written into the request
    // and returned, and RiIlluminate later looks it up in this same book.
    void* const handle = lights.handleFor(asRead);
    RibEncoder& e = stream->request(request);
    e.string(name);
    lights.write(e, handle);
    // A light is not a primitive with vertices or faces to count, so default class counts are
    // passed. The list has to come last, after the name and the handle, as a RIB light request is
    // laid out.
    stream->parameters(call, ClassCounts{}, n, tokens, values);
    stream->endRequest(call);
    return handle;
}

void writeBasis(RibEncoder& e, const RtBasis basis, RtInt step) {
    // A matrix that basisName recognizes goes out by name, any other as 16 reals read row by row
    // from its first element. The step follows in both forms.
    if (const char* name = basisName(basis))
        e.string(name);
    else
        e.reals(&basis[0][0], 16);
    e.integer(step);
}
}  // namespace

RtLightHandle ri::lightSourceAsRead(Request request, RtToken name, const HandleAsRead& handle, RtInt n,
                                    RtToken tokens[], RtPointer values[]) {
    // Only the name used in reports is chosen here; the request is written as passed, so callers
    // should give one of the two light requests. The handle is a reference, so writeLight gets a
    // non-null pointer and takes the spelling that was read.
    const char* call = request == Request::AreaLightSource ? "AreaLightSource" : "LightSource";
    return writeLight(call, request, name, &handle, n, tokens, values);
}

extern "C" {

RtVoid RiColor(RtColor color) { writeColor("RiColor", Request::Color, color); }
RtVoid RiOpacity(RtColor color) { writeColor("RiOpacity", Request::Opacity, color); }

RtVoid RiTextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                            RtFloat t4) {
    writeReals("RiTextureCoordinates", Request::TextureCoordinates, {s1, t1, s2, t2, s3, t3, s4, t4});
}

// Returns null when there is no current stream or no name, in which case no light was written.
RtLightHandle RiLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    return writeLight("RiLightSourceV", Request::LightSource, name, nullptr, n, tokens, values);
}
RtLightHandle RiAreaLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    return writeLight("RiAreaLightSourceV", Request::AreaLightSource, name, nullptr, n, tokens, values);
}

RtVoid RiIlluminate(RtLightHandle light, RtBoolean onoff) {
    RibStream* stream = RibStream::current("RiIlluminate");
    if (!stream) return;
    // A reader can only switch a light that this stream has declared, so the handle is checked
    // before the request is begun.
    if (!stream->lights().knows(light)) {
        report("RiIlluminate", "not a light of this stream; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::Illuminate);
    stream->lights().write(e, light);
    // Any nonzero RtBoolean becomes 1, so the stream carries only 0 or 1.
    e.integer(onoff ? 1 : 0);
    stream->endRequest("RiIlluminate");
}

// Shaders of this kind have no handle to make or return, unlike lights, so a name and a parameter
// list are all that writeNamedList needs.
RtVoid RiSurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiSurfaceV", Request::Surface, name, n, tokens, values);
}
RtVoid RiDisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiDisplacementV", Request::Displacement, name, n, tokens, values);
}
RtVoid RiAtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiAtmosphereV", Request::Atmosphere, name, n, tokens, values);
}
RtVoid RiInteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiInteriorV", Request::Interior, name, n, tokens, values);
}
RtVoid RiExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiExteriorV", Request::Exterior, name, n, tokens, values);
}
RtVoid RiDeformationV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiDeformationV", Request::Deformation, name, n, tokens, values);
}
RtVoid RiShadingRate(RtFloat size) { writeReals("RiShadingRate", Request::ShadingRate, {size}); }
RtVoid RiShadingInterpolation(RtToken type) {
    writeName("RiShadingInterpolation", Request::ShadingInterpolation, type);
}

RtVoid RiMatte(RtBoolean onoff) {
    RibStream* stream = RibStream::current("RiMatte");
    if (!stream) return;
    stream->request(Request::Matte).integer(onoff ? 1 : 0);
    stream->endRequest("RiMatte");
}

RtVoid RiBound(RtBound bound) { writeBound("RiBound", Request::Bound, bound); }
RtVoid RiDetail(RtBound bound) { writeBound("RiDetail", Request::Detail, bound); }
RtVoid RiDetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible) {
    writeReals("RiDetailRange", Request::DetailRange, {minvisible, lowertransition, uppertransition, maxvisible});
}
RtVoid RiGeometricApproximation(RtToken type, RtFloat value) {
    RibStream* stream = RibStream::current("RiGeometricApproximation");
    if (!stream) return;
    if (!type) {
        report("RiGeometricApproximation", "no type given; ignored");
        return;
    }
    // A string followed by a number suits neither writeName nor writeReals, so the request is put
    // together here.
    RibEncoder& e = stream->request(Request::GeometricApproximation);
    e.string(type);
    e.real(value);
    stream->endRequest("RiGeometricApproximation");
}
RtVoid RiOrientation(RtToken orientation) { writeName("RiOrientation", Request::Orientation, orientation); }
RtVoid RiReverseOrientation(void) { writeBare("RiReverseOrientation", Request::ReverseOrientation); }

RtVoid RiSides(RtInt sides) {
    RibStream* stream = RibStream::current("RiSides");
    if (!stream) return;
    stream->request(Request::Sides).integer(sides);
    stream->endRequest("RiSides");
}

RtVoid RiBasis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
    RibStream* stream = RibStream::current("RiBasis");
    if (!stream) return;
    // One bad argument drops the whole call, so the bases in the stream and the remembered steps
    // stay in agreement. A step below 1 could not serve as the divisor in the cubic patch and
    // curve counts.
    if (!ubasis || !vbasis || ustep < 1 || vstep < 1) {
        report("RiBasis", "needs two bases and positive steps; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::Basis);
    writeBasis(e, ubasis, ustep);
    writeBasis(e, vbasis, vstep);
    stream->endRequest("RiBasis");
    // Later patches and curves are sized with these steps, so they must match the basis just
    // written: 10 vertices in an open bicubic direction make 3 patches at step 3 but 7 at step 1.
    stream->sizing().ustep = ustep;
    stream->sizing().vstep = vstep;
}

RtVoid RiAttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiAttributeV", Request::Attribute, name, n, tokens, values,
                   ParameterScope{"Attribute", name ? name : ""});
}
}
