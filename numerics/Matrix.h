#pragma once

#include "Vector.h"

#include <memory>

// A matrix stored as rows of CVector. The system only builds 4x4 matrices:
// rotations from three angles, applied to points with TransformPoint.
class CMatrix {
public:
    CMatrix() = default;
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;
    ~CMatrix() = default;

    // Releases any rows, then creates `rows` rows of `cols` elements (values undefined).
    void SetSize(int rows, int cols);
    // Fills a matrix of at least 4x4 with Ry(beta) * Rz(gamma) * Rx(alpha):
    // a point turns about x by alpha, then about z by gamma, then about y by beta.
    // Angles in radians; sines and cosines are rounded to float before use.
    void SetRotation(double alpha, double beta, double gamma);

    int RowCount() const { return m_rowCount; }
    int ColumnCount() const { return m_columnCount; }
    CVector& operator[](int r) { return m_rows[r]; }
    const CVector& operator[](int r) const { return m_rows[r]; }

private:
    std::unique_ptr<CVector[]> m_rows; // null when empty
    int m_rowCount = 0;
    int m_columnCount = 0;
};

// The affine transform of (x, y, z, 1): element r = x*m(r,0) + (y*m(r,1) + z*m(r,2)) + m(r,3),
// evaluated in double in that grouping, rounded to float. Row 3 is not read.
CVector TransformPoint(const CMatrix& matrix, const CVector& point);
