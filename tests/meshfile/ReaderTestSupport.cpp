/*
 * Gives the reader tests a spring count for a pair of nodes and a small bitmap built in memory.
 */
#include "ReaderTestSupport.h"

#include "network/Spring.h"

int SpringsBetween(const CMesh& mesh, int a, int b) {
    const CNode& first = mesh.Nodes()[a];
    const CNode* second = &mesh.Nodes()[b];
    int count = 0;
    // Every spring is listed at both ends, so one node's list is enough; adding b's list would
    // count each spring twice.
    for (const CSpring* spring : first.m_springs) {
        if (spring->OtherEnd(&first) == second) {
            ++count;
        }
    }
    return count;
}

std::string TinyBmp() {
    // BMP fields are little-endian, so the low byte goes first on any host.
    const auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    };
    // Two rows of two BGR pixels, each row padded to four bytes.
    const std::string rows = std::string("\x00\x00\xff\x00\xff\x00", 6) + std::string(2, '\0') +
                             std::string("\xff\x00\x00\xff\xff\xff", 6) + std::string(2, '\0');
    // Pixel data starts at byte 54; with 16 bytes of padded rows the file size field becomes 70.
    const std::uint32_t offset = 14 + 40;
    return "BM" + u32(offset + static_cast<std::uint32_t>(rows.size())) + u32(0) + u32(offset) +
           u32(40) + u32(2) + u32(2) + u16(1) + u16(24) + u32(0) +
           u32(static_cast<std::uint32_t>(rows.size())) + u32(2835) + u32(2835) + u32(0) + u32(0) +
           rows;
}
