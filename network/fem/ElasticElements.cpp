/*
 * Computes forces, matrix products and strains of tetrahedra whose small strain is measured after
 * each element's rotation is taken out. Add or Append collects elements, then Finish builds the
 * corner lists that the per-node sums read. A threaded pass has each element write its own four
 * corner values; nodes gather them afterwards, so elements sharing a node never write to the same
 * place. Rotations last between calls: ComputeForces and ProjectConstraints refresh them, while
 * ElementProducts, Diagonal, ElasticEnergy and ElementStrain use them as last left.
 */
#include "ElasticElements.h"

#include "network/step/ThreadPool.h"
#include "network/storage/MeshStorage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace fem {

namespace {

// A tetrahedron is flat when its volume is below this times its longest edge cubed.
constexpr double kFlatVolume = 1e-12;

// Matrices are stored by rows: entry (i, j) is at 3 * i + j.
Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 c{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
        }
    }
    return c;
}

// a^T b
Matrix3 MultiplyTransposed(const Matrix3& a, const Matrix3& b) {
    Matrix3 c{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            c[3 * i + j] = a[i] * b[j] + a[3 + i] * b[3 + j] + a[6 + i] * b[6 + j];
        }
    }
    return c;
}

double Determinant(const Matrix3& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// The adjugate divided by `det`, which must not be 0; Add drops flat tetrahedra before it calls
// this.
Matrix3 Inverse(const Matrix3& m, double det) {
    const double d = 1.0 / det;
    return {(m[4] * m[8] - m[5] * m[7]) * d, (m[2] * m[7] - m[1] * m[8]) * d,
            (m[1] * m[5] - m[2] * m[4]) * d, (m[5] * m[6] - m[3] * m[8]) * d,
            (m[0] * m[8] - m[2] * m[6]) * d, (m[2] * m[3] - m[0] * m[5]) * d,
            (m[3] * m[7] - m[4] * m[6]) * d, (m[1] * m[6] - m[0] * m[7]) * d,
            (m[0] * m[4] - m[1] * m[3]) * d};
}

Vector3 PositionOf(const NodeMotion& m) {
    return {m.position[0], m.position[1], m.position[2]};
}
Vector3 VelocityOf(const NodeMotion& m) {
    return {m.velocity[0], m.velocity[1], m.velocity[2]};
}

// [x1 - x0, x2 - x0, x3 - x0] by rows of components: column a - 1 is corner a's difference.
template <class Value> Matrix3 Differences(const Element& e, Value value) {
    // `value` maps a node index to a vector, so the same code takes positions, velocities or a
    // vector being multiplied. Subtracting corner 0 makes a shift of the whole element vanish.
    const Vector3 x0 = value(e.nodes[0]);
    Matrix3 d{};
    for (int a = 1; a < 4; ++a) {
        const Vector3 xa = value(e.nodes[a]);
        for (int c = 0; c < 3; ++c) {
            d[3 * c + a - 1] = xa[c] - x0[c];
        }
    }
    return d;
}

// The stress of a small strain: 2 mu sym(s - I) + lambda tr(s - I) I for the
// stretch s = R^T F (with `identity` false: of s itself, a strain rate or a
// variation).
Matrix3 Stress(const Matrix3& s, double mu, double lambda, bool identity) {
    Matrix3 e{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            e[3 * i + j] = 0.5 * (s[3 * i + j] + s[3 * j + i]);
        }
    }
    // For s = diag(1.1, 1, 1) the strain is diag(0.1, 0, 0) with trace 0.1, so sigma[0] becomes
    // 0.2 mu + 0.1 lambda and the other two diagonal entries 0.1 lambda.
    if (identity) {
        e[0] -= 1.0;
        e[4] -= 1.0;
        e[8] -= 1.0;
    }
    const double trace = e[0] + e[4] + e[8];
    Matrix3 sigma{};
    for (int k = 0; k < 9; ++k) {
        sigma[k] = 2.0 * mu * e[k];
    }
    sigma[0] += lambda * trace;
    sigma[4] += lambda * trace;
    sigma[8] += lambda * trace;
    return sigma;
}

