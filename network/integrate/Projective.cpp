/*
 * Advances a mesh by one implicit step, alternating projections of each spring and element with
 * solves of one constant linear system. Step turns everything the matrix depends on into a key of
 * bits and prepares the system again only when that key differs from the last one. It then records
 * the start forces in the nodes, predicts the positions and runs the requested rounds, each
 * starting from the iterate the round before left. Positions and velocities return to the nodes
 * after the last round, so a system that is not positive definite leaves them untouched. The
 * rounds work in double, while the nodes hold float.
 */
#include "Projective.h"

#include "NodeForces.h"
#include "ProjectiveSprings.h"
#include "network/fem/ElasticElements.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace integrate {

namespace {
// The elements' part of the key: every material, every element's nodes,
// material and rest shape, as bits.
void ElementKeyOf(const fem::ElasticElements& elastic, std::vector<std::uint32_t>& key) {
    // Both halves of the double go in, low half first, so a change in any bit changes the key.
    const auto add = [&](double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        key.push_back(static_cast<std::uint32_t>(bits));
        key.push_back(static_cast<std::uint32_t>(bits >> 32));
    };
    // The count goes ahead of its list, so a material's values cannot be taken for an element's
    // when the two lists change length.
    key.push_back(static_cast<std::uint32_t>(elastic.Materials().size()));
    for (const fem::Material& m : elastic.Materials()) {
        for (const double v : {m.young, m.poisson, m.massDamping, m.stiffnessDamping}) {
            add(v);
        }
    }
    key.push_back(static_cast<std::uint32_t>(elastic.Elements().size()));
    for (const fem::Element& e : elastic.Elements()) {
        for (const std::int32_t n : e.nodes) {
            key.push_back(static_cast<std::uint32_t>(n));
        }
        key.push_back(static_cast<std::uint32_t>(e.material));
        add(e.volume);
        for (const double v : e.restInverse) {
            add(v);
        }
    }
}

// The values the system depends on, as bits: h, drag, every node's mass and
// whether it moves, every node's spring list and every spring's record, ends
// and constants, and the elements.
void KeyOf(const step::StepArrays& a, const StepRequest& r, const fem::ElasticElements* elastic,
           std::vector<std::uint32_t>& key) {
    const auto& t = *a.topology;
    // Clearing keeps the capacity, so a steady mesh builds its key each step without a new
    // allocation.
    key.clear();
    const std::vector<std::uint32_t>& entries = springs::Entries(t);
    // Room for the part without elements: 4 nodes, 3 springs and 6 entries give 3 + 12 + 6 + 15 =
    // 36 words. Elements make the vector grow.
    key.reserve(3 + 3 * static_cast<std::size_t>(t.nodeCount) + entries.size() +
                5 * springs::Count(t));
    // Bits are compared, not values: a NaN then equals itself and does not force a preparation at
    // every step, while 0.0 and -0.0 count as different and cost one more.
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    // Rest lengths, external forces, gravity and the floor stay out of the key. They enter the
    // right side or the rounds but not the matrix, so they may change at every step without a new
    // preparation. Anything newly read by BodyOf has to be added here, or the step would go on
    // with an old matrix.
    key.push_back(bits(r.timeIncrement));
    key.push_back(bits(r.drag));
    key.push_back(static_cast<std::uint32_t>(t.nodeCount));
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        key.push_back(bits(a.mass[n]));
        // The mass alone does not tell this: fixing or freeing a node changes which rows and
        // columns the matrix has.
        key.push_back(Moves(a, n) ? 1u : 0u);
        key.push_back(static_cast<std::uint32_t>(t.entryStart[static_cast<std::size_t>(n) + 1]));
    }
    key.insert(key.end(), entries.begin(), entries.end());
    for (std::size_t i = 0; i < springs::Count(t); ++i) {
        const std::int32_t slot = springs::Slot(t, i);
        const auto ends = springs::Ends(t, slot);
        const springs::Constants s = springs::ConstantsOf(a, slot);
        key.push_back(static_cast<std::uint32_t>(slot));
        key.push_back(static_cast<std::uint32_t>(ends[0]));
        key.push_back(static_cast<std::uint32_t>(ends[1]));
        key.push_back(bits(s.springConstant));
        key.push_back(bits(s.damping));
    }
    if (elastic) {
        ElementKeyOf(*elastic, key);
    }
}

