// Transformations and named coordinate systems.
#include <cstring>

#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {
// Expects sixteen floats in a row, the four rows of the matrix one after another. Element [1][0]
// is thus the fifth number written.
void writeMatrix(const char* call, Request request, const RtFloat* matrix) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    if (!matrix) {
        report(call, "no matrix given; ignored");
        return;
    }
    stream->request(request).reals(matrix, 16);
    stream->endRequest(call);
}
}  // namespace

extern "C" {

RtVoid RiIdentity(void) { writeBare("RiIdentity", Request::Identity); }
RtVoid RiTransform(RtMatrix transform) {
    // The null test has to come before the indexing, since a null matrix has no first element to
    // take the address of. Null is passed on so that writeMatrix makes the report.
    writeMatrix("RiTransform", Request::Transform, transform ? &transform[0][0] : nullptr);
}
RtVoid RiConcatTransform(RtMatrix transform) {
    writeMatrix("RiConcatTransform", Request::ConcatTransform, transform ? &transform[0][0] : nullptr);
}
RtVoid RiPerspective(RtFloat fov) { writeReals("RiPerspective", Request::Perspective, {fov}); }
RtVoid RiTranslate(RtFloat dx, RtFloat dy, RtFloat dz) { writeReals("RiTranslate", Request::Translate, {dx, dy, dz}); }
RtVoid RiRotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
    writeReals("RiRotate", Request::Rotate, {angle, dx, dy, dz});
}
RtVoid RiScale(RtFloat sx, RtFloat sy, RtFloat sz) { writeReals("RiScale", Request::Scale, {sx, sy, sz}); }
// Seven numbers in a fixed order: the angle, the first direction, then the second. Swapping the
// directions would give a different skew.
RtVoid RiSkew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2) {
    writeReals("RiSkew", Request::Skew, {angle, dx1, dy1, dz1, dx2, dy2, dz2});
}
RtVoid RiCoordinateSystem(RtToken space) { writeName("RiCoordinateSystem", Request::CoordinateSystem, space); }
RtVoid RiScopedCoordinateSystem(RtToken space) {
    writeName("RiScopedCoordinateSystem", Request::ScopedCoordinateSystem, space);
}
RtVoid RiCoordSysTransform(RtToken space) { writeName("RiCoordSysTransform", Request::CoordSysTransform, space); }

RtPoint* RiTransformPoints(RtToken fromspace, RtToken tospace, RtInt npoints, RtPoint points[]) {
    if (!RibStream::current("RiTransformPoints")) return nullptr;
    // Runs before the spaces are compared, because strcmp must not be given null. A count of zero
    // may come with a null array; between equal spaces that same null is then returned.
    if (!fromspace || !tospace || npoints < 0 || (npoints > 0 && !points)) {
        report("RiTransformPoints", "needs two spaces and the points; nothing transformed");
        return nullptr;
    }
    // Points stay as they are within one space. Between two spaces the answer needs
    // the transformations a renderer keeps; a stream that only writes them keeps none.
    if (std::strcmp(fromspace, tospace) == 0) return points;
    // Neither name can be null by now, so both can be printed. The points are left untouched, and
    // null tells the caller that no transformed points exist.
    report("RiTransformPoints", "a RIB stream keeps no transformations to take points from \"%s\" to \"%s\"", fromspace,
           tospace);
    return nullptr;
}
}
