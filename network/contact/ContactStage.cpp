#include "ContactStage.h"

#include "Geometry.h"
#include "StageParts.h"
#include "network/Mesh.h"
#include "network/cut/OpenedFaces.h"
#include "network/step/MassRule.h"
#include "network/step/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace contact {

namespace {

// Rounds of the projection over all contacts.
constexpr int kProjectionRounds = 4;
// Searches for contacts in one pass, each after projecting what was found.
constexpr int kSearchRounds = 3;

void Add(std::array<float, 3>& point, double scale, const std::array<double, 3>& direction) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        point[axis] = static_cast<float>(double(point[axis]) + scale * direction[axis]);
    }
}

// Whether p lies over triangle a b c (to within the tolerance), with its weights.
bool Over(Vec3 p, Vec3 a, Vec3 b, Vec3 c, double (&weights)[3]) {
    return PlaneWeights(p, a, b, c, weights) && weights[0] >= -kWeightTolerance &&
           weights[1] >= -kWeightTolerance && weights[2] >= -kWeightTolerance;
}

Vec3 Normal(const Contact& c) {
    return {c.normal[0], c.normal[1], c.normal[2]};
}

// Whether a spring joins each corner of `corners` to the next.
bool SidesJoined(const CMesh& mesh, std::span<const std::int32_t> corners) {
    for (std::size_t k = 0; k < corners.size(); ++k) {
        if (SpringJoining(mesh, corners[k], corners[(k + 1) % corners.size()]) == nullptr) {
            return false;
        }
    }
    return true;
}

// A lattice one node thick (a sheet) has no sides of quads to draw, but it
// touches as a shell: its cells whose four sides are springs, two triangles
// each, appended to `triangles`.
void AppendSheetTriangles(const CMesh& mesh, std::vector<std::int32_t>& triangles) {
    std::vector<LatticeBody> lattices = mesh.m_latticeBodies;
    if (lattices.empty() && mesh.m_isLattice) {
        lattices.push_back(LatticeBody{0, {mesh.m_sizeX, mesh.m_sizeY, mesh.m_sizeZ}});
    }
    for (const LatticeBody& lattice : lattices) {
        const std::array<std::int32_t, 3>& size = lattice.size;
        const auto flat = std::find(size.begin(), size.end(), 1);
        const std::int64_t nodes = std::int64_t{size[0]} * size[1] * size[2];
        if (flat == size.end() || lattice.firstNode < 0 ||
            lattice.firstNode + nodes > mesh.m_nodeCount) {
            continue;
        }
        const auto a = static_cast<std::size_t>(flat - size.begin());
        const std::size_t b = (a + 1) % 3;
        const std::size_t c = (a + 2) % 3;
        if (size[b] < 2 || size[c] < 2) {
            continue; // a row of nodes: no cells
        }
        const auto index = [&](std::int32_t u, std::int32_t v) {
            std::array<std::int32_t, 3> at{};
            at[b] = u;
            at[c] = v;
            return lattice.firstNode + at[0] + (at[1] + at[2] * size[1]) * size[0];
        };
        for (std::int32_t u = 0; u + 1 < size[b]; ++u) {
            for (std::int32_t v = 0; v + 1 < size[c]; ++v) {
                const std::array<std::int32_t, 4> q{index(u, v), index(u + 1, v),
                                                    index(u + 1, v + 1), index(u, v + 1)};
                if (SidesJoined(mesh, q)) {
                    triangles.insert(triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
                }
            }
        }
    }
}

// A textured body's quads are its surface only while the mesh is textured;
// in a world that is not (its first body is a lattice), they touch as two
// triangles each, where their four sides are springs.
void AppendQuadTriangles(const CMesh& mesh, const SurfaceFaces& faces,
                         std::vector<std::int32_t>& triangles) {
    if (faces.textured || mesh.m_quadCorners == nullptr) {
        return;
    }
    for (std::int32_t q = 0; q < mesh.m_quadCount; ++q) {
        const std::span<const std::int32_t> c(&mesh.m_quadCorners[4 * static_cast<std::size_t>(q)],
                                              4);
        bool inside = true;
        for (const std::int32_t n : c) {
            inside = inside && n >= 0 && n < mesh.m_nodeCount;
        }
        if (inside && SidesJoined(mesh, c)) {
            triangles.insert(triangles.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
        }
    }
}

} // namespace

void ContactStage::BeginPass(const CMesh& mesh, step::ThreadPool* pool) {
    const CNode* nodes = mesh.Nodes();
    const auto count = nodes != nullptr ? static_cast<std::size_t>(mesh.m_nodeCount) : 0;
    m_start.resize(count);
    ForRanges(pool, count, [&](int, std::size_t first, std::size_t end) {
        for (std::size_t n = first; n < end; ++n) {
            const float* p = nodes[n].m_position.Data();
            m_start[n] = {p[0], p[1], p[2]};
        }
    });
}

void ContactStage::CollectSurface(CMesh& mesh, const BodyTable& bodies) {
    const SurfaceFaces& faces = mesh.m_surface.Faces(mesh, bodies);
    if (m_haveSurface && mesh.m_surface.Version() == m_surfaceVersion &&
        m_nodeSide.size() == m_position.size()) {
        return;
    }
    m_haveSurface = true;
    m_surfaceVersion = mesh.m_surface.Version();
    std::vector<std::int32_t> all = SurfaceTriangles(faces);
    const std::size_t fromFaces = all.size();
    AppendSheetTriangles(mesh, all);
    AppendQuadTriangles(mesh, faces, all);
    m_triangles.clear();
    for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
        const std::int32_t a = all[t], b = all[t + 1], c = all[t + 2];
        if (a != b && b != c && a != c) {
            m_triangles.insert(m_triangles.end(), {a, b, c});
        }
    }
    m_surfaceNodes = m_triangles;
    std::sort(m_surfaceNodes.begin(), m_surfaceNodes.end());
    m_surfaceNodes.erase(std::unique(m_surfaceNodes.begin(), m_surfaceNodes.end()),
                         m_surfaceNodes.end());
    MeasureSides(mesh, faces, all, fromFaces);
    NoteBodies(bodies);
    CollectEdges();
}