// Corner values -V P g_a for a = 1..3 and corner 0 their negated sum, from
// P = R sigma: H = -V P B^T.
void CornerForces(const Element& e, const Matrix3& p, double sign, Vector3* out) {
    // Row a - 1 of the rest inverse is corner a's gradient. `sign` is -1 for forces, and positive
    // or a scale where the caller wants the product itself.
    const Matrix3& b = e.restInverse;
    Vector3 sum{0.0, 0.0, 0.0};
    for (std::size_t a = 1; a < 4; ++a) {
        for (std::size_t c = 0; c < 3; ++c) {
            const double v = sign * e.volume *
                             (p[3 * c] * b[3 * (a - 1)] + p[3 * c + 1] * b[3 * (a - 1) + 1] +
                              p[3 * c + 2] * b[3 * (a - 1) + 2]);
            out[a][c] = v;
            sum[c] += v;
        }
    }
    // The four corner values sum to zero, so an element adds no net force.
    out[0] = {-sum[0], -sum[1], -sum[2]};
}

// Corner a's shape-function gradient, 1/m.
Vector3 Gradient(const Element& e, int a) {
    const Matrix3& b = e.restInverse;
    // Shape functions sum to 1 everywhere, so their gradients sum to 0: corner 0 gets the negated
    // sum of the three rows.
    if (a == 0) {
        return {-(b[0] + b[3] + b[6]), -(b[1] + b[4] + b[7]), -(b[2] + b[5] + b[8])};
    }
    const std::size_t k = 3 * (static_cast<std::size_t>(a) - 1); // a is 1, 2 or 3 here
    return {b[k], b[k + 1], b[k + 2]};
}

} // namespace

// The positions in `motion` become the rest shape. Tetrahedra with a node out of range or without
// real volume are skipped, and the count of those kept is returned. The node tables are not
// touched, so Finish must run before anything is read by node.
std::int64_t ElasticElements::Add(std::span<const Tetrahedron> tetrahedra, const NodeMotion* motion,
                                  std::int32_t nodeCount, const Material& material) {
    const auto materialIndex = static_cast<std::int32_t>(m_materials.size());
    // One entry per call, even when no element is kept; elements refer to it by index.
    m_materials.push_back(material);
    std::int64_t added = 0;
    for (Tetrahedron t : tetrahedra) {
        if (std::any_of(t.begin(), t.end(),
                        [&](std::int32_t n) { return n < 0 || n >= nodeCount; })) {
            continue;
        }
        Element e;
        e.nodes = t;
        const auto position = [&](std::int32_t n) { return PositionOf(motion[Index(n)]); };
        Matrix3 d = Differences(e, position);
        double det = Determinant(d);
        // Swapping two corners flips the determinant's sign, so kept volumes are positive. Edges
        // (1,0,0), (0,0,1), (0,1,0) give -1; after the swap the determinant is 1 and the volume
        // 1/6.
        if (det < 0.0) {
            std::swap(e.nodes[2], e.nodes[3]);
            d = Differences(e, position);
            det = Determinant(d);
        }
        double longest = 0.0;
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                const Vector3 xa = position(e.nodes[a]);
                const Vector3 xb = position(e.nodes[b]);
                const double dx = xa[0] - xb[0], dy = xa[1] - xb[1], dz = xa[2] - xb[2];
                longest = std::max(longest, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        }
        // Negated so that a NaN volume is skipped as well. Cubing the longest edge makes the limit
        // follow the model's scale: a volume of 1/6 with longest edge sqrt(2) is held against
        // about 2.8e-12.
        if (!(det / 6.0 > kFlatVolume * longest * longest * longest) || !std::isfinite(det)) {
            continue;
        }
        e.restInverse = Inverse(d, det);
        e.volume = det / 6.0;
        e.material = materialIndex;
        m_elements.push_back(e);
        // Rotations run parallel to the elements, entry i belonging to element i, so both arrays
        // must grow together.
        m_rotations.push_back(kNoRotation);
        ++added;
    }
    return added;
}

