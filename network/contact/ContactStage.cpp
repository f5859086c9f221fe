#include "ContactStage.h"

#include "Geometry.h"
#include "network/Mesh.h"
#include "network/step/MassRule.h"
#include "network/step/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contact {

namespace {

// Below this many items a range runs on the calling thread.
constexpr std::size_t kThreadedFrom = 2048;
// Rounds of the projection over all contacts.
constexpr int kProjectionRounds = 4;
// Contacts are found within this many gaps, so that one pushed by its
// neighbours during the rounds is held too; it pushes only inside the gap.
constexpr double kSearchGaps = 2.0;
// A node counts as over a triangle when its weights are no further below 0.
constexpr double kWeightTolerance = 1e-3;
// A node that starts the pass nearer a triangle's plane than this many gaps
// is on it: rounding must not put it behind.
constexpr double kOnPlane = 1e-3;

// body(thread, first, end) over [0, total) in one even run per thread.
template <class Body> void ForRanges(step::ThreadPool* pool, std::size_t total, Body body) {
    const int threads = pool != nullptr && total >= kThreadedFrom ? pool->Threads() : 1;
    if (threads == 1) {
        body(0, std::size_t{0}, total);
        return;
    }
    auto job = [&](int t) {
        const auto count = static_cast<std::size_t>(threads);
        const auto at = static_cast<std::size_t>(t);
        body(t, total * at / count, total * (at + 1) / count);
    };
    pool->Run(job);
}

int RangeThreads(step::ThreadPool* pool, std::size_t total) {
    return pool != nullptr && total >= kThreadedFrom ? pool->Threads() : 1;
}

Box SweptBox(const std::array<float, 3>& from, const std::array<float, 3>& to) {
    Box box;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.low[axis] = std::min(from[axis], to[axis]);
        box.high[axis] = std::max(from[axis], to[axis]);
    }
    return box;
}

void Grow(Box& box, const Box& by) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.low[axis] = std::min(box.low[axis], by.low[axis]);
        box.high[axis] = std::max(box.high[axis], by.high[axis]);
    }
}

void Widen(Box& box, float by) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.low[axis] -= by;
        box.high[axis] += by;
    }
}

Vec3 At(const std::vector<std::array<float, 3>>& points, std::int32_t n) {
    return Load(points[static_cast<std::size_t>(n)].data());
}

void Add(std::array<float, 3>& point, double scale, const std::array<double, 3>& direction) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        point[axis] = static_cast<float>(double(point[axis]) + scale * direction[axis]);
    }
}

Vec3 Normal(const Contact& c) {
    return {c.normal[0], c.normal[1], c.normal[2]};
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
    const std::vector<std::int32_t> all = SurfaceTriangles(faces);
    m_triangles.clear();
    for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
        const std::int32_t a = all[t], b = all[t + 1], c = all[t + 2];
        if (a != b && b != c && a != c) { // a flat lattice's sides have none
            m_triangles.insert(m_triangles.end(), {a, b, c});
        }
    }
    m_surfaceNodes = m_triangles;
    std::sort(m_surfaceNodes.begin(), m_surfaceNodes.end());
    m_surfaceNodes.erase(std::unique(m_surfaceNodes.begin(), m_surfaceNodes.end()),
                         m_surfaceNodes.end());
    MeasureSides(mesh, faces, all);
}

void ContactStage::MeasureSides(const CMesh& mesh, const SurfaceFaces& faces,
                                const std::vector<std::int32_t>& all) {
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
        const std::size_t face =
            t / 3 < fromTriangles ? faces.triangleFace[t / 3] : (t / 3 - fromTriangles) / 2;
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
                const Vec3 p1 = At(m_position, n);
                double w[3];
                if (!PlaneWeights(p1, a1, b1, c1, w) || w[0] < -kWeightTolerance ||
                    w[1] < -kWeightTolerance || w[2] < -kWeightTolerance) {
                    continue;
                }
                // The side the node was on when the pass began; on the
                // plane (to within rounding), the outside.
                const double s0 = Dot(n0, At(m_start, n) - a0);
                const double side = s0 >= -kOnPlane * gap * Length(n0) ? 1.0 : -1.0;
                const double s1 = side * Dot(n1, p1 - a1);
                if (!(s1 < kSearchGaps * gap)) {
                    continue;
                }
                Contact c;
                c.node = n;
                c.corners = {corner[0], corner[1], corner[2]};
                double sum = 0.0;
                for (std::size_t k = 0; k < 3; ++k) {
                    c.weights[k] = std::max(w[k], 0.0);
                    sum += c.weights[k];
                }
                for (double& weight : c.weights) {
                    weight /= sum;
                }
                c.normal = {side * n1.x, side * n1.y, side * n1.z};
                c.gap = gap;
                found.push_back(c);
            }
        }
    });
    for (const std::vector<Contact>& found : m_found) {
        m_contacts.insert(m_contacts.end(), found.begin(), found.end());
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
                c.node = static_cast<std::int32_t>(n);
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
            const auto p = static_cast<std::size_t>(c.node);
            const Vec3 normal = Normal(c);
            if (c.OnFloor()) {
                // The floor's gap is its height: C = y - height.
                const double violation = double(m_position[p][1]) - c.gap;
                if (violation < 0.0) {
                    m_position[p][1] = static_cast<float>(c.gap);
                    c.depth -= violation;
                }
                continue;
            }
            Vec3 foot;
            double weight = m_inverseMass[p];
            for (std::size_t k = 0; k < 3; ++k) {
                const auto i = static_cast<std::size_t>(c.corners[k]);
                foot = foot + c.weights[k] * Load(m_position[i].data());
                weight += c.weights[k] * c.weights[k] * m_inverseMass[i];
            }
            const double violation = Dot(normal, Load(m_position[p].data()) - foot) - c.gap;
            if (!(violation < 0.0) || !(weight > 0.0)) {
                continue;
            }
            const double lambda = -violation / weight;
            Add(m_position[p], m_inverseMass[p] * lambda, c.normal);
            for (std::size_t k = 0; k < 3; ++k) {
                const auto i = static_cast<std::size_t>(c.corners[k]);
                Add(m_position[i], -m_inverseMass[i] * c.weights[k] * lambda, c.normal);
            }
            c.depth -= violation;
        }
    }
}

