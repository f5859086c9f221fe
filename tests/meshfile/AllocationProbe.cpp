/*
 * Replaces the global operator new and delete so that a test can count allocations, track live and
 * peak bytes, and make one chosen allocation fail. The new operators go through Allocate, which
 * puts a 64-byte header in front of the block, and the delete operators go through Free, which
 * steps back to that header. Both update the same atomic counters, which probe::Start resets and
 * the probe getters read.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::int64_t> g_allocations{0};
std::atomic<std::int64_t> g_failAt{0};
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

// Blocks made while counting carry this mark in front of them, so that a
// block made before Start and freed afterwards is not subtracted.
constexpr std::size_t kHeader = 64; // keeps any alignment up to 64
// Tells counted blocks from others in Free; a block made while not counting holds 0 here instead.
constexpr std::uint64_t kCountedMark = 0x6765'6c76'6f72'6131;

struct Header {
    std::uint64_t mark;
    std::int64_t bytes;
};

void* Allocate(std::size_t size, std::size_t alignment) {
    const bool counting = g_counting.load();
    if (counting) {
        const std::int64_t index = ++g_allocations;
        // The index starts at 1, so a g_failAt of 0 matches nothing. The counter has already moved
        // on when this throws, so a retry succeeds, and the failed attempt still counts in
        // Allocations.
        if (index == g_failAt.load()) {
            throw std::bad_alloc();
        }
    }
    void* block = nullptr;
    if (posix_memalign(&block, alignment < kHeader ? kHeader : alignment, size + kHeader) != 0) {
        throw std::bad_alloc();
    }
    auto* header = static_cast<Header*>(block);
    // posix_memalign does not clear memory, so a reused block could still hold an old mark and be
    // subtracted wrongly in Free.
    header->mark = 0;
    if (counting) {
        // What glibc takes: the requested size plus an 8-byte header, in
        // 16-byte steps, at least 32 bytes.
        const std::size_t chunk = (size + 8 + 15) / 16 * 16;
        // A request of 24 bytes gives 47 / 16 * 16 = 32, one of 25 gives 48, and one of 1 gives
        // 16, which is raised to 32.
        header->bytes = static_cast<std::int64_t>(chunk < 32 ? 32 : chunk);
        header->mark = kCountedMark;
        const std::int64_t live = g_live += header->bytes;
        std::int64_t peak = g_peak.load();
        // A failed exchange reloads peak, so the loop ends once the stored peak is at least live.
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
    return static_cast<char*>(block) + kHeader;
}

// Takes only pointers that Allocate returned, since it reads the header 64 bytes before them.
// Counting need not be on: a marked block freed after Stop still lowers g_live.
void Free(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(pointer) - kHeader);
    if (header->mark == kCountedMark) {
        header->mark = 0;
        g_live -= header->bytes;
    }
    std::free(header);
}

} // namespace

namespace probe {

void Start(std::int64_t failAt) {
    g_allocations = 0;
    g_failAt = failAt;
    g_live = 0;
    g_peak = 0;
    // Switched on last, so counting begins with the counters and the failure index already set.
    g_counting = true;
}

// Leaves the counters alone, so they can be read afterwards.
void Stop() {
    g_counting = false;
    g_failAt = 0;
}

std::int64_t Allocations() {
    return g_allocations.load();
}
std::int64_t LiveBytes() {
    return g_live.load();
}
std::int64_t PeakBytes() {
    return g_peak.load();
}

} // namespace probe

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// Turns the bad_alloc into null, so a chosen failure reaches nothrow callers as well.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer) noexcept {
    Free(pointer);
}
// The size is not needed, because the header recorded the bytes that were counted.
void operator delete(void* pointer, std::size_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Free(pointer);
}
