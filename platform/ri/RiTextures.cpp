// Texture-making requests. A RIB stream writes them for whoever reads it; making the
// texture files is that reader's work.
#include <initializer_list>

#include "SimpleRequests.h"
#include "StandardNames.h"
#include "ri.h"

using namespace ri;

namespace {

// Writes the file names, then (where the request has them) the filter and its widths,
// then the parameter list. Everything is checked before anything is written.
void writeTextureRequest(const char* call, Request request, std::initializer_list<const char*> names,
                         const RtFloat* fov, bool filtered, RtFilterFunc filter, RtFloat swidth, RtFloat twidth,
                         RtInt n, RtToken tokens[], RtPointer values[]) {
    // The call name serves the reports only; the request value decides what is written. Each V
    // form below differs just in its names and in whether it has a field of view and a filter.
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    for (const char* name : names) {
        if (!name) {
            report(call, "a file name or wrap mode is missing; ignored");
            return;
        }
    }
    // A filter arrives as a function pointer, which a stream cannot hold, so it is turned into its
    // standard name. The lookup comes before the request is opened because it can fail.
    const char* filterText = filtered ? filterName(filter) : nullptr;
    if (filtered && !filterText) {
        report(call, "not one of the standard filters, so it cannot be written; ignored");
        return;
    }
    // From here on there is no early return, so the request opened here reaches its endRequest
    // below.
    RibEncoder& e = stream->request(request);
    for (const char* name : names) e.string(name);
    // A pointer, so that null can mean the request has no such argument, while a field of view of
    // 0 would still be written.
    if (fov) e.real(*fov);
    if (filtered) {
        e.string(filterText);
        e.real(swidth);
        e.real(twidth);
    }
    stream->parameters(call, ClassCounts{}, n, tokens, values);
    stream->endRequest(call);
}

}  // namespace

extern "C" {

// Four names go out in this order: picture, texture, then the two wrap modes. A missing wrap mode
// is refused just as a missing file is.
RtVoid RiMakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc,
                      RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeTextureRequest("RiMakeTextureV", Request::MakeTexture, {picturename, texturename, swrap, twrap}, nullptr, true,
                        filterfunc, swidth, twidth, n, tokens, values);
}

RtVoid RiMakeBumpV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc,
                   RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeTextureRequest("RiMakeBumpV", Request::MakeBump, {picturename, texturename, swrap, twrap}, nullptr, true,
                        filterfunc, swidth, twidth, n, tokens, values);
}

RtVoid RiMakeLatLongEnvironmentV(RtString picturename, RtString texturename, RtFilterFunc filterfunc, RtFloat swidth,
                                 RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeTextureRequest("RiMakeLatLongEnvironmentV", Request::MakeLatLongEnvironment, {picturename, texturename},
                        nullptr, true, filterfunc, swidth, twidth, n, tokens, values);
}

// Writes eleven arguments before the list: six faces, the texture, the field of view, the filter
// name and two widths. The faces go in the order of the parameters, each positive side before its
// negative one.
RtVoid RiMakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz,
                                  RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                  RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeTextureRequest("RiMakeCubeFaceEnvironmentV", Request::MakeCubeFaceEnvironment,
                        {px, nx, py, ny, pz, nz, texturename}, &fov, true, filterfunc, swidth, twidth, n, tokens,
                        values);
}

// With filtered false, the null filter and the zero widths are fillers: they are neither looked up
// nor written, and the list follows the two names directly.
RtVoid RiMakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeTextureRequest("RiMakeShadowV", Request::MakeShadow, {picturename, texturename}, nullptr, false, nullptr, 0, 0,
                        n, tokens, values);
}
}
