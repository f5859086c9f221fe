/*
 * The input is split into bytes that build two identical meshes and bytes that are read as up to
 * 64 operations, each applied to both meshes. A spring pointer belongs to one mesh, so a removal
 * chosen on the fast mesh is carried to the slow one by the spring's place in InIndexOrder. That
 * works only while both meshes hold matching springs in matching order, which Same confirms after
 * every operation before the next one starts. The run ends at the first difference, so a false
 * result points at the operation just applied.
 */
#pragma once

// A random mesh driven by bytes, stepped by the fast step and by the
// reference step side by side, with the same springs removed from both
// between steps (by planes, strokes, tearing or by choice). Returns false
// when the two differ in any bit or a mesh's lists disagree with themselves.
// Used by the fuzzer and, over fixed inputs, by the tests.

#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/cut/Cut.h"
#include "network/cut/Tear.h"
#include "network/storage/MeshStorage.h"
#include "tests/network/ReferenceStep.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace cutfuzz {

// A forward reader over a buffer it does not own, so the buffer must outlive it. Past the end it
// returns 0 instead of failing, so an operation or mesh whose bytes run out is still fully
// defined. A copy carries its own position.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Mostly in [-2, 2]; now and then a far value.
    float Coordinate() {
        // Byte 0 gives -2, 128 gives 0 and 254 gives 1.96875; 255 is kept out of the scale for the
        // far value. An exhausted reader therefore yields -2, not 0.
        const std::uint8_t b = Byte();
        if (b == 255) {
            return 1e20f;
        }
        return (static_cast<float>(b) - 128.0f) / 64.0f;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Takes the reader by value and draws on nothing but its bytes, so two calls over the same range
// build matching meshes. The whole comparison rests on that.
inline std::unique_ptr<CMesh> BuildMesh(Bytes in) {
    // Gives 1 to 32 nodes. Zero must stay impossible: the spring loop takes remainders by count,
    // and ListsHold reaches the storage through node 0.
    const int count = 1 + in.Byte() % 32;
    auto mesh = std::make_unique<CMesh>(count, 1, 1, 1.0f);
    for (int n = 0; n < count; ++n) {
        CNode& node = mesh->m_nodes[n];
        node.m_position.Set(in.Coordinate(), in.Coordinate(), in.Coordinate());
        const std::uint8_t flags = in.Byte();
        // Low bits 1 to 7 give masses of about 0.1 to 0.7; 0 gives a massless node.
        node.m_mass = (flags & 7) == 0 ? 0.0f : static_cast<float>(flags & 7) * 0.1f;
        node.m_fixed = (flags & 8) != 0;
        node.m_visited = (flags & 16) != 0;
        if ((flags & 32) != 0) {
            node.m_externalForce.Set(in.Coordinate(), in.Coordinate(), in.Coordinate());
        }
    }
    // The springs from a generator the bytes seed: many springs from few bytes,
    // mostly between nearby numbers, some doubled.
    const int springs = in.Byte() % 160;
    // The added 1 keeps the seed in 1 to 65536, so it is never 0, which this generator would
    // replace by 1.
    std::minstd_rand pick(1u + in.Byte() * 256u + in.Byte());
    // Stiffness runs from 0.5 to 4.25 and c from 0 to 0.75, shared by all springs of the mesh.
    const float k = 0.5f + static_cast<float>(in.Byte() % 16) * 0.25f;
    const float c = static_cast<float>(in.Byte() % 16) * 0.05f;
    for (int s = 0; s < springs; ++s) {
        const int a = static_cast<int>(pick() % static_cast<unsigned>(count));
        // One to three places ahead, wrapped below: with 5 nodes and a = 4, near is 5, 6 or 7 and
        // b becomes 0, 1 or 2. One draw in four ignores it and takes any node.
        const int near = a + 1 + static_cast<int>(pick() % 3);
        const int b = pick() % 4 == 0 ? static_cast<int>(pick() % static_cast<unsigned>(count))
                                      : near % count;
        mesh->m_nodes[a].ConnectTo(mesh->m_nodes[b], k, c, 0.0f);
    }
    return mesh;
}

// A spring is listed at both of its ends; taking it only at its m_node1 puts it in the result
// once. The order depends on node numbers and list order, not on addresses, so equal places in two
// matching meshes mean the same spring.
inline std::vector<CSpring*> InIndexOrder(CMesh& mesh) {
    std::vector<CSpring*> springs;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (CSpring* s : mesh.m_nodes[n].m_springs) {
            if (s->m_node1 == &mesh.m_nodes[n]) {
                springs.push_back(s);
            }
        }
    }
    return springs;
}

