// The camera a RIB frame renders through, as its requests before WorldBegin set it:
// the picture's size in pixels, the screen window, the projection and the
// transformation from world to camera space (camera space is left-handed, +z forward,
// +x right, +y up).
#pragma once

#include <optional>

#include "Matrix.h"

namespace hairview {

struct SceneCamera {
    // What the frame's requests said; an unset one takes the renderers' default.
    int xResolution = 640;  // Format, 640x480 when no Format is given
    int yResolution = 480;
    float pixelAspectRatio = 1;
    std::optional<float> frameAspectRatio;
    std::optional<float> screenWindow[4];  // left, right, bottom, top, all or none
    bool perspective = false;              // orthographic when not
    float fieldOfView = 90;                // degrees, across the smaller side of the screen window
    Matrix worldToCamera;                  // the transformation in force at WorldBegin

    // The screen window in force: as given, else the one the frame aspect ratio gives
    // (the aspect ratio as given, else the Format's), spanning -1 to 1 across its
    // smaller side.
    void window(float& left, float& right, float& bottom, float& top) const;
};

}  // namespace hairview
