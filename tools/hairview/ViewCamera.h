// Where a view looks from, framed on the strands' bounds: three orthographic views along
// the axes (front from +z, side from +x, top from +y, y up as in Maya) and a perspective
// view from above the front and to the side.
#pragma once

#include <optional>

#include "SceneCamera.h"
#include "StrandSet.h"

namespace hairview {

enum class View { Front, Side, Top, Perspective };

const char* viewName(View view);

class ViewCamera {
  public:
    // A view of `bounds` filling a width x height picture with a margin around it.
    ViewCamera(View view, const Bounds& bounds, int width, int height);
    // The view through a scene's own camera onto a width x height picture, its screen
    // window filling it; none when the camera's transformation flattens space.
    static std::optional<ViewCamera> throughScene(const SceneCamera& camera, int width, int height);

    // Pixel position (x right, y down), depth along the view (larger is farther) and
    // pixels per world unit at the point. False for a point behind the camera.
    bool project(const float p[3], float& x, float& y, float& depth, float& pixelsPerUnit) const {
        const float d[3] = {p[0] - eye_[0], p[1] - eye_[1], p[2] - eye_[2]};
        const float across = d[0] * right_[0] + d[1] * right_[1] + d[2] * right_[2];
        const float upward = d[0] * up_[0] + d[1] * up_[1] + d[2] * up_[2];
        depth = d[0] * forward_[0] + d[1] * forward_[1] + d[2] * forward_[2];
        float scale = scale_;
        if (perspective_) {
            if (!(depth > 0)) return false;
            scale = scale_ / depth;
        }
        x = centerX_ + across * scale;
        y = centerY_ - upward * scale;
        pixelsPerUnit = scale;
        return true;
    }

    // The direction toward the light in world space: from above, left and in front of
    // the view, so that it moves with the view.
    void towardLight(float out[3]) const {
        for (int c = 0; c < 3; ++c) out[c] = 0.55f * up_[c] - 0.45f * right_[c] - 0.7f * forward_[c];
    }

  private:
    ViewCamera() = default;

    bool perspective_ = false;
    float eye_[3] = {0, 0, 0};
    float right_[3], up_[3], forward_[3];
    float scale_ = 1;  // pixels per unit, or the focal length in pixels for perspective
    float centerX_ = 0, centerY_ = 0;
};

}  // namespace hairview