// Node indices are shifted by `offset` and material indices go behind those already here: with 2
// materials present, the other's material 0 becomes 2. The other's rotations come along, so its
// elements keep their present turn. Finish must follow.
void ElasticElements::Append(const ElasticElements& other, std::int32_t offset) {
    const auto materialBase = static_cast<std::int32_t>(m_materials.size());
    m_materials.insert(m_materials.end(), other.m_materials.begin(), other.m_materials.end());
    for (Element e : other.m_elements) {
        for (std::int32_t& n : e.nodes) {
            n += offset;
        }
        e.material += materialBase;
        m_elements.push_back(e);
    }
    m_rotations.insert(m_rotations.end(), other.m_rotations.begin(), other.m_rotations.end());
}

// The parts are taken as given: one rotation per element, and material indices within `materials`.
// Finish must run before anything is read by node.
ElasticElements ElasticElements::FromParts(std::vector<Element> elements,
                                           std::vector<Material> materials,
                                           std::vector<Quaternion> rotations) {
    ElasticElements out;
    out.m_elements = std::move(elements);
    out.m_materials = std::move(materials);
    out.m_rotations = std::move(rotations);
    return out;
}

// Builds each node's corner list by a counting sort. Node n owns the entries of m_corners from
// m_cornerStart[n] up to, not including, m_cornerStart[n + 1]. Run it again whenever the elements
// or the node count change; every element's nodes must lie below `nodeCount`.
void ElasticElements::Finish(std::int32_t nodeCount) {
    m_nodeCount = nodeCount;
    const auto count = Index(nodeCount);
    m_cornerStart.assign(count + 1, 0);
    for (const Element& e : m_elements) {
        for (const std::int32_t n : e.nodes) {
            // Counted one place ahead, so that the running sum turns counts into starts: nodes
            // with 1, 2 and 1 corners are stored as 0, 1, 2, 1 and become 0, 1, 3, 4.
            ++m_cornerStart[Index(n) + 1];
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        m_cornerStart[n + 1] += m_cornerStart[n];
    }
    m_corners.assign(Index(m_cornerStart[count]), 0);
    std::vector<std::int32_t> next(m_cornerStart.begin(), m_cornerStart.end() - 1);
    m_nodeAlpha.assign(count, 0.0);
    m_nodeBeta.assign(count, 0.0);
    for (std::size_t e = 0; e < m_elements.size(); ++e) {
        for (int a = 0; a < 4; ++a) {
            const std::size_t n = Index(m_elements[e].nodes[static_cast<std::size_t>(a)]);
            // True only at the node's first corner: where elements of several materials meet, the
            // damping of the lowest-numbered element holds for the node.
            if (next[n] == m_cornerStart[n]) {
                const Material& m = m_materials[Index(m_elements[e].material)];
                m_nodeAlpha[n] = m.massDamping;
                m_nodeBeta[n] = m.stiffnessDamping;
            }
            // Corner 2 of element 5 is kept as 22. Dividing by 4 gives the element, the remainder
            // the corner, and the number itself is the place in m_cornerValue.
            m_corners[Index(next[n]++)] = static_cast<std::int32_t>(4 * e) + a;
        }
    }
    m_cornerValue.assign(4 * m_elements.size(), Vector3{0.0, 0.0, 0.0});
    m_nodeForce.assign(count, Vector3{0.0, 0.0, 0.0});
}

// Each element gives a quarter of its mass to each corner, so the nodes' masses together make up
// density times volume. A node without elements gets 0.
double ElasticElements::LumpedMass(std::int32_t n) const {
    double mass = 0.0;
    for (std::int32_t i = m_cornerStart[Index(n)]; i < m_cornerStart[Index(n) + 1]; ++i) {
        const Element& e = m_elements[Index(m_corners[Index(i)] / 4)];
        mass += m_materials[Index(e.material)].density * e.volume / 4.0;
    }
    return mass;
}

// Until the next ComputeForces or ProjectConstraints, products, energy and strains are taken with
// kNoRotation.
void ElasticElements::ResetRotations() {
    std::fill(m_rotations.begin(), m_rotations.end(), kNoRotation);
}

void ElasticElements::Prepare(step::ThreadPool& pool) {
    m_blocks.Prepare(m_nodeCount, pool);
}

// Each element finds its deformation F and rotation R, takes the stress of R^T F with damping on
// its rate, and turns the result back by R into corner forces. Nodes then sum their corners and
// subtract mass damping. The rotations found here are the ones later ElementProducts and Diagonal
// calls work with.
void ElasticElements::ComputeForces(step::ThreadPool& pool, const NodeMotion* motion,
                                    const float* mass) {
    Prepare(pool);
    const auto position = [&](std::int32_t n) { return PositionOf(motion[Index(n)]); };
    const auto velocity = [&](std::int32_t n) { return VelocityOf(motion[Index(n)]); };
    m_blocks.ForRuns(
        static_cast<std::int32_t>(m_elements.size()), [&](std::int32_t first, std::int32_t end) {
            for (std::int32_t i = first; i < end; ++i) {
                const Element& e = m_elements[Index(i)];
                const Material& m = m_materials[Index(e.material)];
                const Matrix3 f = Multiply(Differences(e, position), e.restInverse);
                const Matrix3 fDot = Multiply(Differences(e, velocity), e.restInverse);
                Quaternion& q = m_rotations[Index(i)];
                // Updated in place from the last rotation stored; a run touches only its own
                // elements' entries.
                ExtractRotation(f, q);
                const Matrix3 r = RotationMatrix(q);
                const double mu = m.Mu();
                const double lambda = m.Lambda();
                Matrix3 sigma = Stress(MultiplyTransposed(r, f), mu, lambda, true);
                const Matrix3 rate = Stress(MultiplyTransposed(r, fDot), mu, lambda, false);
                for (int k = 0; k < 9; ++k) {
                    // Stress keeps only the symmetric part of the rate, and a rigid spin has none,
                    // so a body that merely turns is not slowed by this term.
                    sigma[k] += m.stiffnessDamping * rate[k];
                }
                CornerForces(e, Multiply(r, sigma), -1.0, &m_cornerValue[4 * Index(i)]);
            }
        });
    // The element pass must be complete by now: a node's corners may belong to elements from
    // different runs.
    m_blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            Vector3 sum{0.0, 0.0, 0.0};
            for (std::int32_t i = m_cornerStart[Index(n)]; i < m_cornerStart[Index(n) + 1]; ++i) {
                const Vector3& c = m_cornerValue[Index(m_corners[Index(i)])];
                sum[0] += c[0];
                sum[1] += c[1];
                sum[2] += c[2];
            }
            // Uses the caller's mass, not LumpedMass, so the damping follows whatever mass the
            // node is stepped with.
            const double alpha = m_nodeAlpha[Index(n)] * static_cast<double>(mass[Index(n)]);
            const float* v = motion[Index(n)].velocity;
            for (std::size_t c = 0; c < 3; ++c) {
                sum[c] -= alpha * v[c];
            }
            m_nodeForce[Index(n)] = sum;
        }
    });
}

