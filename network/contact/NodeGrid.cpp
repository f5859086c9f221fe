/*
 * Sorts boxes into a uniform grid whose cells are folded into a power-of-two table, kept as one
 * flat entry array with a start per bucket. Queries find their cells with the same Cell and
 * Bucket, so they reach what Build filled in. Different cells can share a bucket, which is why a
 * query tests the boxes themselves again.
 */
#include "NodeGrid.h"

#include <algorithm>
#include <cmath>

namespace contact {

std::int64_t NodeGrid::Cell(float coordinate, std::size_t axis) const {
    // Clamped so that a far or non-finite coordinate still names a cell.
    const double cell =
        std::floor((double(coordinate) - double(m_bounds.low[axis])) / double(m_cellSize));
    // A NaN fails the comparison and lands in cell 0; the cap keeps the cast within 64 bits.
    return cell > 0.0 ? static_cast<std::int64_t>(std::min(cell, 1e12)) : 0;
}

std::size_t NodeGrid::Bucket(std::int64_t i, std::int64_t j, std::int64_t k) const {
    const auto h = static_cast<std::uint64_t>(i) * 73856093u ^
                   static_cast<std::uint64_t>(j) * 19349663u ^
                   static_cast<std::uint64_t>(k) * 83492791u;
    return static_cast<std::size_t>(h) & m_mask;
}

template <class Add> bool NodeGrid::ForCells(const Box& box, Add add) const {
    std::array<std::int64_t, 3> low{};
    std::array<std::int64_t, 3> high{};
    // Counted in double, as the product of three capped spans would overflow an integer.
    double cells = 1.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        low[axis] = Cell(box.low[axis], axis);
        high[axis] = Cell(box.high[axis], axis);
        cells *= double(high[axis] - low[axis] + 1);
    }
    if (cells > double(kMaxCells)) {
        return false;
    }
    for (std::int64_t i = low[0]; i <= high[0]; ++i) {
        for (std::int64_t j = low[1]; j <= high[1]; ++j) {
            for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                add(Bucket(i, j, k));
            }
        }
    }
    return true;
}

void NodeGrid::Build(std::span<const std::int32_t> nodes, std::span<const Box> boxes,
                     float cellSize) {
    m_nodes.assign(nodes.begin(), nodes.end());
    m_boxes.assign(boxes.begin(), boxes.end());
    m_large.clear();
    m_cellSize = cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 1.0f;
    m_bounds = Box{};
    // The bucket tables may keep an earlier build's contents here: Query returns on an empty grid
    // before reading them.
    if (m_nodes.empty()) {
        return;
    }
    m_bounds = m_boxes.front();
    for (const Box& box : m_boxes) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            m_bounds.low[axis] = std::min(m_bounds.low[axis], box.low[axis]);
            m_bounds.high[axis] = std::max(m_bounds.high[axis], box.high[axis]);
        }
    }
    std::size_t buckets = 1;
    while (buckets < 2 * m_nodes.size()) {
        buckets *= 2;
    }
    m_mask = buckets - 1;
    m_counts.assign(buckets + 1, 0);
    // Count, then place: each bucket lists its nodes in the order given.
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        if (!ForCells(m_boxes[n], [&](std::size_t bucket) { ++m_counts[bucket + 1]; })) {
            m_large.push_back(static_cast<std::int32_t>(n));
        }
    }
    // Counts sit one slot up, so the running sum turns each slot into its bucket's first entry:
    // bucket counts 2, 0, 3 become starts 0, 2, 2, 5.
    for (std::size_t b = 0; b < buckets; ++b) {
        m_counts[b + 1] += m_counts[b];
    }
    // Copied before placing, because the loop below advances m_counts as it fills each bucket.
    m_starts = m_counts;
    m_entries.resize(m_counts[buckets]);
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        ForCells(m_boxes[n], [&](std::size_t bucket) {
            m_entries[m_counts[bucket]++] = static_cast<std::int32_t>(n);
        });
    }
}

} // namespace contact
