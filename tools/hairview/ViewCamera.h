// Where a view looks from, framed on the strands' bounds: three orthographic views along
// the axes (front from +z, side from +x, top from +y, y up as in Maya) and a perspective
// view from above the front and to the side.
#pragma once

#include <optional>

#include "SceneCamera.h"
#include "StrandSet.h"

namespace hairview {

enum class View { Front, Side, Top, Perspective };

// The world axis that points up in the groom: y as in Maya, or z as many other tools
// store it. The views are named as they are for a y-up groom turned upright.
enum class Up { Y, Z };

const char* viewName(View view);

class ViewCamera {
  public:
    // A view of `bounds` filling a width x height picture with a margin around it. The
    // framing is worked out in double precision about the centre of the bounds, so that
    // a groom anywhere a float reaches is framed.
    ViewCamera(View view, const Bounds& bounds, int width, int height, Up up = Up::Y);
    // The view through a scene's own camera onto a width x height picture, its screen
    // window filling it; none when the camera's transformation flattens space.
    static std::optional<ViewCamera> throughScene(const SceneCamera& camera, int width, int height);

    // Pixel position (x right, y down), depth along the view (larger is farther, in
    // units of the groom's size, or of the world through a scene's camera) and pixels per world unit at the point. False for a
    // point behind the camera.
    bool project(const float p[3], float& x, float& y, float& depth, float& pixelsPerUnit) const {
        const double d[3] = {double(p[0]) - center_[0], double(p[1]) - center_[1], double(p[2]) - center_[2]};
        const double across = d[0] * right_[0] + d[1] * right_[1] + d[2] * right_[2];
        const double upward = d[0] * up_[0] + d[1] * up_[1] + d[2] * up_[2];
        const double along = d[0] * forward_[0] + d[1] * forward_[1] + d[2] * forward_[2] + eyeDistance_;
        double scale = scale_;
        if (perspective_) {
            if (!(along > 0)) return false;
            scale = scale_ / along;
        }
        x = static_cast<float>(centerX_ + across * scale);
        y = static_cast<float>(centerY_ - upward * scale);
        depth = static_cast<float>(along / depthUnit_);
        pixelsPerUnit = static_cast<float>(scale);
        return true;
    }

    // The direction toward the light in world space: from above, left and in front of
    // the view, so that it moves with the view.
    void towardLight(float out[3]) const {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(0.55 * up_[c] - 0.45 * right_[c] - 0.7 * forward_[c]);
    }

  private:
    ViewCamera() = default;

    bool perspective_ = false;
    double center_[3] = {0, 0, 0};  // the centre of the bounds, or a scene camera's eye
    double eyeDistance_ = 0;        // from the eye to the centre, along the view
    double depthUnit_ = 1;          // the groom's size
    double right_[3], up_[3], forward_[3];
    double scale_ = 1;  // pixels per unit, or the focal length in pixels for perspective
    double centerX_ = 0, centerY_ = 0;
};

}  // namespace hairview
