#include "shaper/StrandChain.h"

#include <algorithm>
#include <cmath>

#include "shaper/ZoHairDeformer.h"
#include "shaper/math/Quat.h"

namespace {

// The factor is computed in single precision by the caller; only its product with pi is
// formed in double precision, so that angles round the same way on every build.
float piTimes(float factor) { return static_cast<float>(static_cast<double>(factor) * 3.141592653589793); }

Matrix4f rotationAbout(const Vec3f& axis, float angle) { return rotationMatrix(quatFromAxisAngle(axis, angle)); }

// All three axes turn by one rotation, built before any of them moves.
void rotateAxes(Vec3f& x, Vec3f& y, Vec3f& z, const Matrix4f& rotation) {
    x = transformPoint(x, rotation);
    y = transformPoint(y, rotation);
    z = transformPoint(z, rotation);
}

constexpr Vec3f kUp{0.0f, 1.0f, 0.0f};

}  // namespace

int32_t generatedFrameCount(int32_t tolerance) {
    return std::clamp(tolerance, ZoHairDeformer::kLowestTolerance, ZoHairDeformer::kHighestTolerance);
}

void generateStrandChain(const StrandShaping& shaping, float length, int32_t frameCount, std::vector<Matrix4f>& frames,
                         std::vector<float>& positions) {
    Vec3f x{1.0f, 0.0f, 0.0f};
    Vec3f y = kUp;
    Vec3f z{0.0f, 0.0f, 1.0f};
    Vec3f origin{0.0f, 0.0f, 0.0f};

    rotateAxes(x, y, z, rotationAbout(y, piTimes(2.0f * shaping.polar - 1.0f)));
    z = normalise(cross(x, y));
    rotateAxes(x, y, z, rotationAbout(z, piTimes(shaping.inclination * 0.5f)));

    frames.resize(static_cast<size_t>(frameCount));
    positions.resize(static_cast<size_t>(frameCount));
    const float segments = static_cast<float>(frameCount - 1);
    const float segmentLength = length / segments;
    const float twistTurns = (shaping.twist - 0.5f) * 2.0f;
    // Same axis and angle at every frame, so one rotation serves the whole chain.
    const Matrix4f twistStep = rotationAbout(kUp, piTimes(twistTurns / segments));

    for (int32_t i = 0; i < frameCount; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float width = (1.0f - t) * shaping.baseWidth + t * shaping.tipWidth;
        const Vec3f wx = width * x;
        const Vec3f wz = width * z;
        frames[i] = Matrix4f{{{wx.x, wx.y, wx.z, 0.0f},
                              {y.x, y.y, y.z, 0.0f},
                              {wz.x, wz.y, wz.z, 0.0f},
                              {origin.x, origin.y, origin.z, 1.0f}}};
        positions[i] = t;

        const float curl = (1.0f - t) * shaping.baseCurl + t * shaping.tipCurl;
        rotateAxes(x, y, z, rotationAbout(z, piTimes((2.0f * curl - 1.0f) / segments)));
        // About the fixed up axis, not the strand's own: twist winds the whole strand.
        rotateAxes(x, y, z, twistStep);
        origin = origin + segmentLength * y;
    }
}

bool isUsableHostChain(const std::vector<Matrix4f>& frames, const std::vector<float>& positions) {
    if (frames.size() < 2 || positions.size() != frames.size()) return false;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!std::isfinite(positions[i])) return false;
        if (i > 0 && positions[i] < positions[i - 1]) return false;
    }
    return true;
}
