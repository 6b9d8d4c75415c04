// Camera, display and renderer options.
#include <cstring>

#include "SimpleRequests.h"
#include "StandardNames.h"
#include "ri.h"

using namespace ri;

extern "C" {

// Writes the request and then keeps the same three values in the stream's options. Without a
// current stream nothing is written or kept.
RtVoid RiFormat(RtInt xresolution, RtInt yresolution, RtFloat pixelaspectratio) {
    RibStream* stream = RibStream::current("RiFormat");
    if (!stream) return;
    RibEncoder& e = stream->request(Request::Format);
    e.integer(xresolution);
    e.integer(yresolution);
    e.real(pixelaspectratio);
    stream->endRequest("RiFormat");
    stream->options().format = FormatSetting{xresolution, yresolution, pixelaspectratio};
}

RtVoid RiFrameAspectRatio(RtFloat frameaspectratio) {
    writeReals("RiFrameAspectRatio", Request::FrameAspectRatio, {frameaspectratio});
}
RtVoid RiScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {
    writeReals("RiScreenWindow", Request::ScreenWindow, {left, right, bottom, top});
}
RtVoid RiCropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {
    writeReals("RiCropWindow", Request::CropWindow, {xmin, xmax, ymin, ymax});
}
RtVoid RiProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiProjectionV", Request::Projection, name, n, tokens, values);
}
RtVoid RiClipping(RtFloat hither, RtFloat yon) { writeReals("RiClipping", Request::Clipping, {hither, yon}); }
RtVoid RiClippingPlane(RtFloat x, RtFloat y, RtFloat z, RtFloat nx, RtFloat ny, RtFloat nz) {
    writeReals("RiClippingPlane", Request::ClippingPlane, {x, y, z, nx, ny, nz});
}
// The comparison is >=, so a value beyond RI_INFINITY also counts as a pinhole. In that case
// focallength and focaldistance are dropped; with an fstop of 5.6 all three numbers are written.
RtVoid RiDepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {
    // An infinite f-stop is a pinhole camera, which RIB says with no arguments.
    if (fstop >= RI_INFINITY)
        writeBare("RiDepthOfField", Request::DepthOfField);
    else
        writeReals("RiDepthOfField", Request::DepthOfField, {fstop, focallength, focaldistance});
}
RtVoid RiShutter(RtFloat opentime, RtFloat closetime) {
    writeReals("RiShutter", Request::Shutter, {opentime, closetime});
}
RtVoid RiPixelSamples(RtFloat xsamples, RtFloat ysamples) {
    writeReals("RiPixelSamples", Request::PixelSamples, {xsamples, ysamples});
}
RtVoid RiPixelVariance(RtFloat variation) { writeReals("RiPixelVariance", Request::PixelVariance, {variation}); }
RtVoid RiVolumePixelSamples(RtFloat xsamples, RtFloat ysamples) {
    writeReals("RiVolumePixelSamples", Request::VolumePixelSamples, {xsamples, ysamples});
}

RtVoid RiPixelFilter(RtFilterFunc function, RtFloat xwidth, RtFloat ywidth) {
    RibStream* stream = RibStream::current("RiPixelFilter");
    if (!stream) return;
    // The caller passes a function pointer, which means nothing outside this process, so the
    // filter is written by name. A function that filterName does not know gives null, and the call
    // is dropped before any request is begun.
    const char* name = filterName(function);
    if (!name) {
        report("RiPixelFilter", "not one of the standard filters, so it cannot be written; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::PixelFilter);
    e.string(name);
    e.real(xwidth);
    e.real(ywidth);
    stream->endRequest("RiPixelFilter");
}

RtVoid RiExposure(RtFloat gain, RtFloat gamma) { writeReals("RiExposure", Request::Exposure, {gain, gamma}); }
RtVoid RiImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiImagerV", Request::Imager, name, n, tokens, values);
}

RtVoid RiQuantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat ditheramplitude) {
    RibStream* stream = RibStream::current("RiQuantize");
    if (!stream) return;
    // Only the type can be missing; the numbers are written as they come, without a range check.
    if (!type) {
        report("RiQuantize", "no type given; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::Quantize);
    e.string(type);
    e.integer(one);
    e.integer(min);
    e.integer(max);
    e.real(ditheramplitude);
    stream->endRequest("RiQuantize");
}

RtVoid RiDisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiDisplayV");
    if (!stream) return;
    // All three strings are checked before the request is begun, so a refused call leaves no
    // half-written Display behind.
    if (!name || !type || !mode) {
        report("RiDisplayV", "needs a name, a type and a mode; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::Display);
    e.string(name);
    e.string(type);
    e.string(mode);
    // The scope names the request and leaves its second part empty, as RiHiderV does. RiOptionV
    // fills that part with the option's name.
    stream->parameters("RiDisplayV", ClassCounts{}, n, tokens, values, ParameterScope{"Display", ""});
    stream->endRequest("RiDisplayV");
}

RtVoid RiDisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiDisplayChannelV", Request::DisplayChannel, channel, n, tokens, values);
}
RtVoid RiHiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiHiderV", Request::Hider, type, n, tokens, values, ParameterScope{"Hider", ""});
}

RtVoid RiColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) {
    RibStream* stream = RibStream::current("RiColorSamples");
    if (!stream) return;
    // A color of more samples than a matrix has floats is surely a mistake.
    if (n < 1 || n > 64 || !nRGB || !RGBn) {
        report("RiColorSamples", "needs 1 to 64 samples and both conversion matrices; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::ColorSamples);
    // Each matrix holds three floats per sample, so n of 4 writes 12 values from each. The limit
    // above also keeps this length to 192 at most.
    e.reals(nRGB, static_cast<std::size_t>(n) * 3);
    e.reals(RGBn, static_cast<std::size_t>(n) * 3);
    stream->endRequest("RiColorSamples");
    // Set only once the call has been accepted, so a refused one leaves the earlier sample count
    // in force. This is the sizing state that RiPatchMeshV and RiCurvesV take their steps from.
    stream->sizing().colorSamples = n;
}

RtVoid RiCameraV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiCameraV", Request::Camera, name, n, tokens, values);
}

RtVoid RiRelativeDetail(RtFloat relativedetail) {
    writeReals("RiRelativeDetail", Request::RelativeDetail, {relativedetail});
}

RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiOptionV");
    if (!stream) return;
    // This test has to come before strcmp, which must not be given a null pointer.
    if (!name) {
        report("RiOptionV", "no name given; ignored");
        return;
    }
    // The library's own options choose how the stream is written and are not part of it.
    if (std::strcmp(name, "rib") == 0) {
        // The list goes to the stream itself and the function returns before the Option request
        // below is begun. The match is exact and case-sensitive, so a name such as "Rib" is
        // written like any other option.
        stream->ribOption("RiOptionV", n, tokens, values);
        return;
    }
    stream->request(Request::Option).string(name);
    // The option's name goes into the scope as well as the request, so its parameters are handled
    // under that name and not just under "Option".
    stream->parameters("RiOptionV", ClassCounts{}, n, tokens, values, ParameterScope{"Option", name});
    stream->endRequest("RiOptionV");
}
}
