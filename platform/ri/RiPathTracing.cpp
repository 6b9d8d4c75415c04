// The shading, lighting and filtering nodes of the path-tracing releases, each a
// plug-in with a handle and parameters, and the volume shaders and imagers of the
// same renderers.
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

extern "C" {

// Passes the name and then the handle, an order that has to be kept because the two are plain
// strings and could be swapped without a compile error. The calls down to RiDisplaceV have the
// same shape and differ only in their Request value and call name.
RtVoid RiBxdfV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiBxdfV", Request::Bxdf, {name, handle}, n, tokens, values);
}
RtVoid RiPatternV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiPatternV", Request::Pattern, {name, handle}, n, tokens, values);
}
RtVoid RiIntegratorV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiIntegratorV", Request::Integrator, {name, handle}, n, tokens, values);
}
RtVoid RiLightFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiLightFilterV", Request::LightFilter, {name, handle}, n, tokens, values);
}
RtVoid RiDisplayFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiDisplayFilterV", Request::DisplayFilter, {name, handle}, n, tokens, values);
}
RtVoid RiSampleFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiSampleFilterV", Request::SampleFilter, {name, handle}, n, tokens, values);
}
RtVoid RiDisplaceV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiDisplaceV", Request::Displace, {name, handle}, n, tokens, values);
}

// A light's handle is its name, which Illuminate writes back.
RtLightHandle RiLightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    // Works on the stream directly, unlike the nodes above, because it must register the handle
    // and return a value. The caller gets null when there is no stream or when a string is
    // missing.
    RibStream* stream = RibStream::current("RiLightV");
    if (!stream) return nullptr;
    if (!name || !handle) {
        report("RiLightV", "a name is missing; ignored");
        return nullptr;
    }
    // Registered only after both strings have been checked, so a refused light leaves no entry
    // behind. The pointer obtained here is what the caller receives once the request has been
    // written.
    void* const light = stream->lights().name(handle);
    RibEncoder& e = stream->request(Request::Light);
    e.string(name);
    e.string(handle);
    stream->parameters("RiLightV", ClassCounts{}, n, tokens, values);
    stream->endRequest("RiLightV");
    return light;
}

// This call and the three after it take a name but no handle, so they go through writeNamedList.
RtVoid RiVPAtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiVPAtmosphereV", Request::VPAtmosphere, name, n, tokens, values);
}
RtVoid RiVPInteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiVPInteriorV", Request::VPInterior, name, n, tokens, values);
}
RtVoid RiVPSurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiVPSurfaceV", Request::VPSurface, name, n, tokens, values);
}
RtVoid RiPixelSampleImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiPixelSampleImagerV", Request::PixelSampleImager, name, n, tokens, values);
}

RtVoid RiMakeBrickMapV(RtInt nptc, RtString ptcnames[], RtString bkmname, RtInt n, RtToken tokens[],
                       RtPointer values[]) {
    RibStream* stream = RibStream::current("RiMakeBrickMapV");
    if (!stream) return;
    // With nptc of 0 the array may be null, but the brick map name is still required.
    bool named = bkmname && nptc >= 0 && (nptc == 0 || ptcnames);
    // Stops at the first null name, and does not start when the test above has failed, so a null
    // array is not indexed.
    for (RtInt i = 0; named && i < nptc; ++i) named = ptcnames[i] != nullptr;
    if (!named) {
        report("RiMakeBrickMapV", "a point cloud or brick map name is missing; ignored");
        return;
    }
    // The request is begun only now that every name has been checked, since a null one found
    // halfway would leave it incomplete. The point cloud names go out as one array, before the
    // brick map name.
    RibEncoder& e = stream->request(Request::MakeBrickMap);
    e.strings(ptcnames, static_cast<std::size_t>(nptc));
    e.string(bkmname);
    stream->parameters("RiMakeBrickMapV", ClassCounts{}, n, tokens, values);
    stream->endRequest("RiMakeBrickMapV");
}
}