// Writes the corner values of the scaled stiffness and damping matrix times `p`; AddProduct then
// sums them by node. Rotations are held fixed, which keeps the product linear in `p`. The values
// share m_cornerValue with ComputeForces and ProjectConstraints, so they must be gathered before
// another element pass overwrites them.
void ElasticElements::ElementProducts(step::ThreadPool& pool, const Vector3* p,
                                      double stiffnessScale, double dampingScale) {
    Prepare(pool);
    const auto value = [&](std::int32_t n) { return p[Index(n)]; };
    m_blocks.ForRuns(
        static_cast<std::int32_t>(m_elements.size()), [&](std::int32_t first, std::int32_t end) {
            for (std::int32_t i = first; i < end; ++i) {
                const Element& e = m_elements[Index(i)];
                const Material& m = m_materials[Index(e.material)];
                const Matrix3 r = RotationMatrix(m_rotations[Index(i)]);
                const Matrix3 dF = Multiply(Differences(e, value), e.restInverse);
                // Stiffness damping is a multiple of the stiffness, so one scale serves both:
                // scales 1 and 2 with damping 0.01 give 1.02.
                const double scale = stiffnessScale + dampingScale * m.stiffnessDamping;
                const Matrix3 sigma = Stress(MultiplyTransposed(r, dF), m.Mu(), m.Lambda(), false);
                CornerForces(e, Multiply(r, sigma), scale, &m_cornerValue[4 * Index(i)]);
            }
        });
}

