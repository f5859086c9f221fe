#pragma once

#include <cstdint>

// A dynamically sized vector of single-precision floats.
//
// Every element is stored as float; every arithmetic operation evaluates in
// double and rounds once when it stores an element. The result-length rules
// differ by operator and are part of the contract:
//   v * s, s * v, v / s, a - b  -> length of the left operand
//   a + b, a * b (element-wise)  -> length of the right operand; elements of the
//                                  right operand beyond the left length are
//                                  taken over unchanged
// Operands of unequal length never read out of range: in a - b a missing
// right element counts as 0; in a + b and a * b extra left elements are dropped.
// Copy construction always yields three elements (elements 0..2 of the source).
//
// Storage: up to four elements live inline, so positions, velocities, forces
// and a spring's end factors never touch the heap; longer vectors allocate.
// A vector owns its storage exclusively; state that lives in someone else's
// arrays (a node's, a spring's) is shown by a CVectorView.
class CVector {
public:
    static constexpr int kInlineCapacity = 4;

    CVector() = default;
    CVector(const CVector& other); // three elements: other[0..2], missing ones 0
    CVector& operator=(const CVector& other);
    ~CVector();

    // Length n, element values undefined until written; n <= 0 empties the vector.
    void SetSize(int n);
    // Writes value into every element; returns the count.
    int Fill(float value);
    // Writes elements 0, 1, 2 (only those that exist on a shorter vector).
    void Set(float x, float y, float z);
    // Square root of the sum of squares, in double, unrounded; 0 when empty.
    double Norm() const;

    int Count() const { return m_count; }
    float* Data() { return m_elements; }
    const float* Data() const { return m_elements; }
    float& operator[](int i) { return m_elements[i]; }
    const float& operator[](int i) const { return m_elements[i]; }

    CVector operator*(float scalar) const;
    CVector operator/(float scalar) const;
    CVector operator*(const CVector& right) const; // element-wise
    CVector operator+(const CVector& right) const;
    CVector operator-(const CVector& right) const;

    // True while the elements live in the inline buffer (observability for tests).
    bool IsInline() const { return m_elements == m_inline; }

private:
    // A result of `count` elements built in place: operators return it as a
    // prvalue, so it never passes through the three-element copy constructor.
    template <class ElementAt> CVector(int count, ElementAt elementAt);

    void Allocate(int n); // storage for n elements (none for n <= 0), old storage released
    void Release();

    float* m_elements = nullptr; // m_inline, heap storage, or null when empty
    std::int32_t m_count = 0;
    float m_inline[kInlineCapacity] = {};
};

CVector operator*(float scalar, const CVector& v);
