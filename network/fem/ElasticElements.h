#pragma once

#include "Material.h"
#include "Rotation.h"
#include "network/integrate/Blocks.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct NodeMotion;
struct Float4;
namespace step {
class ThreadPool;
}

namespace fem {

using Vector3 = std::array<double, 3>;
// Four node indices of a tetrahedron.
using Tetrahedron = std::array<std::int32_t, 4>;

// A linear tetrahedron with its rest shape: with D = [x1 - x0, x2 - x0,
// x3 - x0] the deformation gradient is F = D restInverse, and the gradient
// of corner a's shape function is row a - 1 of restInverse (corner 0: minus
// their sum).
struct Element {
    Tetrahedron nodes{};
    Matrix3 restInverse{}; // by rows, 1/m
    double volume = 0.0;   // rest volume, m^3, > 0
    std::int32_t material = 0;
};

// The finite elements of a mesh: corotational linear elasticity on linear
// tetrahedra. With R the rotation of F (Rotation.h), the strain is
// e = sym(R^T F) - I, the stress s = 2 mu e + lambda tr(e) I, and corner a
// gets f_a = -V R s g_a; the stiffness damping adds beta times the same of the
// strain rate sym(R^T dF/dt), the mass damping -alpha m v per node. The
// stiffness product holds R fixed: (K p)_a = V R s(sym(R^T dF_p)) g_a.
//
// All in double; the nodes' state is single precision. Every pass computes
// per element into the element's own corners, then sums per node over its
// corners in element order: the same bits on any number of threads.
//
// Between steps the set holds each element's last rotation (the next
// extraction starts from it); a new rest shape or a removed element resets
// nothing else.
class ElasticElements {
public:
    // Adds tetrahedra over mesh nodes of `material`, their rest shape the
    // nodes' current positions; a tetrahedron of negative volume is turned
    // (two corners swapped), one of no volume (below 1e-12 of its longest edge
    // cubed) or with a node outside [0, nodeCount) is left out. Returns the
    // number added. Call Finish before use.
    std::int64_t Add(std::span<const Tetrahedron> tetrahedra, const NodeMotion* motion,
                     std::int32_t nodeCount, const Material& material);
    // Adds a copy of `other`'s elements, materials and rotations with their
    // node indices moved by `offset` (a body appended to a world). Call
    // Finish before use.
    void Append(const ElasticElements& other, std::int32_t offset);
    // The elements, materials and rotations as a saved state holds them,
    // taken as they are: every element's nodes and material index name
    // entries of `materials` and nodes of the mesh. Call Finish before use.
    static ElasticElements FromParts(std::vector<Element> elements, std::vector<Material> materials,
                                     std::vector<Quaternion> rotations);
    // Builds the per-node corner lists for `nodeCount` nodes.
    void Finish(std::int32_t nodeCount);
    // Removes the elements `remove` says true for, keeping the others'
    // order; returns how many went.
    template <class Remove> std::int64_t RemoveIf(Remove remove) {
        std::size_t out = 0;
        for (std::size_t e = 0; e < m_elements.size(); ++e) {
            if (!remove(m_elements[e])) {
                m_elements[out] = m_elements[e];
                m_rotations[out] = m_rotations[e];
                ++out;
            }
        }
        const auto removed = static_cast<std::int64_t>(m_elements.size() - out);
        m_elements.resize(out);
        m_rotations.resize(out);
        Finish(m_nodeCount);
        return removed;
    }

    bool Empty() const { return m_elements.empty(); }
    std::span<const Element> Elements() const { return m_elements; }
    std::span<const Material> Materials() const { return m_materials; }
    // Each element's last rotation, where the next extraction starts.
    std::span<const Quaternion> Rotations() const { return m_rotations; }
    std::int32_t NodeCount() const { return m_nodeCount; }
    // Whether node n is a corner of an element.
    bool HasNode(std::int32_t n) const {
        return m_cornerStart[Index(n) + 1] > m_cornerStart[Index(n)];
    }
    // Rho times a quarter of the volume of each element at n, kg.
    double LumpedMass(std::int32_t n) const;
    // The mass damping of node n's material (its first element's), 1/s; 0 off the elements.
    double MassDamping(std::int32_t n) const { return m_nodeAlpha[Index(n)]; }
    // The stiffness damping of node n's material, s; 0 off the elements.
    double StiffnessDamping(std::int32_t n) const { return m_nodeBeta[Index(n)]; }
    // Puts every element back to no rotation (a reset state).
    void ResetRotations();