Vector3 ElasticElements::CornerGradient(const Element& e, int a) {
    return Gradient(e, a);
}

// The factor 2 mu + 3 lambda is the one that multiplies the target T in ProjectConstraints; the
// two must stay in step.
double ElasticElements::ConstraintWeight(const Element& e) const {
    const Material& m = m_materials[Index(e.material)];
    return (2.0 * m.Mu() + 3.0 * m.Lambda()) * e.volume;
}

// Refreshes the rotations from `x`, pulls each element towards its undeformed and volume-keeping
// shapes, and leaves h * h times the result, less damping, as corner values for AddProduct.
void ElasticElements::ProjectConstraints(step::ThreadPool& pool, const Vector3* x, const Vector3* v,
                                         double h) {
    Prepare(pool);
    const auto position = [&](std::int32_t n) { return x[Index(n)]; };
    const auto velocity = [&](std::int32_t n) { return v[Index(n)]; };
    m_blocks.ForRuns(
        static_cast<std::int32_t>(m_elements.size()), [&](std::int32_t first, std::int32_t end) {
            for (std::int32_t i = first; i < end; ++i) {
                const Element& e = m_elements[Index(i)];
                const Material& m = m_materials[Index(e.material)];
                const Matrix3 f = Multiply(Differences(e, position), e.restInverse);
                const Matrix3 fDot = Multiply(Differences(e, velocity), e.restInverse);
                Quaternion& q = m_rotations[Index(i)];
                ExtractRotation(f, q);
                const Matrix3 r = RotationMatrix(q);
                const Matrix3 s = MultiplyTransposed(r, f);
                const double mu2 = 2.0 * m.Mu();
                const double lambda3 = 3.0 * m.Lambda();
                const double k = (s[0] + s[4] + s[8] - 3.0) / 3.0;
                const Matrix3 damping =
                    Multiply(r, Stress(MultiplyTransposed(r, fDot), m.Mu(), m.Lambda(), false));
                Matrix3 p{};
                for (std::size_t c = 0; c < 9; ++c) {
                    // (2 mu + 3 lambda) T = 2 mu R + 3 lambda (F - k R).
                    const double pulled = mu2 * r[c] + lambda3 * (f[c] - k * r[c]);
                    p[c] = h * h * (pulled - m.stiffnessDamping * damping[c]);
                }
                CornerForces(e, p, 1.0, &m_cornerValue[4 * Index(i)]);
            }
        });
}

// Adds to `out` without clearing it, and reads what the last element pass wrote. After
// ComputeForces that is the elastic and stiffness damping force, without mass damping.
void ElasticElements::AddProduct(std::int32_t n, Vector3& out) const {
    for (std::int32_t i = m_cornerStart[Index(n)]; i < m_cornerStart[Index(n) + 1]; ++i) {
        const Vector3& c = m_cornerValue[Index(m_corners[Index(i)])];
        out[0] += c[0];
        out[1] += c[1];
        out[2] += c[2];
    }
}