void ContactStage::NoteBodies(const BodyTable& bodies) {
    m_nodeBody.assign(m_position.size(), 0);
    for (std::size_t n = 0; n < m_position.size(); ++n) {
        m_nodeBody[n] =
            static_cast<std::int32_t>(bodies.BodyOf(static_cast<std::int32_t>(n)).value_or(0));
    }
}

void ContactStage::MeasureSides(const CMesh& mesh, const SurfaceFaces& faces,
                                const std::vector<std::int32_t>& all, std::size_t fromFaces) {
    // Each triangle's size: the mean rest length of its face's sides that
    // are springs, else (an obstacle's face without springs) of its sides
    // as they are now. The gap of a pair follows the smaller of the two
    // surfaces that meet, so a fine obstacle and a coarse body keep their own.
    const std::size_t fromTriangles = faces.triangles.size() / 3;
    const CNode* nodes = mesh.Nodes();
    m_triangleSide.clear();
    m_nodeSide.assign(m_position.size(), std::numeric_limits<float>::infinity());
    std::vector<double> sum(m_position.size(), 0.0);
    std::vector<std::int32_t> count(m_position.size(), 0);
    double movingSum = 0.0;
    std::size_t moving = 0;
    std::size_t kept = 0;
    for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
        const std::int32_t* corner = &all[t];
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2]) {
            continue; // left out of m_triangles
        }
        const std::size_t face = t >= fromFaces          ? faces.FaceCount() // a sheet's
                                 : t / 3 < fromTriangles ? faces.triangleFace[t / 3]
                                                         : (t / 3 - fromTriangles) / 2;
        double side = 0.0;
        int sides = 0;
        if (face < faces.FaceCount()) {
            for (std::uint32_t k = faces.starts[face]; k < faces.starts[face + 1]; ++k) {
                const float length = faces.sideRestLengths[k];
                if (length > 0.0f && std::isfinite(length)) {
                    side += length;
                    ++sides;
                }
            }
        }
        if (sides == 0) {
            for (int k = 0; k < 3; ++k) {
                side += Length(Load(nodes[corner[k]].m_position.Data()) -
                               Load(nodes[corner[(k + 1) % 3]].m_position.Data()));
            }
            sides = 3;
        }
        side /= sides;
        m_triangleSide.push_back(static_cast<float>(side));
        bool moves = false;
        for (int k = 0; k < 3; ++k) {
            const auto n = static_cast<std::size_t>(corner[k]);
            sum[n] += side;
            ++count[n];
            moves = moves || !nodes[n].m_fixed;
        }
        if (moves) {
            movingSum += side;
            ++moving;
        }
        ++kept;
    }
    for (std::size_t n = 0; n < m_nodeSide.size(); ++n) {
        if (count[n] > 0) {
            m_nodeSide[n] = static_cast<float>(sum[n] / count[n]);
        }
    }
    double all_sum = 0.0;
    for (const float side : m_triangleSide) {
        all_sum += side;
    }
    // The hash's cells: the size of what moves.
    m_meanSide = moving > 0 ? movingSum / double(moving) : kept > 0 ? all_sum / double(kept) : 1.0;
}