    // The elastic and damping forces at `motion`, N, per node (Force), the
    // mass damping with the nodes' masses `mass`. Updates the rotations.
    void ComputeForces(step::ThreadPool& pool, const NodeMotion* motion, const float* mass);
    const Vector3& Force(std::int32_t n) const { return m_nodeForce[Index(n)]; }

    // Per element: (stiffnessScale + dampingScale beta_e) K_e p. `p` holds a
    // value per node; AddProduct then adds node n's sum.
    void ElementProducts(step::ThreadPool& pool, const Vector3* p, double stiffnessScale,
                         double dampingScale);
    void AddProduct(std::int32_t n, Vector3& out) const;
    // The diagonal of the same scaled stiffness at node n, with the last rotations.
    Vector3 Diagonal(std::int32_t n, double stiffnessScale, double dampingScale) const;

    // Corner a's shape-function gradient of element e, 1/m.
    static Vector3 CornerGradient(const Element& e, int a);
    // The weight of element e's strain constraint in the projective step,
    // (2 mu + 3 lambda) V, N m: with it, W/2 |F - T|^2 is the element's
    // corotational energy (ProjectConstraints).
    double ConstraintWeight(const Element& e) const;
    // The projective step's local part at the iterate `x` (m) with the
    // velocities `v` (m/s), a value per node. Per element, with R the
    // rotation of F (updated, as ComputeForces does) and S = R^T F:
    //   T = (2 mu R + 3 lambda (F - (tr S - 3) / 3 R)) / (2 mu + 3 lambda),
    // the nearest point to F of the rotations weighted with that of the
    // volume constraint tr S = 3, so that W/2 |F - T|^2 has the gradient
    // R s(sym S - I) of the corotational material. Each corner gets
    //   h^2 V ((2 mu + 3 lambda) T - beta R s(sym(R^T dF/dt))) g_a,
    // its pull towards T and its stiffness damping at `v`; AddProduct then
    // adds node n's sum.
    void ProjectConstraints(step::ThreadPool& pool, const Vector3* x, const Vector3* v, double h);

    // The elastic energy at `motion` with the last rotations, J.
    double ElasticEnergy(const NodeMotion* motion) const;
    // A bound on the largest eigenvalue of M^-1 K restricted to node n's row,
    // by block Gershgorin over its elements (rotation-invariant) and
    // symmetric scaling by the nodes' masses `mass` (kg), 1/s^2.
    double StiffnessBound(std::int32_t n, const float* mass) const;

    // The largest principal strain of each element at `motion` with the last
    // rotations, and von Mises' equivalent strain.
    struct Strain {
        double principal = 0.0;
        double vonMises = 0.0;
    };
    Strain ElementStrain(std::size_t element, const NodeMotion* motion) const;
    // By node: the mean largest principal strain of the node's elements, NaN
    // at a node of none (what the strain colours show of an elastic body).
    void NodeStrains(const NodeMotion* motion, std::vector<float>& out) const;

private:
    static std::size_t Index(std::int32_t n) { return static_cast<std::size_t>(n); }
    void Prepare(step::ThreadPool& pool);

    std::vector<Element> m_elements;
    std::vector<Quaternion> m_rotations; // by element
    std::vector<Material> m_materials;
    std::int32_t m_nodeCount = 0;
    // Corners of node n: m_corners[m_cornerStart[n] .. m_cornerStart[n + 1]),
    // each 4 * element + corner, in element order.
    std::vector<std::int32_t> m_cornerStart{0};
    std::vector<std::int32_t> m_corners;
    std::vector<double> m_nodeAlpha;
    std::vector<double> m_nodeBeta;
    std::vector<Vector3> m_cornerValue; // 4 per element: the last pass's
    std::vector<Vector3> m_nodeForce;
    integrate::Blocks m_blocks;
};

// Adds each element node's force of the last ComputeForces, rounded to
// float, to its load (nodes [0, nodeCount)).
void AddElasticForces(const ElasticElements& elements, Float4* loads, std::int32_t nodeCount);

} // namespace fem
