#pragma once

#include <cstddef>

// A range of address space reserved once and made usable piece by piece:
// whatever is placed in it never moves, and one base address with 32-bit
// offsets reaches all of it. Reserving takes no memory; committing a piece
// takes it as the piece is first touched.
class ReservedRegion {
public:
    ReservedRegion() = default;
    // Throws std::bad_alloc when the address space cannot be had.
    explicit ReservedRegion(std::size_t bytes);
    ReservedRegion(ReservedRegion&& other) noexcept;
    ReservedRegion& operator=(ReservedRegion&& other) noexcept;
    ReservedRegion(const ReservedRegion&) = delete;
    ReservedRegion& operator=(const ReservedRegion&) = delete;
    ~ReservedRegion();

    std::byte* Base() const { return m_base; }
    std::size_t Size() const { return m_bytes; }
    // Makes [offset, offset + bytes) readable and writable, zero-filled; both
    // multiples of the page size. Throws std::bad_alloc (and changes nothing)
    // when the memory cannot be had.
    void Commit(std::size_t offset, std::size_t bytes);

private:
    std::byte* m_base = nullptr;
    std::size_t m_bytes = 0;
};