// Every pair of nodes the elements couple, with c = -sum W g_a . g_b over
// the elements they share, summed in element order; by node, then other node.
void AddElementPairs(const fem::ElasticElements& elastic, double h, ProjectiveBody& body,
                     std::int32_t nodeCount) {
    struct Pair {
        std::int32_t node, other;
        double c, beta;
    };
    std::vector<Pair> pairs;
    // Four corners, each paired with the three others, make 12 ordered pairs per element.
    pairs.reserve(12 * elastic.Elements().size());
    for (const fem::Element& e : elastic.Elements()) {
        const double w = elastic.ConstraintWeight(e);
        const double beta =
            elastic.Materials()[static_cast<std::size_t>(e.material)].stiffnessDamping;
        std::array<fem::Vector3, 4> g;
        for (int a = 0; a < 4; ++a) {
            g[static_cast<std::size_t>(a)] = fem::ElasticElements::CornerGradient(e, a);
        }
        for (std::size_t a = 0; a < 4; ++a) {
            for (std::size_t b = 0; b < 4; ++b) {
                if (a != b) {
                    const double dot = g[a][0] * g[b][0] + g[a][1] * g[b][1] + g[a][2] * g[b][2];
                    // Each pair is pushed from both sides, (a, b) and (b, a), which keeps the
                    // matrix symmetric. Where the gradients have a positive product, c is
                    // negative: w = 2 and dot = 0.5 give c = -1. The system therefore cannot count
                    // on positive element weights as it can on those of ordinary springs.
                    pairs.push_back({e.nodes[a], e.nodes[b], -w * dot, beta});
                }
            }
        }
    }
    // Stable, so equal pairs stay in element order and their rounded sum comes out the same each
    // time.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        return x.node != y.node ? x.node < y.node : x.other < y.other;
    });
    body.pairStart.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
    body.pairOther.clear();
    body.pairWeight.clear();
    body.pairDampingWeight.clear();
    for (std::size_t i = 0; i < pairs.size();) {
        const Pair& first = pairs[i];
        double weight = 0.0;
        double damping = 0.0;
        for (; i < pairs.size() && pairs[i].node == first.node && pairs[i].other == first.other;
             ++i) {
            // The weight holds stiffness and damping together, the second sum the damping alone,
            // which Step needs to add back at the iterate. With h = 0.01, beta = 0.1 and c = 50,
            // the weight is (0.0001 + 0.001) * 50 = 0.055 and the damping 0.05.
            weight += (h * h + h * pairs[i].beta) * pairs[i].c;
            damping += h * pairs[i].beta * pairs[i].c;
        }
        body.pairOther.push_back(first.other);
        body.pairWeight.push_back(weight);
        body.pairDampingWeight.push_back(damping);
        // Counted one place to the right, so that the running sum below turns counts into starts:
        // 1, 0 and 2 pairs are stored as 0, 1, 0, 2 and become 0, 1, 1, 3.
        ++body.pairStart[static_cast<std::size_t>(first.node) + 1];
    }
    for (std::size_t n = 0; n < static_cast<std::size_t>(nodeCount); ++n) {
        body.pairStart[n + 1] += body.pairStart[n];
    }
}

