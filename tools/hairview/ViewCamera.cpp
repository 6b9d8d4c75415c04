#include "ViewCamera.h"

#include <algorithm>
#include <cmath>

namespace hairview {

namespace {

// The share of the picture the strands fill, leaving a margin.
constexpr float kFill = 0.9f;

void set(double out[3], double x, double y, double z) { out[0] = x, out[1] = y, out[2] = z; }

}  // namespace

const char* viewName(View view) {
    switch (view) {
        case View::Front:
            return "front";
        case View::Side:
            return "side";
        case View::Top:
            return "top";
        case View::Perspective:
            return "persp";
    }
    return "";
}

ViewCamera::ViewCamera(View view, const Bounds& bounds, int width, int height, Up up) {
    centerX_ = width * 0.5;
    centerY_ = height * 0.5;
    // The framing is worked out in the groom's upright frame, y up, whose axes are the
    // world's, or for a z-up groom (x, z, -y).
    double size[3];
    for (int c = 0; c < 3; ++c) {
        center_[c] = (double(bounds.min[c]) + bounds.max[c]) / 2;
        size[c] = double(bounds.max[c]) - bounds.min[c];
    }
    if (up == Up::Z) std::swap(size[1], size[2]);
    // A groom flat along a view, or a single point, still gets a finite frame.
    const double largest = std::max({size[0], size[1], size[2]});
    const double floor = largest > 0 ? largest * 1e-3 : 1.0;
    for (double& s : size) s = std::max(s, floor);
    depthUnit_ = std::max({size[0], size[1], size[2]});

    double across = 0, upward = 0;
    switch (view) {
        case View::Front:
            set(right_, 1, 0, 0), set(up_, 0, 1, 0), set(forward_, 0, 0, -1);
            across = size[0], upward = size[1];
            break;
        case View::Side:
            set(right_, 0, 0, -1), set(up_, 0, 1, 0), set(forward_, -1, 0, 0);
            across = size[2], upward = size[1];
            break;
        case View::Top:
            set(right_, 1, 0, 0), set(up_, 0, 0, -1), set(forward_, 0, -1, 0);
            across = size[0], upward = size[2];
            break;
        case View::Perspective: {
            // Turned 35 degrees from the front toward the side, looking 25 degrees down.
            const double yaw = 35 * M_PI / 180, pitch = 25 * M_PI / 180;
            set(forward_, -std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
            set(right_, std::cos(yaw), 0, -std::sin(yaw));
            // up = right x forward
            set(up_, right_[1] * forward_[2] - right_[2] * forward_[1],
                right_[2] * forward_[0] - right_[0] * forward_[2], right_[0] * forward_[1] - right_[1] * forward_[0]);
            perspective_ = true;
            break;
        }
    }
    if (!perspective_) {
        // The eye sits on the near side of the box, so depths run from 0 to its size.
        eyeDistance_ = depthUnit_;
        scale_ = std::min(width * kFill / across, height * kFill / upward);
    } else {
        // The camera stands where the bounding sphere is seen whole under a 30-degree
        // field of view; the box's corners, as they project from there, are then fitted
        // to the picture, which a sphere around a box would leave half empty.
        const double radius = 0.5 * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
        const double halfField = 15 * M_PI / 180;
        eyeDistance_ = radius / std::sin(halfField);
        double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
        for (int corner = 0; corner < 8; ++corner) {
            double d[3];
            for (int c = 0; c < 3; ++c) d[c] = ((corner >> c) & 1 ? 0.5 : -0.5) * size[c] + forward_[c] * eyeDistance_;
            const double depth = d[0] * forward_[0] + d[1] * forward_[1] + d[2] * forward_[2];
            const double onPicture[2] = {(d[0] * right_[0] + d[1] * right_[1] + d[2] * right_[2]) / depth,
                                         (d[0] * up_[0] + d[1] * up_[1] + d[2] * up_[2]) / depth};
            for (int k = 0; k < 2; ++k)
                low[k] = std::min(low[k], onPicture[k]), high[k] = std::max(high[k], onPicture[k]);
        }
        const double focal = std::min(width * kFill / (high[0] - low[0]), height * kFill / (high[1] - low[1]));
        scale_ = focal;
        centerX_ = width * 0.5 - (low[0] + high[0]) * 0.5 * focal;
        centerY_ = height * 0.5 + (low[1] + high[1]) * 0.5 * focal;
    }
    if (up == Up::Z)
        for (double* axis : {right_, up_, forward_}) set(axis, axis[0], -axis[2], axis[1]);
}

std::optional<ViewCamera> ViewCamera::throughScene(const SceneCamera& scene, int width, int height) {
    // Points are rows, p M: the columns of the linear part give the camera's x, y and z
    // of a world offset, and the eye is the world point the transformation takes to 0.
    const float(*m)[4] = scene.worldToCamera.m;
    const double det = double(m[0][0]) * (double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1]) -
                       double(m[0][1]) * (double(m[1][0]) * m[2][2] - double(m[1][2]) * m[2][0]) +
                       double(m[0][2]) * (double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0]);
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return std::nullopt;
    ViewCamera view;
    for (int k = 0; k < 3; ++k) set(k == 0 ? view.right_ : k == 1 ? view.up_ : view.forward_, m[0][k], m[1][k], m[2][k]);
    // eye L = -t, by Cramer's rule on the transposed system. Depths are then measured
    // from the eye itself, in world units.
    for (int i = 0; i < 3; ++i) {
        double column[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) column[r][c] = r == i ? -double(m[3][c]) : m[r][c];
        const double d = column[0][0] * (column[1][1] * column[2][2] - column[1][2] * column[2][1]) -
                         column[0][1] * (column[1][0] * column[2][2] - column[1][2] * column[2][0]) +
                         column[0][2] * (column[1][0] * column[2][1] - column[1][1] * column[2][0]);
        view.center_[i] = d / det;
    }
    float left, right, bottom, top;
    scene.window(left, right, bottom, top);
    // Screen x and y are camera x and y, divided by depth and by tan(fov / 2) in
    // perspective; the screen window spans the picture.
    const double focal = scene.perspective ? 1 / std::tan(scene.fieldOfView * M_PI / 360) : 1;
    const double pixelsPerScreenX = width / (double(right) - left);
    const double pixelsPerScreenY = height / (double(top) - bottom);
    view.perspective_ = scene.perspective;
    view.scale_ = pixelsPerScreenX * focal;
    view.centerX_ = -left * pixelsPerScreenX;
    view.centerY_ = top * pixelsPerScreenY;
    // A screen window of another shape than the picture stretches it, as the render does.
    const double stretch = pixelsPerScreenY / pixelsPerScreenX;
    for (double& c : view.up_) c *= stretch;
    return view;
}

}  // namespace hairview