// The three diagonal entries of node n's own block in the matrix that ElementProducts applies,
// found without forming the matrix. Both must be given the same scales and see the same rotations
// to agree.
Vector3 ElasticElements::Diagonal(std::int32_t n, double stiffnessScale,
                                  double dampingScale) const {
    Vector3 d{0.0, 0.0, 0.0};
    for (std::int32_t i = m_cornerStart[Index(n)]; i < m_cornerStart[Index(n) + 1]; ++i) {
        const std::int32_t corner = m_corners[Index(i)];
        const Element& e = m_elements[Index(corner / 4)];
        const Material& m = m_materials[Index(e.material)];
        const Matrix3 r = RotationMatrix(m_rotations[Index(corner / 4)]);
        const Vector3 g = Gradient(e, corner % 4);
        const double gg = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
        const double scale = (stiffnessScale + dampingScale * m.stiffnessDamping) * e.volume;
        for (std::size_t c = 0; c < 3; ++c) {
            // Component c of the corner's gradient turned by R. The term with gg needs no turning,
            // since a rotation keeps lengths.
            const double rg = r[3 * c] * g[0] + r[3 * c + 1] * g[1] + r[3 * c + 2] * g[2];
            d[c] += scale * ((m.Lambda() + m.Mu()) * rg * rg + m.Mu() * gg);
        }
    }
    return d;
}

// Rotations are not refreshed here, so the energy fits `motion` only when ComputeForces last ran
// on the same positions. Damping has no part in it.
double ElasticElements::ElasticEnergy(const NodeMotion* motion) const {
    const auto position = [&](std::int32_t n) { return PositionOf(motion[Index(n)]); };
    double energy = 0.0;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const Element& e = m_elements[i];
        const Material& m = m_materials[Index(e.material)];
        const Matrix3 f = Multiply(Differences(e, position), e.restInverse);
        Matrix3 s = MultiplyTransposed(RotationMatrix(m_rotations[i]), f);
        double ee = 0.0;
        double trace = 0.0;
        for (std::size_t a = 0; a < 3; ++a) {
            for (std::size_t b = 0; b < 3; ++b) {
                const double eab = 0.5 * (s[3 * a + b] + s[3 * b + a]) - (a == b ? 1.0 : 0.0);
                ee += eab * eab;
            }
            trace += s[4 * a] - 1.0;
        }
        // A strain of diag(0.1, 0, 0) stores 0.01 mu + 0.005 lambda per unit of volume.
        energy += e.volume * (m.Mu() * ee + 0.5 * m.Lambda() * trace * trace);
    }
    return energy;
}

// Bounds the row sum of block norms for node n in the stiffness matrix scaled by the masses. With
// Lamé constants not below 0, the largest such sum over the nodes bounds that matrix's largest
// eigenvalue. Rotations are left out because turning a gradient does not change its length. A node
// without mass gives 0.
double ElasticElements::StiffnessBound(std::int32_t n, const float* mass) const {
    double bound = 0.0;
    const double mn = std::abs(static_cast<double>(mass[Index(n)]));
    if (!(mn > 0.0)) {
        return 0.0;
    }
    for (std::int32_t i = m_cornerStart[Index(n)]; i < m_cornerStart[Index(n) + 1]; ++i) {
        const std::int32_t corner = m_corners[Index(i)];
        const Element& e = m_elements[Index(corner / 4)];
        const Material& m = m_materials[Index(e.material)];
        const Vector3 ga = Gradient(e, corner % 4);
        const double na = std::sqrt(ga[0] * ga[0] + ga[1] * ga[1] + ga[2] * ga[2]);
        // Runs over the node's own corner as well, whose block belongs to the row sum.
        for (int b = 0; b < 4; ++b) {
            const Vector3 gb = Gradient(e, b);
            const double nb = std::sqrt(gb[0] * gb[0] + gb[1] * gb[1] + gb[2] * gb[2]);
            const double dot = ga[0] * gb[0] + ga[1] * gb[1] + ga[2] * gb[2];
            const double block =
                e.volume * ((m.Lambda() + m.Mu()) * na * nb + m.Mu() * std::abs(dot));
            const double mb =
                std::abs(static_cast<double>(mass[Index(e.nodes[static_cast<std::size_t>(b)])]));
            // Masses 4 and 9 divide the block by 6. A neighbour without mass is counted with this
            // node's own, which keeps the divisor above 0.
            bound += block / std::sqrt(mn * (mb > 0.0 ? mb : mn));
        }
    }
    return bound;
}