void ContactStage::FindFaceContacts(step::ThreadPool* pool) {
    // The broad phase: the nodes that move apart from the fixed ones, so that
    // a fixed obstacle's triangles meet only the nodes that move. Every node
    // that moves is met, inside a body too: one inside stays inside its own
    // surface and out of the others'. Of the fixed nodes, the surface's.
    m_gridNodes.clear();
    m_gridBoxes.clear();
    for (std::size_t n = 0; n < m_position.size(); ++n) {
        if (m_inverseMass[n] > 0.0f) {
            m_gridNodes.push_back(static_cast<std::int32_t>(n));
            m_gridBoxes.push_back(SweptBox(m_start[n], m_position[n]));
        }
    }
    m_moving.Build(m_gridNodes, m_gridBoxes, static_cast<float>(m_meanSide));
    m_gridNodes.clear();
    m_gridBoxes.clear();
    for (const std::int32_t n : m_surfaceNodes) {
        const auto at = static_cast<std::size_t>(n);
        if (!(m_inverseMass[at] > 0.0f)) {
            m_gridNodes.push_back(n);
            m_gridBoxes.push_back(SweptBox(m_start[at], m_position[at]));
        }
    }
    m_fixed.Build(m_gridNodes, m_gridBoxes, static_cast<float>(m_meanSide));
    if (m_moving.Empty()) {
        return;
    }
    const double thickness = m_thickness;
    const std::size_t triangles = m_triangles.size() / 3;
    m_found.resize(static_cast<std::size_t>(RangeThreads(pool, triangles)));
    ForRanges(pool, triangles, [&](int thread, std::size_t first, std::size_t end) {
        std::vector<Contact>& found = m_found[static_cast<std::size_t>(thread)];
        found.clear();
        std::vector<std::int32_t> candidates;
        for (std::size_t t = first; t < end; ++t) {
            const std::int32_t* corner = &m_triangles[3 * t];
            Box box = SweptBox(m_start[static_cast<std::size_t>(corner[0])],
                               m_position[static_cast<std::size_t>(corner[0])]);
            bool moves = false;
            for (int k = 0; k < 3; ++k) {
                const auto c = static_cast<std::size_t>(corner[k]);
                Grow(box, SweptBox(m_start[c], m_position[c]));
                moves = moves || m_inverseMass[c] > 0.0f;
            }
            const double triangleGap = thickness * m_triangleSide[t];
            Widen(box, static_cast<float>(kSearchGaps * triangleGap));
            candidates.clear();
            const auto take = [&](std::int32_t n) {
                if (n != corner[0] && n != corner[1] && n != corner[2]) {
                    candidates.push_back(n);
                }
            };
            m_moving.Query(box, take);
            if (moves) {
                m_fixed.Query(box, take);
            }
            if (candidates.empty()) {
                continue;
            }
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            const Vec3 a0 = At(m_start, corner[0]), b0 = At(m_start, corner[1]),
                       c0 = At(m_start, corner[2]);
            const Vec3 a1 = At(m_position, corner[0]), b1 = At(m_position, corner[1]),
                       c1 = At(m_position, corner[2]);
            const Vec3 n0 = Cross(b0 - a0, c0 - a0);
            Vec3 n1 = Cross(b1 - a1, c1 - a1);
            const double area1 = Length(n1);
            if (!(area1 > 0.0) || !std::isfinite(area1)) {
                continue;
            }
            n1 = (1.0 / area1) * n1;
            for (const std::int32_t n : candidates) {
                const double gap =
                    std::min(triangleGap, thickness * m_nodeSide[static_cast<std::size_t>(n)]);
                const Vec3 p0 = At(m_start, n);
                const Vec3 p1 = At(m_position, n);
                // The side the node was on when the pass began; on the
                // plane (to within rounding), the outside.
                const double area0 = Length(n0);
                const double s0 = area0 > 0.0 ? Dot(n0, p0 - a0) / area0 : 0.0;
                const double side = s0 >= -kOnPlane * gap ? 1.0 : -1.0;
                const double s1 = side * Dot(n1, p1 - a1);
                if (!(s1 < kSearchGaps * gap)) {
                    continue;
                }
                double w[3];
                if (!Over(p1, a1, b1, c1, w)) {
                    // Its end is not over the triangle, but its path may have
                    // gone through it: a node that moved further than the gap
                    // in one pass is met where it crossed the plane (the
                    // triangle's corners moved along with it), and held there.
                    const double d0 = std::max(0.0, side * s0);
                    if (!(s1 < 0.0)) {
                        continue;
                    }
                    const double t = d0 / (d0 - s1);
                    const auto along = [t](Vec3 from, Vec3 to) { return from + t * (to - from); };
                    if (!Over(along(p0, p1), along(a0, a1), along(b0, b1), along(c0, c1), w)) {
                        continue;
                    }
                }
                Contact c;
                c.points = {n, corner[0], corner[1], corner[2]};
                double sum = 0.0;
                for (double& weight : w) {
                    weight = std::max(weight, 0.0);
                    sum += weight;
                }
                c.weights = {1.0, -w[0] / sum, -w[1] / sum, -w[2] / sum};
                c.normal = {side * n1.x, side * n1.y, side * n1.z};
                c.gap = gap;
                c.reach = s1;
                found.push_back(c);
            }
        }
    });
    std::vector<Contact> all;
    for (const std::vector<Contact>& part : m_found) {
        all.insert(all.end(), part.begin(), part.end());
    }
    KeepNearest(all);
    AddNew({all});
}

