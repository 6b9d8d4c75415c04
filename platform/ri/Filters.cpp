// The seven standard pixel filters. A RIB writer never evaluates them (it writes their
// names); they are real kernels so that a caller who does evaluate one gets a weight.
#include <cmath>

#include "ri.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

// First-order Bessel function of the first kind, by its power series; the disk filter's
// argument stays small enough for the series to converge quickly.
double besselJ1(double x) {
    double term = x / 2.0;
    double sum = term;
    const double q = -x * x / 4.0;
    for (int k = 1; k < 40; ++k) {
        term *= q / (static_cast<double>(k) * (k + 1));
        sum += term;
        if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
    }
    return sum;
}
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
    return static_cast<RtFloat>(2.0 * besselJ1(kPi * r) / (kPi * r));
}

RtFloat RiDiskFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
    const double xs = 2.0 * x / xwidth, ys = 2.0 * y / ywidth;
    return (xs * xs + ys * ys <= 1.0) ? 1.0f : 0.0f;
}
}