void ContactStage::KeepAboveFloor(float floorHeight) {
    // A node a face pushed or slid under the floor is raised.
    for (const Contact& c : m_contacts) {
        for (const std::int32_t n : {c.node, c.corners[0], c.corners[1], c.corners[2]}) {
            if (n >= 0 && m_inverseMass[static_cast<std::size_t>(n)] > 0.0f &&
                m_position[static_cast<std::size_t>(n)][1] < floorHeight) {
                m_position[static_cast<std::size_t>(n)][1] = floorHeight;
            }
        }
    }
}

void ContactStage::Slow(double friction) {
    for (Contact& c : m_contacts) {
        const auto p = static_cast<std::size_t>(c.node);
        const Vec3 normal = Normal(c);
        // The relative motion over the pass and the relative velocity.
        double weight = m_inverseMass[p];
        Vec3 moved = At(m_position, c.node) - At(m_start, c.node);
        Vec3 velocity = At(m_velocity, c.node);
        if (!c.OnFloor()) {
            for (std::size_t k = 0; k < 3; ++k) {
                const std::int32_t i = c.corners[k];
                moved = moved - c.weights[k] * (At(m_position, i) - At(m_start, i));
                velocity = velocity - c.weights[k] * At(m_velocity, i);
                weight += c.weights[k] * c.weights[k] * m_inverseMass[static_cast<std::size_t>(i)];
            }
        }
        if (!(weight > 0.0)) {
            continue;
        }
        // Apply `change` of the relative quantity, shared by inverse mass.
        const auto share = [&](std::vector<std::array<float, 3>>& to, Vec3 change) {
            const std::array<double, 3> d{change.x / weight, change.y / weight, change.z / weight};
            Add(to[p], m_inverseMass[p], d);
            if (!c.OnFloor()) {
                for (std::size_t k = 0; k < 3; ++k) {
                    const auto i = static_cast<std::size_t>(c.corners[k]);
                    Add(to[i], -m_inverseMass[i] * c.weights[k], d);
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
        // Velocity: the approach along the normal goes, within the search
        // zone too (a contact resting at its gap must keep none, and letting
        // a contact close what room it has left by its speed feeds the
        // symplectic step's oscillations); the tangential part loses up to
        // friction times what the normal lost.
        const double approach = Dot(normal, velocity);
        const double stopped = approach < 0.0 ? -approach : 0.0;
        if (stopped > 0.0) {
            c.slowed = true;
        }
        const Vec3 tangential = velocity - approach * normal;
        const double tangentialLength = Length(tangential);
        Vec3 change = stopped * normal;
        if (tangentialLength > 0.0) {
            const double slowed = std::min(tangentialLength, friction * stopped);
            change = change - (slowed / tangentialLength) * tangential;
        }
        share(m_velocity, change);
    }
}

void ContactStage::WriteBack(CMesh& mesh) const {
    CNode* nodes = mesh.Nodes();
    for (const Contact& c : m_contacts) {
        for (const std::int32_t n : {c.node, c.corners[0], c.corners[1], c.corners[2]}) {
            if (n >= 0 && m_inverseMass[static_cast<std::size_t>(n)] > 0.0f) {
                const auto& p = m_position[static_cast<std::size_t>(n)];
                const auto& v = m_velocity[static_cast<std::size_t>(n)];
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
    }
    ContactReport report;
    const std::size_t faceContacts = m_contacts.size();
    if (floorHeight) {
        FindFloorContacts(*floorHeight, pool);
    }
    Project();
    Slow(std::max(0.0, double(settings.friction)));
    if (floorHeight) {
        KeepAboveFloor(*floorHeight);
    }
    for (std::size_t k = 0; k < m_contacts.size(); ++k) {
        if (m_contacts[k].depth > 0.0 || m_contacts[k].slowed) {
            m_touching.push_back(m_contacts[k]);
            ++(k < faceContacts ? report.faceContacts : report.floorContacts);
        }
    }
    WriteBack(mesh);
    return report;
}

} // namespace contact