void ContactStage::KeepNearest(std::vector<Contact>& found) const {
    // A node near a corner or a ridge of another surface is over several of
    // its triangles, some far behind their planes: it touches the ones
    // nearest (to within a gap of the nearest); the others would push it
    // across the surface.
    struct Key {
        std::int32_t node;
        std::int32_t body;
        double reach;
        std::size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        const Contact& c = found[k];
        keys.push_back(
            {c.points[0], m_nodeBody[static_cast<std::size_t>(c.points[1])], c.reach, k});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.node != b.node   ? a.node < b.node
               : a.body != b.body ? a.body < b.body
                                  : a.at < b.at;
    });
    std::vector<char> keep(found.size(), 1);
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t end = first;
        double nearest = -std::numeric_limits<double>::infinity();
        while (end < keys.size() && keys[end].node == keys[first].node &&
               keys[end].body == keys[first].body) {
            nearest = std::max(nearest, keys[end].reach);
            ++end;
        }
        for (std::size_t k = first; k < end; ++k) {
            const Contact& c = found[keys[k].at];
            if (keys[k].reach < nearest - c.gap) {
                keep[keys[k].at] = 0;
            }
        }
        first = end;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        if (keep[k] != 0) {
            found[kept++] = found[k];
        }
    }
    found.resize(kept);
}

void ContactStage::AddNew(const std::vector<std::vector<Contact>>& found) {
    // A pair met again (a later round) keeps its first contact.
    std::vector<std::array<std::int32_t, 4>> known;
    for (const Contact& c : m_contacts) {
        known.push_back(c.points);
    }
    std::sort(known.begin(), known.end());
    for (const std::vector<Contact>& part : found) {
        for (const Contact& c : part) {
            if (!std::binary_search(known.begin(), known.end(), c.points)) {
                m_contacts.push_back(c);
            }
        }
    }
}

