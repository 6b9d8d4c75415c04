/*
 * Picks the screen window's edges, taking stated ones unchanged before deriving any from an aspect
 * ratio.
 */
#include "SceneCamera.h"

namespace hairview {

void SceneCamera::window(float& left, float& right, float& bottom, float& top) const {
    if (screenWindow[0]) {
        left = *screenWindow[0], right = *screenWindow[1], bottom = *screenWindow[2], top = *screenWindow[3];
        return;
    }
    // Multiplying by the float pixelAspectRatio first avoids integer division: 640 by 480 gives
    // 1.333, not 1.
    const float aspect = frameAspectRatio ? *frameAspectRatio : xResolution * pixelAspectRatio / yResolution;
    if (aspect >= 1) {
        left = -aspect, right = aspect, bottom = -1, top = 1;
    } else {
        // An aspect of 0.75 gives bottom -1.333 and top 1.333.
        left = -1, right = 1, bottom = -1 / aspect, top = 1 / aspect;
    }
}

}  // namespace hairview
