/*
 * Builds rotation matrices from three angles and applies affine matrices to points. SetRotation
 * makes room itself when the matrix is too small, and its zero fourth column means no translation
 * when TransformPoint reads it.
 */
#include "Matrix.h"

#include <cmath>

void CMatrix::SetSize(int rows, int cols) {
    m_rows.reset();
    m_rowCount = 0;
    m_columnCount = 0;
    if (rows <= 0) {
        return;
    }
    m_rows = std::make_unique<CVector[]>(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        m_rows[r].SetSize(cols);
    }
    // The counts are set last, so a failed allocation leaves them at zero.
    m_rowCount = rows;
    m_columnCount = cols > 0 ? cols : 0;
}

void CMatrix::SetRotation(double alpha, double beta, double gamma) {
    // A larger matrix keeps its size, and its elements outside the upper left 4x4 keep their
    // values.
    if (m_rowCount < 4 || m_columnCount < 4) {
        SetSize(4, 4);
    }
    // Sines and cosines are single precision; the products are formed in double.
    const double ca = static_cast<float>(std::cos(alpha));
    const double sa = static_cast<float>(std::sin(alpha));
    const double cb = static_cast<float>(std::cos(beta));
    const double sb = static_cast<float>(std::sin(beta));
    const double cg = static_cast<float>(std::cos(gamma));
    const double sg = static_cast<float>(std::sin(gamma));

    // With gamma a quarter turn and the other angles 0, the first column is (0, 1, 0) up to
    // rounding, so the point (1, 0, 0) goes to (0, 1, 0).
    const double rows[4][4] = {
        {cb * cg, sa * sb - ca * cb * sg, sa * cb * sg + ca * sb, 0.0},
        {sg, ca * cg, -sa * cg, 0.0},
        {-sb * cg, ca * sb * sg + sa * cb, ca * cb - sa * sb * sg, 0.0},
        {0.0, 0.0, 0.0, 1.0},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_rows[r][c] = static_cast<float>(rows[r][c]);
        }
    }
}

CVector TransformPoint(const CMatrix& matrix, const CVector& point) {
    CVector result;
    result.SetSize(3);
    // Missing coordinates count as 0 and those past the third are dropped.
    const int present = point.Count() < 3 ? point.Count() : 3;
    for (int i = 0; i < present; ++i) {
        result[i] = point[i];
    }
    // A matrix too small for an affine 3-D transform leaves the point where it is.
    if (matrix.RowCount() < 3 || matrix.ColumnCount() < 4) {
        return result;
    }
    // Copies, because the loop overwrites result while later rows still need the original
    // coordinates.
    const double x = result[0];
    const double y = result[1];
    const double z = result[2];
    for (int r = 0; r < 3; ++r) {
        const CVector& m = matrix[r];
        result[r] = static_cast<float>(x * m[0] + (y * m[1] + z * m[2]) + m[3]);
    }
    return result;
}
