#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace contact {

// An axis-aligned box, model units.
struct Box {
    std::array<float, 3> low{};
    std::array<float, 3> high{};

    bool Overlaps(const Box& other) const {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            if (high[axis] < other.low[axis] || other.high[axis] < low[axis]) {
                return false;
            }
        }
        return true;
    }
};

// The broad phase: nodes hashed by the boxes they sweep in a pass into cubic
// cells. A node goes into every cell its box overlaps (one with a box of more
// than kMaxCells cells is kept apart and met by every query). Built by a
// counting sort in node order, so a cell lists its nodes in the order given
// whatever the thread count; queried concurrently, read only.
class NodeGrid {
public:
    static constexpr std::int64_t kMaxCells = 64;

    // `nodes` with the box of each (boxes[i] is nodes[i]'s), cells of `cellSize`.
    void Build(std::span<const std::int32_t> nodes, std::span<const Box> boxes, float cellSize);
    bool Empty() const { return m_nodes.empty(); }
    // The union of the nodes' boxes.
    const Box& Bounds() const { return m_bounds; }

    // Calls visit(node) for each node whose box overlaps `box`; a node may
    // come more than once (once per shared cell).
    template <class Visit> void Query(const Box& box, Visit visit) const {
        if (m_nodes.empty() || !box.Overlaps(m_bounds)) {
            return;
        }
        for (const std::int32_t local : m_large) { // met by every query
            if (m_boxes[static_cast<std::size_t>(local)].Overlaps(box)) {
                visit(m_nodes[static_cast<std::size_t>(local)]);
            }
        }
        std::array<std::int64_t, 3> low{};
        std::array<std::int64_t, 3> high{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            low[axis] = Cell(std::max(box.low[axis], m_bounds.low[axis]), axis);
            high[axis] = Cell(std::min(box.high[axis], m_bounds.high[axis]), axis);
        }
        const double cells = double(high[0] - low[0] + 1) * double(high[1] - low[1] + 1) *
                             double(high[2] - low[2] + 1);
        if (cells > double(m_nodes.size())) {
            // A box over more cells than there are nodes: looking at each node is cheaper.
            for (std::size_t local = 0; local < m_nodes.size(); ++local) {
                if (m_boxes[local].Overlaps(box)) {
                    visit(m_nodes[local]);
                }
            }
            return;
        }
        for (std::int64_t i = low[0]; i <= high[0]; ++i) {
            for (std::int64_t j = low[1]; j <= high[1]; ++j) {
                for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                    const std::size_t bucket = Bucket(i, j, k);
                    for (std::uint32_t e = m_starts[bucket]; e < m_starts[bucket + 1]; ++e) {
                        const std::int32_t local = m_entries[e];
                        if (m_boxes[static_cast<std::size_t>(local)].Overlaps(box)) {
                            visit(m_nodes[static_cast<std::size_t>(local)]);
                        }
                    }
                }
            }
        }
    }

private:
    std::int64_t Cell(float coordinate, std::size_t axis) const;
    std::size_t Bucket(std::int64_t i, std::int64_t j, std::int64_t k) const;
    // Calls add(bucket) for each cell of `box`; false (nothing called) for a
    // box of more than kMaxCells cells.
    template <class Add> bool ForCells(const Box& box, Add add) const;

    std::vector<std::int32_t> m_nodes;   // as given
    std::vector<Box> m_boxes;            // m_nodes[i]'s box
    std::vector<std::int32_t> m_large;   // indices into m_nodes of boxes over many cells
    std::vector<std::uint32_t> m_starts; // per bucket, into m_entries; one more at the end
    std::vector<std::int32_t> m_entries; // indices into m_nodes, bucket by bucket
    std::vector<std::uint32_t> m_counts; // scratch of Build
    Box m_bounds;
    float m_cellSize = 1.0f;
    std::size_t m_mask = 0; // buckets - 1, buckets a power of two
};

} // namespace contact
