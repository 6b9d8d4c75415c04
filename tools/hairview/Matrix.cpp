/*
 * Builds 4 x 4 transformations, chains them and applies them to points. The builders start from
 * the identity and write only the elements they need, so their results can be joined with then in
 * any number. Products, the perspective divide and the determinant are worked out in double and
 * rounded to float once at the end.
 */
#include "Matrix.h"

#include <cmath>

namespace hairview {

// The values come row by row, so a translation stands in values 12 to 14, which are m[3][0] to
// m[3][2].
Matrix Matrix::fromValues(const float* sixteen) {
    Matrix result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) result.m[i][j] = sixteen[4 * i + j];
    return result;
}

Matrix Matrix::translation(float x, float y, float z) {
    Matrix result;
    result.m[3][0] = x, result.m[3][1] = y, result.m[3][2] = z;
    return result;
}

Matrix Matrix::scaling(float x, float y, float z) {
    Matrix result;
    result.m[0][0] = x, result.m[1][1] = y, result.m[2][2] = z;
    return result;
}

Matrix Matrix::rotation(float degrees, float x, float y, float z) {
    Matrix result;
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // An axis of no length gives the identity. The negated test also catches a NaN length, which
    // would otherwise spread through the matrix.
    if (!(length > 0)) return result;
    const double ux = x / length, uy = y / length, uz = z / length;
    const double angle = degrees * M_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // The usual axis-angle matrix, transposed for row vectors.
    const double rows[3][3] = {
        {t * ux * ux + c, t * ux * uy + s * uz, t * ux * uz - s * uy},
        {t * ux * uy - s * uz, t * uy * uy + c, t * uy * uz + s * ux},
        {t * ux * uz + s * uy, t * uy * uz - s * ux, t * uz * uz + c},
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) result.m[i][j] = static_cast<float>(rows[i][j]);
    return result;
}

Matrix Matrix::then(const Matrix& after) const {
    Matrix result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(m[i][k]) * after.m[k][j];
            result.m[i][j] = static_cast<float>(sum);
        }
    return result;
}

bool Matrix::transformPoint(const float in[3], float w, float out[3]) const {
    double result[4];
    for (int j = 0; j < 4; ++j)
        result[j] = double(in[0]) * m[0][j] + double(in[1]) * m[1][j] + double(in[2]) * m[2][j] + double(w) * m[3][j];
    // Only a w of exactly zero is refused. A tiny w can still overflow to infinity in the float
    // result, so a caller that needs finite coordinates has to test them.
    if (result[3] == 0) return false;
    for (int j = 0; j < 3; ++j) out[j] = static_cast<float>(result[j] / result[3]);
    return true;
}

float Matrix::lengthScale() const {
    // Scaling by 2, 2, 2 gives a determinant of 8 and a length scale of 2. A mirroring matrix has
    // a negative determinant, hence the absolute value.
    const double determinant = double(m[0][0]) * (double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1]) -
                               double(m[0][1]) * (double(m[1][0]) * m[2][2] - double(m[1][2]) * m[2][0]) +
                               double(m[0][2]) * (double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0]);
    return static_cast<float>(std::cbrt(std::fabs(determinant)));
}

}  // namespace hairview