// Gathers the matrix's ingredients by node and by entry. The entry arrays run parallel to the
// topology's entries, and Step relies on this when it reads both with one index.
ProjectiveBody BodyOf(const step::StepArrays& a, const StepRequest& r,
                      const fem::ElasticElements* elastic) {
    const auto& t = *a.topology;
    const double h = r.timeIncrement;
    std::int32_t extent = t.nodeCount;
    for (std::size_t i = 0; i < springs::Count(t); ++i) {
        const auto ends = springs::Ends(t, springs::Slot(t, i));
        // A spring may end past the mesh's own nodes. With 10 nodes and an end at 12 the extent
        // becomes 13, and places 10 to 12 keep moves = 0, so they act as known positions.
        extent = std::max({extent, ends[0] + 1, ends[1] + 1});
    }
    ProjectiveBody body;
    body.moves.assign(static_cast<std::size_t>(extent), 0);
    body.inertia.assign(static_cast<std::size_t>(extent), 0.0);
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        if (Moves(a, n)) {
            body.moves[static_cast<std::size_t>(n)] = 1;
            // The elements' mass damping alpha m, implicit as the drag is.
            const double alpha = elastic && elastic->HasNode(n) ? elastic->MassDamping(n) : 0.0;
            // The factor of x from inertia, mass damping and drag; m_base in Step holds the
            // matching terms in x_n, and the two must change together. With m = 2, h = 0.01, alpha
            // = 1 and drag = 0.5 this is 2 * 1.01 + 0.005 = 2.025.
            body.inertia[static_cast<std::size_t>(n)] =
                static_cast<double>(a.mass[n]) * (1.0 + h * alpha) + h * r.drag;
        }
    }
    const std::vector<std::uint32_t>& entries = springs::Entries(t);
    body.entryStart.assign(t.entryStart.begin(), t.entryStart.begin() + t.nodeCount + 1);
    body.other.resize(entries.size());
    body.weight.resize(entries.size());
    body.dampingWeight.resize(entries.size());
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        const auto un = static_cast<std::size_t>(n);
        for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const std::int32_t slot = step::Topology::SlotOf(entries[ui]);
            const springs::Constants s = springs::ConstantsOf(a, slot);
            body.other[ui] = t.OtherEnd(n, slot);
            // The spring's implicit stiffness and the isotropic bound of its damping. With k =
            // 1000, c = 2 and h = 0.01 the weight is 0.1 + 0.02 = 0.12, of which 0.02 is damping.
            body.weight[ui] = h * h * s.springConstant + h * s.damping;
            body.dampingWeight[ui] = h * s.damping;
        }
    }
    if (elastic) {
        AddElementPairs(*elastic, h, body, t.nodeCount);
    }
    return body;
}
} // namespace