// Compares representations, not values: a NaN equals a NaN with the same bits, while 0 and -0
// differ. A float == would get both cases the other way round.
inline bool SameBits(const CVector& a, const CVector& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<std::uint32_t>(a.Data()[i]) !=
            std::bit_cast<std::uint32_t>(b.Data()[i])) {
            return false;
        }
    }
    return true;
}

// Lists that agree with themselves and with the storage's spring count.
inline bool ListsHold(CMesh& mesh) {
    std::int64_t entries = 0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.m_nodes[n];
        entries += static_cast<std::int64_t>(node.m_springs.size());
        if (node.m_springCursor > node.m_springs.size()) {
            return false;
        }
        for (const CSpring* s : node.m_springs) {
            const CNode* other = s->OtherEnd(&node);
            // The spring must appear exactly once in the list at its far end, so both a one-sided
            // removal and a doubled entry are caught.
            if (other == nullptr ||
                std::count(other->m_springs.begin(), other->m_springs.end(), s) != 1) {
                return false;
            }
        }
    }
    // Each spring accounts for two entries, one per end: 3 springs need 6.
    return entries == 2 * mesh.m_nodes[0].Storage()->SpringCount();
}

// Both meshes must have the same node count, since only that of a bounds the loop. List sizes are
// compared before the springs, so indexing the second list stays in range.
inline bool Same(CMesh& a, CMesh& b) {
    for (std::int32_t n = 0; n < a.m_nodeCount; ++n) {
        const CNode& x = a.m_nodes[n];
        const CNode& y = b.m_nodes[n];
        if (!SameBits(x.m_position, y.m_position) || !SameBits(x.m_velocity, y.m_velocity) ||
            !SameBits(x.m_savedPosition, y.m_savedPosition) ||
            !SameBits(x.m_savedVelocity, y.m_savedVelocity) ||
            !SameBits(x.m_totalForce, y.m_totalForce) ||
            !SameBits(x.m_acceleration, y.m_acceleration) ||
            std::bit_cast<std::uint32_t>(float(x.m_lastForceMagnitude)) !=
                std::bit_cast<std::uint32_t>(float(y.m_lastForceMagnitude)) ||
            x.m_visited != y.m_visited || x.m_springs.size() != y.m_springs.size()) {
            return false;
        }
        for (std::size_t s = 0; s < x.m_springs.size(); ++s) {
            const CSpring& p = *x.m_springs[s];
            const CSpring& q = *y.m_springs[s];
            // Ends are compared by node index because the pointers lead into different meshes.
            // Going through the lists in step makes the order of springs part of the comparison.
            if (p.m_node1->Index() != q.m_node1->Index() ||
                p.m_node2->Index() != q.m_node2->Index() || !SameBits(p.m_force, q.m_force)) {
                return false;
            }
        }
    }
    return ListsHold(a) && ListsHold(b);
}

// Removes the same springs, by their places in index order, from both.
inline bool RemoveFromBoth(CMesh& fast, CMesh& slow, const std::vector<CSpring*>& chosen) {
    // Both orders are taken before anything is removed; afterwards the places would have shifted.
    const std::vector<CSpring*> all = InIndexOrder(fast);
    const std::vector<CSpring*> mirror = InIndexOrder(slow);
    std::vector<CSpring*> other;
    for (CSpring* s : chosen) {
        // Every chosen spring must belong to the fast mesh: a pointer not found would give a place
        // one past the end of mirror. Repeats are carried over as repeats.
        const auto at = std::find(all.begin(), all.end(), s) - all.begin();
        other.push_back(mirror[static_cast<std::size_t>(at)]);
    }
    return fast.RemoveSprings(chosen) == slow.RemoveSprings(other);
}

