/*
 * Gives the vector its storage and its arithmetic. Every change of length goes through Allocate,
 * which lets the old elements go and picks the inline buffer or the heap; Release returns to the
 * empty state. The arithmetic operators hand a per-element formula to the private constructor,
 * which sizes the result and rounds each double to float once.
 */
#include "Vector.h"

#include <algorithm>
#include <cmath>

template <class ElementAt> CVector::CVector(int count, ElementAt elementAt) {
    Allocate(count);
    for (int i = 0; i < m_count; ++i) {
        m_elements[i] = static_cast<float>(elementAt(i));
    }
}

CVector::CVector(const CVector& other) {
    Allocate(3);
    const int present = std::min(other.m_count, 3);
    for (int i = 0; i < 3; ++i) {
        m_elements[i] = i < present ? other.m_elements[i] : 0.0f;
    }
}

// Unlike the copy constructor this keeps the source's full length: five elements assigned stay
// five, copied they become three. Equal lengths reuse the storage.
CVector& CVector::operator=(const CVector& other) {
    if (this == &other) {
        return *this;
    }
    if (m_count != other.m_count) {
        Allocate(other.m_count);
    }
    std::copy_n(other.m_elements, m_count, m_elements);
    return *this;
}

CVector::~CVector() {
    Release();
}

void CVector::Allocate(int n) {
    Release();
    if (n <= 0) {
        return;
    }
    // The count is set after new, so a failed allocation leaves the vector empty and valid.
    m_elements = n <= kInlineCapacity ? m_inline : new float[static_cast<std::size_t>(n)];
    m_count = n;
}

void CVector::Release() {
    // m_inline is part of the object and must not reach delete[]; null may.
    if (m_elements != m_inline) {
        delete[] m_elements;
    }
    m_elements = nullptr;
    m_count = 0;
}

void CVector::SetSize(int n) {
    Allocate(n);
    // Defined values rather than leftovers from the previous contents.
    std::fill_n(m_elements, m_count, 0.0f);
}

int CVector::Fill(float value) {
    std::fill_n(m_elements, m_count, value);
    return m_count;
}

void CVector::Set(float x, float y, float z) {
    const float values[3] = {x, y, z};
    std::copy_n(values, std::min(m_count, 3), m_elements);
}

double CVector::Norm() const {
    double sum = 0.0;
    for (int i = 0; i < m_count; ++i) {
        const double e = m_elements[i];
        sum += e * e;
    }
    return std::sqrt(sum);
}

CVector CVector::operator*(float scalar) const {
    return CVector(m_count, [&](int i) { return double(m_elements[i]) * double(scalar); });
}

CVector CVector::operator/(float scalar) const {
    return CVector(m_count, [&](int i) { return double(m_elements[i]) / double(scalar); });
}

// {2} * {3, 5} gives {6, 5}: the second element has no left partner.
CVector CVector::operator*(const CVector& right) const {
    return CVector(right.m_count, [&](int i) {
        return i < m_count ? double(m_elements[i]) * double(right.m_elements[i])
                           : double(right.m_elements[i]);
    });
}

CVector CVector::operator+(const CVector& right) const {
    return CVector(right.m_count, [&](int i) {
        return i < m_count ? double(m_elements[i]) + double(right.m_elements[i])
                           : double(right.m_elements[i]);
    });
}

// {5, 7} - {2} gives {3, 7}.
CVector CVector::operator-(const CVector& right) const {
    return CVector(m_count, [&](int i) {
        return i < right.m_count ? double(m_elements[i]) - double(right.m_elements[i])
                                 : double(m_elements[i]);
    });
}

CVector operator*(float scalar, const CVector& v) {
    return v * scalar;
}
