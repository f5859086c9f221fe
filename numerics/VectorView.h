#pragma once

#include "Vector.h"

// Three floats that someone else owns (a node's or a spring's state in its
// mesh's flat arrays), read and written like a CVector of three elements:
// indexing, Set, Fill, Norm, the arithmetic (which yields a CVector, exactly
// as the same three elements in a CVector would) and assignment from a
// vector. The view holds only the address, so it is as small as a pointer.
//
// The length is three for good: giving it another one (SetSize, assigning a
// vector of another length) throws std::length_error and leaves the elements
// unchanged, since what the view shows is state the time step reads. A view
// is bound to its elements when made and is never copied; reading it into a
// CVector (a conversion) takes a copy of the three elements.
class CVectorView {
public:
    static constexpr int kCount = 3;

    explicit CVectorView(float* elements) noexcept : m_elements(elements) {}
    CVectorView(const CVectorView&) = delete;
    // Copies the other view's elements.
    CVectorView& operator=(const CVectorView& other) noexcept;
    // Copies `other`'s three elements; another length throws std::length_error.
    CVectorView& operator=(const CVector& other);
    ~CVectorView() = default;

    operator CVector() const;

    // Three: zeros, in place; another length throws std::length_error.
    void SetSize(int n);
    int Fill(float value);
    void Set(float x, float y, float z);
    double Norm() const;

    int Count() const { return kCount; }
    float* Data() { return m_elements; }
    const float* Data() const { return m_elements; }
    float& operator[](int i) { return m_elements[i]; }
    const float& operator[](int i) const { return m_elements[i]; }

    CVector operator*(float scalar) const;
    CVector operator/(float scalar) const;
    CVector operator*(const CVector& right) const; // element-wise
    CVector operator+(const CVector& right) const;
    CVector operator-(const CVector& right) const;

private:
    float* m_elements;
};