// Measures the strain at `motion` but with the rotation last stored, so that should have been
// found at the same positions.
ElasticElements::Strain ElasticElements::ElementStrain(std::size_t element,
                                                       const NodeMotion* motion) const {
    const Element& e = m_elements[element];
    const auto position = [&](std::int32_t n) { return PositionOf(motion[Index(n)]); };
    const Matrix3 f = Multiply(Differences(e, position), e.restInverse);
    const Matrix3 s = MultiplyTransposed(RotationMatrix(m_rotations[element]), f);
    Matrix3 eps{};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            eps[3 * a + b] = 0.5 * (s[3 * a + b] + s[3 * b + a]) - (a == b ? 1.0 : 0.0);
        }
    }
    // Eigenvalues of the symmetric strain (the trigonometric closed form).
    const double p1 = eps[1] * eps[1] + eps[2] * eps[2] + eps[5] * eps[5];
    const double q = (eps[0] + eps[4] + eps[8]) / 3.0;
    Strain out;
    const double d0 = eps[0] - q, d1 = eps[4] - q, d2 = eps[8] - q;
    const double p2 = d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * p1;
    // No spread about the mean: all three eigenvalues equal q, and the division by p below would
    // be by zero.
    if (p2 <= 0.0) {
        out.principal = q;
    } else {
        const double p = std::sqrt(p2 / 6.0);
        Matrix3 b = eps;
        b[0] -= q;
        b[4] -= q;
        b[8] -= q;
        for (double& v : b) {
            v /= p;
        }
        // Rounding can carry the half determinant just past 1 or -1, where acos gives NaN.
        const double r = std::clamp(Determinant(b) / 2.0, -1.0, 1.0);
        // The largest of the three roots. For strain diag(0.3, 0, 0), q is 0.1, p2 0.06 and p 0.1;
        // b is diag(2, -1, -1), r is 1, and the result is 0.1 + 0.2 = 0.3.
        out.principal = q + 2.0 * p * std::cos(std::acos(r) / 3.0);
    }
    // sqrt(2/3 dev(e):dev(e)).
    out.vonMises = std::sqrt(2.0 / 3.0 * p2);
    return out;
}

// Each node gets the plain mean of its elements' largest principal strains, whatever their
// volumes: 0.1 and 0.3 give 0.2. Nodes without elements stay NaN, which sets them apart from
// unstrained ones. Elements are measured once beforehand, since each is shared by four nodes.
void ElasticElements::NodeStrains(const NodeMotion* motion, std::vector<float>& out) const {
    std::vector<double> element(m_elements.size());
    for (std::size_t e = 0; e < m_elements.size(); ++e) {
        element[e] = ElementStrain(e, motion).principal;
    }
    out.assign(Index(m_nodeCount), std::numeric_limits<float>::quiet_NaN());
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        const std::int32_t first = m_cornerStart[Index(n)];
        const std::int32_t end = m_cornerStart[Index(n) + 1];
        if (end == first) {
            continue;
        }
        double sum = 0.0;
        for (std::int32_t i = first; i < end; ++i) {
            sum += element[Index(m_corners[Index(i)] / 4)];
        }
        out[Index(n)] = static_cast<float>(sum / (end - first));
    }
}

// Adds to what `loads` already holds, so it belongs after ComputeForces and once per evaluation.
// Nodes past either count, and nodes without elements, are left alone.
void AddElasticForces(const ElasticElements& elements, Float4* loads, std::int32_t nodeCount) {
    for (std::int32_t n = 0; n < nodeCount && n < elements.NodeCount(); ++n) {
        if (elements.HasNode(n)) {
            const Vector3& f = elements.Force(n);
            for (std::size_t c = 0; c < 3; ++c) {
                loads[n].v[c] += static_cast<float>(f[c]);
            }
        }
    }
}

} // namespace fem