void ContactStage::FindFloorContacts(float floorHeight, step::ThreadPool* pool) {
    const std::size_t count = m_position.size();
    m_found.resize(static_cast<std::size_t>(RangeThreads(pool, count)));
    ForRanges(pool, count, [&](int thread, std::size_t first, std::size_t end) {
        std::vector<Contact>& found = m_found[static_cast<std::size_t>(thread)];
        found.clear();
        for (std::size_t n = first; n < end; ++n) {
            // Below, or on its way below by the next pass at its speed.
            const double next = double(m_position[n][1]) + double(m_velocity[n][1]) * m_increment;
            if ((m_position[n][1] < floorHeight || next < double(floorHeight)) &&
                m_inverseMass[n] > 0.0f) {
                Contact c;
                c.points[0] = static_cast<std::int32_t>(n);
                c.weights[0] = 1.0;
                c.normal = {0.0, 1.0, 0.0};
                c.gap = floorHeight;
                found.push_back(c);
            }
        }
    });
    for (const std::vector<Contact>& found : m_found) {
        m_contacts.insert(m_contacts.end(), found.begin(), found.end());
    }
}

void ContactStage::Project() {
    for (int round = 0; round < kProjectionRounds; ++round) {
        for (Contact& c : m_contacts) {
            if (c.OnFloor()) {
                // The floor's gap is its height: C = y - height.
                const auto p = static_cast<std::size_t>(c.points[0]);
                const double violation = double(m_position[p][1]) - c.gap;
                if (violation < 0.0) {
                    m_position[p][1] = static_cast<float>(c.gap);
                    c.depth -= violation;
                }
                continue;
            }
            Vec3 relative;
            double weight = 0.0;
            for (std::size_t k = 0; k < 4; ++k) {
                const auto i = static_cast<std::size_t>(c.points[k]);
                relative = relative + c.weights[k] * Load(m_position[i].data());
                weight += c.weights[k] * c.weights[k] * m_inverseMass[i];
            }
            const double violation = Dot(Normal(c), relative) - c.gap;
            if (!(violation < 0.0) || !(weight > 0.0)) {
                continue;
            }
            const double lambda = -violation / weight;
            for (std::size_t k = 0; k < 4; ++k) {
                const auto i = static_cast<std::size_t>(c.points[k]);
                Add(m_position[i], m_inverseMass[i] * c.weights[k] * lambda, c.normal);
            }
            c.depth -= violation;
        }
    }
}

void ContactStage::KeepAboveFloor(float floorHeight) {
    // A node a face pushed or slid under the floor is raised.
    for (const Contact& c : m_contacts) {
        for (const std::int32_t n : c.points) {
            if (n >= 0 && m_inverseMass[static_cast<std::size_t>(n)] > 0.0f &&
                m_position[static_cast<std::size_t>(n)][1] < floorHeight) {
                m_position[static_cast<std::size_t>(n)][1] = floorHeight;
            }
        }
    }
}

void ContactStage::Slow(double friction) {
    for (Contact& c : m_contacts) {
        const Vec3 normal = Normal(c);
        // The relative motion over the pass and the relative velocity.
        double weight = 0.0;
        Vec3 moved;
        Vec3 velocity;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int32_t i = c.points[k];
            if (i < 0) {
                continue;
            }
            moved = moved + c.weights[k] * (At(m_position, i) - At(m_start, i));
            velocity = velocity + c.weights[k] * At(m_velocity, i);
            weight += c.weights[k] * c.weights[k] * m_inverseMass[static_cast<std::size_t>(i)];
        }
        if (!(weight > 0.0)) {
            continue;
        }
        // Apply `change` of the relative quantity, shared by inverse mass.
        const auto share = [&](std::vector<std::array<float, 3>>& to, Vec3 change) {
            const std::array<double, 3> d{change.x / weight, change.y / weight, change.z / weight};
            for (std::size_t k = 0; k < 4; ++k) {
                const std::int32_t i = c.points[k];
                if (i >= 0) {
                    const auto at = static_cast<std::size_t>(i);
                    Add(to[at], m_inverseMass[at] * c.weights[k], d);
                }
            }
        };
        // Position: the tangential slip is held while friction * depth covers it.
        const Vec3 slip = moved - Dot(normal, moved) * normal;
        const double slipLength = Length(slip);
        if (slipLength > 0.0) {
            const double held = std::min(1.0, friction * c.depth / slipLength);
            share(m_position, -held * slip);
        }
        // The velocity follows the motion (WriteBack); a contact closing
        // at the end of the pass is one that stopped a node.
        if (Dot(normal, velocity) < 0.0) {
            c.slowed = true;
        }
    }
}