StepReport ProjectiveSolver::Step(Blocks& blocks, const step::StepArrays& a, const StepRequest& r,
                                  fem::ElasticElements* elastic) {
    const auto& t = *a.topology;
    KeyOf(a, r, elastic, m_nextKey);
    if (m_nextKey != m_key) {
        ++m_preparations;
        m_positive = m_system.Prepare(BodyOf(a, r, elastic));
        // The key is kept even when the preparation fails, so m_positive answers for the same
        // inputs next time without another attempt. The swap also keeps both buffers.
        std::swap(m_key, m_nextKey);
    }
    StepReport report;
    report.factorised = m_positive;
    if (!m_positive) {
        return report; // the body stays as it is
    }
    // Position differences are divided by h below, so the increment must not be zero.
    const double h = r.timeIncrement;
    const auto extent = static_cast<std::size_t>(m_system.Extent());
    m_start.resize(extent);
    m_iterate.resize(extent);
    m_base.resize(extent);
    m_rhs.resize(extent);
    // Indexed by slot, not by place in the spring list, hence sized by the slot limit.
    m_spring.resize(static_cast<std::size_t>(t.slotLimit));

    // The force at the start (what the step leaves in the nodes), the start
    // and the inertial prediction y = x_n + h v_n, the first iterate; the
    // fixed parts of the right side: M y + h^2 f_ext + h drag x_n.
    EvaluateAllSprings(blocks, a);
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            const NodeMotion& m = a.motion[n];
            for (int c = 0; c < 3; ++c) {
                m_start[un][c] = m.position[c];
            }
            // A fixed node gets no m_base: no row is gathered for it, and its neighbours read it
            // at its start position.
            if (HoldFixed(a, n)) {
                m_iterate[un] = m_start[un];
                continue;
            }
            // This force is a record for the nodes; the solve below does not use it.
            RecordForce(a, n, NodeForce(a, n, r));
            const double mass = a.mass[n];
            // The elements' mass damping joins the drag: alpha m (x_n - x) / h.
            const double drag =
                r.drag + (elastic && elastic->HasNode(n) ? elastic->MassDamping(n) * mass : 0.0);
            // The external force alone, not the load that NodeForce reads: the load contains the
            // elements' force, which here comes in through their projection and would count twice.
            const float* e = a.externalForce[n].v;
            const double external[3] = {e[0], e[1] - mass * r.gravity, e[2]};
            for (int c = 0; c < 3; ++c) {
                const double y = m_start[un][c] + h * m.velocity[c];
                // A free node whose mass cannot accelerate keeps this prediction through all
                // rounds, so its neighbours see it where the final update will put it, at x_n + h
                // v_n.
                m_iterate[un][c] = y;
                // With no springs or drag, m = 1, h = 0.1, x_n = 0, v_n = 1 and a force of -10: y
                // = 0.1 and the base is 0.1 - 0.1 = 0. The inertia is 1, so x = 0 and the new
                // velocity is 0, as the implicit step demands.
                m_base[un][c] = mass * y + h * h * external[c] + h * drag * m_start[un][c];
            }
        }
    });
    // Ends past the mesh's nodes are read where they are.
    for (auto n = static_cast<std::size_t>(t.nodeCount); n < extent; ++n) {
        const float* p = a.motion[n].position;
        m_start[n] = m_iterate[n] = {p[0], p[1], p[2]};
    }

    const std::vector<std::uint32_t>& entries = springs::Entries(t);
    const ProjectiveBody& body = m_system.Body();
    // Without elements the rounds take no account of the floor, and m_heldY is neither sized nor
    // read.
    const bool floorHolds = elastic != nullptr && r.floorHeight.has_value();
    const double floor = r.floorHeight.value_or(0.0f);
    if (elastic) {
        m_velocity.resize(extent);
    }
    if (floorHolds) {
        // Held from the start: element nodes on the floor that would go below it.
        m_heldY.assign(extent, 0);
        blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                // Both tests matter: a node that starts above the floor may still be kept off it
                // by its elements, so it is left free until a solve really takes it below.
                if (m_system.Moves(n) && elastic->HasNode(n) && m_start[un][1] <= floor &&
                    m_iterate[un][1] <= floor) {
                    m_heldY[un] = 1;
                    m_iterate[un][1] = floor;
                }
            }
        });
    }
    // All of a round's projections and its right side read the same iterate; only the solve and
    // the floor's clamp then change it. With zero rounds the prediction itself becomes the result.
    for (int round = 0; round < r.projectiveIterations; ++round) {
        if (elastic) {
            // Local, elements: their targets and damping at the iterate's velocities.
            blocks.ForEach([&](std::int32_t first, std::int32_t end) {
                for (std::int32_t n = first; n < end; ++n) {
                    const auto un = static_cast<std::size_t>(n);
                    if (!m_system.Moves(n)) {
                        const float* v = a.motion[n].velocity;
                        m_velocity[un] = {v[0], v[1], v[2]};
                        continue;
                    }
                    for (std::size_t c = 0; c < 3; ++c) {
                        m_velocity[un][c] = (m_iterate[un][c] - m_start[un][c]) / h;
                    }
                }
            });
            // Has to precede the gather, whose AddProduct calls take up the elements' part for
            // this iterate.
            elastic->ProjectConstraints(blocks.Pool(), m_iterate.data(), m_velocity.data(), h);
        }
        // Local: every spring's ideal difference and its damping at the iterate.
        blocks.ForRuns(static_cast<std::int32_t>(springs::Count(t)), [&](std::int32_t first,
                                                                         std::int32_t end) {
            for (std::int32_t i = first; i < end; ++i) {
                const std::int32_t slot = springs::Slot(t, static_cast<std::size_t>(i));
                const auto ends = springs::Ends(t, slot);
                const springs::Constants s = springs::ConstantsOf(a, slot);
                // In the first round this gives back v_n, since the iterate is still x_n + h v_n,
                // except in y where the floor has already stopped a node.
                const auto velocity = [&](std::int32_t n) -> D3 {
                    const auto un = static_cast<std::size_t>(n);
                    if (!m_system.Moves(n)) {
                        const float* v = a.motion[n].velocity;
                        return {v[0], v[1], v[2]};
                    }
                    const D3& x = m_iterate[un];
                    const D3& x0 = m_start[un];
                    return {(x[0] - x0[0]) / h, (x[1] - x0[1]) / h, (x[2] - x0[2]) / h};
                };
                const D3& x1 = m_iterate[static_cast<std::size_t>(ends[0])];
                const D3& x2 = m_iterate[static_cast<std::size_t>(ends[1])];
                const double d[3] = {x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2]};
                const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                const D3 v1 = velocity(ends[0]);
                const D3 v2 = velocity(ends[1]);
                // Only k L0 u is formed here, because the matrix holds the other part, -k (x1 -
                // x2). With k = 100, L0 = 1, a length of 1.2 along x, c = 2 and a separating speed
                // of 0.5, out is 100 - 1 = 99; the matrix brings -120, and the net -21 is the
                // spring's -20 plus damping's -1.
                const double ideal = static_cast<double>(s.springConstant) * s.restLength;
                D3& out = m_spring[static_cast<std::size_t>(slot)];
                for (std::size_t c = 0; c < 3; ++c) {
                    // Ends that coincide have no direction; a zero u makes the spring's term zero
                    // instead of dividing by zero.
                    const double u = length > 0.0 ? d[c] / length : 0.0;
                    // The damping acts per coordinate with the factor c u * u, which is at most c.
                    // That is why the plain c in the matrix bounds it.
                    out[c] = ideal * u - s.damping * (v1[c] - v2[c]) * u * u;
                }
            }
        });
        // Global: the right side per moving node, gathered over its springs,
        // then the solve from the iterate.
        blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                if (!m_system.Moves(n)) {
                    continue;
                }
                // Starts from the part that is constant over the rounds; the springs and elements
                // are added anew each round.
                D3 sum = m_base[un];
                for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
                    const std::uint32_t entry = entries[static_cast<std::size_t>(i)];
                    const double sign = step::Topology::SignOf(entry);
                    const auto& ps =
                        m_spring[static_cast<std::size_t>(step::Topology::SlotOf(entry))];
                    const auto ui = static_cast<std::size_t>(i);
                    const std::int32_t o = body.other[ui];
                    const D3& xo = m_iterate[static_cast<std::size_t>(o)];
                    const double damping = body.dampingWeight[ui];
                    const bool known = !m_system.Moves(o);
                    for (std::size_t c = 0; c < 3; ++c) {
                        // The sign turns the pull on the first end into the one on this node. The
                        // second term returns the damping bound that the matrix applies to the new
                        // x: once the iterate stops changing the two cancel, and the true damping
                        // in ps remains.
                        double v = h * h * sign * ps[c] + damping * (m_iterate[un][c] - xo[c]);
                        if (known) {
                            // The matrix has no column for a node that does not move, so its
                            // product goes to the right side. With a weight of 0.12 and the
                            // neighbour at 2 this adds 0.24.
                            v += body.weight[ui] * xo[c];
                        }
                        sum[c] += v;
                    }
                }
                if (elastic && elastic->HasNode(n)) {
                    elastic->AddProduct(n, sum);
                    for (std::int32_t i = body.pairStart[un]; i < body.pairStart[un + 1]; ++i) {
                        const auto ui = static_cast<std::size_t>(i);
                        const std::int32_t o = body.pairOther[ui];
                        const D3& xo = m_iterate[static_cast<std::size_t>(o)];
                        const bool known = !m_system.Moves(o);
                        for (std::size_t c = 0; c < 3; ++c) {
                            // The same split as for the springs: the pair's damping bound is
                            // returned at the iterate, and known neighbours move to the right
                            // side.
                            double v = body.pairDampingWeight[ui] * (m_iterate[un][c] - xo[c]);
                            if (known) {
                                v += body.pairWeight[ui] * xo[c];
                            }
                            sum[c] += v;
                        }
                    }
                }
                m_rhs[un] = sum;
            }
        });
        // The iterate is both the first guess and the result, so later rounds start close to their
        // solution. Held y coordinates come back unchanged.
        const ProjectiveSystem::Result solved =
            m_system.Solve(blocks, m_rhs, m_iterate, floorHolds ? &m_heldY : nullptr);
        if (floorHolds) {
            // A held node whose row the floor would have to pull down is let
            // go; then a node that went below is held from the next round on
            // (two sweeps: the first reads the neighbours the second moves).
            blocks.ForEach([&](std::int32_t first, std::int32_t end) {
                for (std::int32_t n = first; n < end; ++n) {
                    const auto un = static_cast<std::size_t>(n);
                    if (m_heldY[un] != 0) {
                        // What the floor must add to balance the node's y row, scaled by h^2. At y
                        // = 0 with a diagonal of 1 and no neighbours, a right side of -0.1 gives
                        // push = 0.1 and the node stays held, while 0.05 gives -0.05 and frees it
                        // for the next round.
                        const double push = m_system.RowProduct(n, m_iterate)[1] - m_rhs[un][1];
                        m_heldY[un] = push >= 0.0 ? 1 : 0;
                    }
                }
            });
            blocks.ForEach([&](std::int32_t first, std::int32_t end) {
                for (std::int32_t n = first; n < end; ++n) {
                    const auto un = static_cast<std::size_t>(n);
                    // A node just let go lies exactly on the floor, so the strict test does not
                    // catch it again. The clamp also runs after the last round, so these nodes do
                    // not end below the floor.
                    if (m_system.Moves(n) && elastic->HasNode(n) && m_iterate[un][1] < floor) {
                        m_iterate[un][1] = floor;
                        m_heldY[un] = 1;
                    }
                }
            });
        }
        report.solverIterations += solved.iterations;
        // One solve that falls short marks the whole step, even when later rounds converge.
        report.converged = report.converged && solved.converged;
        ++report.iterations;
    }

    // v = (x - x_n) / h; a node that cannot accelerate moves with its velocity.
    const float hf = r.timeIncrement;
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            if (step::Held(a.fixed[n])) {
                continue;
            }
            NodeMotion& m = a.motion[n];
            for (int c = 0; c < 3; ++c) {
                if (m_system.Moves(n)) {
                    // Taken from the double iterate before rounding, so the velocity does not pick
                    // up the rounding of the new float position. A node held where it started gets
                    // a y velocity of exactly 0.
                    m.velocity[c] = static_cast<float>((m_iterate[un][c] - m_start[un][c]) / h);
                    m.position[c] = static_cast<float>(m_iterate[un][c]);
                } else {
                    // Velocity stays as it was; the node has no row in the system, so the solve
                    // gave it no new one.
                    m.position[c] += m.velocity[c] * hf;
                }
            }
        }
    });
    return report;
}

} // namespace integrate
