/*
 * Lets three floats owned elsewhere be used like a CVector. Writes go straight through the held
 * address after any length check; norm and arithmetic first convert the view to a CVector and use
 * that class's operators.
 */
#include "VectorView.h"

#include <algorithm>
#include <stdexcept>

namespace {
void RequireThree(int n) {
    if (n != CVectorView::kCount) {
        throw std::length_error("CVectorView: a view has three elements for good");
    }
}
} // namespace

// Writes the other view's values through this one's address; the view is not bound anew.
CVectorView& CVectorView::operator=(const CVectorView& other) noexcept {
    if (this != &other) {
        std::copy_n(other.m_elements, kCount, m_elements);
    }
    return *this;
}

CVectorView& CVectorView::operator=(const CVector& other) {
    // Checked before the copy, so a refused length leaves the elements untouched.
    RequireThree(other.Count());
    std::copy_n(other.Data(), kCount, m_elements);
    return *this;
}

CVectorView::operator CVector() const {
    CVector v;
    // A new CVector is empty, so it needs its length before Data() can be written.
    v.SetSize(kCount);
    std::copy_n(m_elements, kCount, v.Data());
    return v;
}

void CVectorView::SetSize(int n) {
    RequireThree(n);
    Fill(0.0f);
}

int CVectorView::Fill(float value) {
    std::fill_n(m_elements, kCount, value);
    return kCount;
}

void CVectorView::Set(float x, float y, float z) {
    m_elements[0] = x;
    m_elements[1] = y;
    m_elements[2] = z;
}

// The arithmetic is CVector's on a copy of the three elements, so a view and a
// vector holding the same elements give the same bits.
double CVectorView::Norm() const {
    return CVector(*this).Norm();
}

CVector CVectorView::operator*(float scalar) const {
    return CVector(*this) * scalar;
}

CVector CVectorView::operator/(float scalar) const {
    return CVector(*this) / scalar;
}

CVector CVectorView::operator*(const CVector& right) const {
    return CVector(*this) * right;
}

CVector CVectorView::operator+(const CVector& right) const {
    return CVector(*this) + right;
}

CVector CVectorView::operator-(const CVector& right) const {
    return CVector(*this) - right;
}