inline bool RunCutSequence(const std::uint8_t* data, std::size_t size) {
    // The first byte says how much of the rest, at most half, builds the mesh.
    const std::size_t rest = size > 0 ? size - 1 : 0;
    // With 101 bytes and a first byte of 10, rest is 100 and the mesh gets min(50, 20) = 20 bytes,
    // leaving 80 for operations. A first byte of 255 would hit the limit of 50.
    const std::size_t meshSize =
        size > 0 ? std::min<std::size_t>(rest / 2, std::size_t{data[0]} * 2) : 0;
    const std::uint8_t* meshData = data + (size > 0 ? 1 : 0);
    auto fast = BuildMesh(Bytes(meshData, meshSize));
    auto slow = BuildMesh(Bytes(meshData, meshSize));
    Bytes ops(meshData + meshSize, rest - meshSize);
    static constexpr int kThreads[] = {1, 2, 8};
    // Only the fast mesh gets a thread count, so its result must not depend on how many threads
    // step it.
    fast->SetStepThreads(kThreads[ops.Byte() % 3]);
    for (int op = 0; op < 64 && !ops.Empty(); ++op) {
        switch (ops.Byte() % 5) {
        case 0: { // a step, with the floor or without
            // Steps run from 0.02 to 0.16, and minForce from -0.125 to about 0.87, so negative
            // thresholds are covered too.
            const float dt = 0.02f + static_cast<float>(ops.Byte() % 8) * 0.02f;
            const float minForce = (static_cast<float>(ops.Byte()) - 32.0f) / 256.0f;
            if (ops.Byte() % 2 == 0) {
                fast->Step(dt, minForce);
                reference::Step(*slow, dt, minForce);
            } else {
                const float floor = ops.Coordinate();
                fast->StepWithFloor(dt, minForce, floor);
                reference::StepWithFloor(*slow, dt, minForce, floor);
            }
            break;
        }
        case 1: { // a plane
            CutPlane plane;
            for (int axis = 0; axis < 3; ++axis) {
                plane.point[axis] = ops.Coordinate();
                // The normal is passed on without scaling; three bytes of 128 make it zero.
                plane.normal[axis] = ops.Coordinate();
            }
            if (CutByPlane(*fast, plane) != CutByPlane(*slow, plane)) {
                return false;
            }
            break;
        }
        case 2: { // springs chosen by their places, repeats included
            const std::vector<CSpring*> all = InIndexOrder(*fast);
            std::vector<CSpring*> chosen;
            // Up to five picks. The empty test also guards the remainder by all.size() once the
            // last spring is gone.
            for (int k = ops.Byte() % 6; k > 0 && !all.empty(); --k) {
                chosen.push_back(all[ops.Byte() % all.size()]);
            }
            if (!RemoveFromBoth(*fast, *slow, chosen)) {
                return false;
            }
            break;
        }
        case 3: { // tearing
            const float strain = static_cast<float>(ops.Byte()) / 64.0f;
            if (TearOverstretchedSprings(*fast, strain) !=
                TearOverstretchedSprings(*slow, strain)) {
                return false;
            }
            break;
        }
        default: { // a stroke over the nodes seen along z
            std::vector<ScreenPoint> onScreen;
            onScreen.reserve(static_cast<std::size_t>(fast->m_nodeCount));
            for (std::int32_t n = 0; n < fast->m_nodeCount; ++n) {
                onScreen.push_back(
                    {fast->m_nodes[n].m_position[0], fast->m_nodes[n].m_position[1]});
            }
            std::vector<ScreenPoint> stroke;
            for (int k = 2 + ops.Byte() % 3; k > 0; --k) {
                stroke.push_back({ops.Coordinate(), ops.Coordinate()});
            }
            // The crossing test runs on the fast mesh alone, with one screen point per node in
            // node order; the slow mesh only mirrors the removal.
            if (!RemoveFromBoth(*fast, *slow, SpringsCrossingStroke(*fast, onScreen, stroke))) {
                return false;
            }
            break;
        }
        }
        if (!Same(*fast, *slow)) {
            return false;
        }
    }
    return true;
}

} // namespace cutfuzz
