// A RenderMan transformation: points are row vectors multiplied on the left, p' = p M,
// and a transformation given in a file applies before those already in force, so
// concatenating T makes the current matrix T M.
#pragma once

namespace hairview {

struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix fromValues(const float* sixteen);
    static Matrix translation(float x, float y, float z);
    static Matrix scaling(float x, float y, float z);
    // A turn of `degrees` about the axis (x, y, z), counter-clockwise looking down the
    // axis toward the origin in a right-handed frame, as the RenderMan Interface rotates.
    static Matrix rotation(float degrees, float x, float y, float z);

    // This transformation applied first, then `after`.
    Matrix then(const Matrix& after) const;
    // Transforms a point (x, y, z, w); false when the result is at infinity.
    bool transformPoint(const float in[3], float w, float out[3]) const;
    // How much lengths grow on average: the cube root of the linear part's volume change.
    float lengthScale() const;
};

}  // namespace hairview
