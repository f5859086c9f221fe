/*
 * Reserves a range of addresses with mmap, opens pieces of it with mprotect and gives the whole
 * range back with munmap. One object owns a range at a time: a move empties the source, whose
 * destructor then does nothing.
 */
#include "ReservedRegion.h"

#include <new>
#include <sys/mman.h>
#include <utility>

ReservedRegion::ReservedRegion(std::size_t bytes) {
    // PROT_NONE makes any access to a piece fault until Commit has opened it.
    void* base =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
        throw std::bad_alloc();
    }
    m_base = static_cast<std::byte*>(base);
    m_bytes = bytes;
}

ReservedRegion::ReservedRegion(ReservedRegion&& other) noexcept
    : m_base(std::exchange(other.m_base, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {}

ReservedRegion& ReservedRegion::operator=(ReservedRegion&& other) noexcept {
    if (this != &other) {
        // The target's own range must go first, or its address would be lost.
        if (m_base != nullptr) {
            munmap(m_base, m_bytes);
        }
        m_base = std::exchange(other.m_base, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

ReservedRegion::~ReservedRegion() {
    if (m_base != nullptr) {
        munmap(m_base, m_bytes);
    }
}

void ReservedRegion::Commit(std::size_t offset, std::size_t bytes) {
    if (mprotect(m_base + offset, bytes, PROT_READ | PROT_WRITE) != 0) {
        throw std::bad_alloc();
    }
}
