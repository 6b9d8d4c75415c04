// The seven standard pixel filters. A RIB writer never evaluates them (it writes their
// names); they are real kernels so that a caller who does evaluate one gets a weight.
#include <cmath>

#include "ri.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }
}  // namespace

extern "C" {

RtFloat RiGaussianFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    const double xs = 2.0 * x / xwidth, ys = 2.0 * y / ywidth;
    return static_cast<RtFloat>(std::exp(-2.0 * (xs * xs + ys * ys)));
}

RtFloat RiBoxFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    return (std::fabs(x) <= xwidth / 2 && std::fabs(y) <= ywidth / 2) ? 1.0f : 0.0f;
}

RtFloat RiTriangleFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    const double hx = xwidth / 2.0, hy = ywidth / 2.0;
    const double wx = hx - std::fabs(x), wy = hy - std::fabs(y);
    if (wx <= 0 || wy <= 0) return 0.0f;
    return static_cast<RtFloat>((wx / hx) * (wy / hy));
}

RtFloat RiCatmullRomFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    const auto kernel = [](double t) {
        t = std::fabs(t);
        if (t < 1) return 1.5 * t * t * t - 2.5 * t * t + 1;
        if (t < 2) return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
        return 0.0;
    };
    if (std::fabs(x) > xwidth / 2 || std::fabs(y) > ywidth / 2) return 0.0f;
    return static_cast<RtFloat>(kernel(x) * kernel(y));
}

RtFloat RiSincFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    if (std::fabs(x) > xwidth / 2 || std::fabs(y) > ywidth / 2) return 0.0f;
    return static_cast<RtFloat>(sinc(x) * sinc(y));
}

RtFloat RiBesselFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    const double xs = 2.0 * x / xwidth, ys = 2.0 * y / ywidth;
    const double r2 = xs * xs + ys * ys;
    if (r2 > 1.0) return 0.0f;
    const double r = std::sqrt(x * x + y * y);
    if (r < 1e-6) return 1.0f;
    // The standard library's J1 holds its accuracy at any argument; a power series loses
    // every digit to cancellation once a wide filter takes it past a few periods.
    return static_cast<RtFloat>(2.0 * std::cyl_bessel_j(1.0, kPi * r) / (kPi * r));
}

RtFloat RiDiskFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    const double xs = 2.0 * x / xwidth, ys = 2.0 * y / ywidth;
    return (xs * xs + ys * ys <= 1.0) ? 1.0f : 0.0f;
}
}