void ContactStage::WriteBack(CMesh& mesh) const {
    CNode* nodes = mesh.Nodes();
    for (const Contact& c : m_contacts) {
        for (const std::int32_t n : c.points) {
            if (n >= 0 && m_inverseMass[static_cast<std::size_t>(n)] > 0.0f) {
                const auto& p = m_position[static_cast<std::size_t>(n)];
                // The velocity the node moved with over the pass: what the
                // contacts took from its motion is taken from its speed, so
                // a node held in place keeps none and one pushed out does
                // not spring back.
                const auto& from = m_start[static_cast<std::size_t>(n)];
                std::array<float, 3> v = m_velocity[static_cast<std::size_t>(n)];
                if (m_increment > 0.0) {
                    for (std::size_t axis = 0; axis < 3; ++axis) {
                        v[axis] = static_cast<float>((double(p[axis]) - double(from[axis])) /
                                                     m_increment);
                    }
                }
                nodes[n].m_position.Set(p[0], p[1], p[2]);
                nodes[n].m_velocity.Set(v[0], v[1], v[2]);
            }
        }
    }
}

ContactReport ContactStage::Resolve(CMesh& mesh, const BodyTable& bodies,
                                    const ContactSettings& settings,
                                    std::optional<float> floorHeight, double increment,
                                    step::ThreadPool* pool) {
    m_increment = increment;
    m_contacts.clear();
    m_touching.clear();
    CNode* nodes = mesh.Nodes();
    const auto count = nodes != nullptr ? static_cast<std::size_t>(mesh.m_nodeCount) : 0;
    if (m_start.size() != count) {
        BeginPass(mesh, pool); // no pass began: the nodes start where they are
    }
    m_position.resize(count);
    m_velocity.resize(count);
    m_inverseMass.resize(count);
    ForRanges(pool, count, [&](int, std::size_t first, std::size_t end) {
        for (std::size_t n = first; n < end; ++n) {
            const float* p = nodes[n].m_position.Data();
            const float* v = nodes[n].m_velocity.Data();
            m_position[n] = {p[0], p[1], p[2]};
            m_velocity[n] = {v[0], v[1], v[2]};
            const float mass = nodes[n].m_mass;
            // A fixed node, and one whose mass is not positive, is not pushed.
            m_inverseMass[n] = nodes[n].m_fixed || !step::MassAccelerates(mass) || !(mass > 0.0f)
                                   ? 0.0f
                                   : 1.0f / mass;
        }
    });
    CollectSurface(mesh, bodies);
    m_thickness = settings.thickness;
    if (!m_triangles.empty()) {
        FindFaceContacts(pool);
        FindEdgeContacts(pool);
    }
    ContactReport report;
    if (floorHeight) {
        FindFloorContacts(*floorHeight, pool);
    }
    Project();
    // A pushed triangle turns, and may now lie across nodes it did not meet:
    // the faces are searched again from the moved nodes, and what is new is
    // added and projected with the rest.
    for (int round = 1; round < kSearchRounds && !m_triangles.empty(); ++round) {
        const std::size_t before = m_contacts.size();
        FindFaceContacts(pool);
        FindEdgeContacts(pool);
        if (m_contacts.size() == before) {
            break;
        }
        Project();
    }
    Slow(std::max(0.0, double(settings.friction)));
    // What friction held in place may press into another contact.
    Project();
    if (floorHeight) {
        KeepAboveFloor(*floorHeight);
    }
    for (std::size_t k = 0; k < m_contacts.size(); ++k) {
        if (m_contacts[k].depth > 0.0 || m_contacts[k].slowed) {
            m_touching.push_back(m_contacts[k]);
            ++(m_contacts[k].OnFloor() ? report.floorContacts : report.faceContacts);
        }
    }
    WriteBack(mesh);
    return report;
}

} // namespace contact
