#include "StabilityEstimate.h"

#include "IntegratorTable.h"
#include "SpringJacobian.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/fem/ElasticElements.h"
#include "network/step/MassRule.h"
#include "network/storage/MeshStorage.h"

#include <Eigen/Dense>
#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

using Complex = std::complex<double>;
constexpr double kAny = std::numeric_limits<double>::infinity();

// The rates of the mode x'' + gamma x' + omega^2 x = 0.
std::pair<Complex, Complex> Rates(double omegaSquared, double gamma) {
    // The complex root lets one formula cover both regimes: omega^2 = 4 with gamma = 0 gives +-2i,
    // an oscillation, and with gamma = 5 gives -1 and -4, a pure decay.
    const Complex root = std::sqrt(Complex(gamma * gamma / 4.0 - omegaSquared, 0.0));
    return {-gamma / 2.0 + root, -gamma / 2.0 - root};
}

// The largest h from 0 on with growth(h l) <= 1 (squared magnitudes) for both rates l: the first
// loss on a fine grid up to 4 / |l|, then bisected. A search that reaches a
// grid point at or past `bound` without a loss stops there and returns that
// point: the first loss lies beyond it, so min(bound, result) is exact.
template <class Growth>
double FirstLoss(double omegaSquared, double gamma, double bound, Growth growth) {
    const std::pair<Complex, Complex> rates = Rates(omegaSquared, gamma);
    const Complex a = rates.first; // named values: a lambda may not capture a structured binding
    const Complex b = rates.second;
    const double fastest = std::max(std::abs(a), std::abs(b));
    if (!(fastest > 0.0)) {
        return kAny;
    }
    // Conjugate rates grow alike (the growth polynomials have real
    // coefficients, and IEEE arithmetic is exact under conjugation).
    const bool conjugate = b == std::conj(a);
    const auto stable = [&](double h) {
        return growth(h * a) <= 1.0 && (conjugate || growth(h * b) <= 1.0);
    };
    constexpr int kGrid = 2000;
    const double top = 4.0 / fastest;
    double low = 0.0;
    double high = top;
    bool lost = false;
    for (int i = 1; i <= kGrid && !lost; ++i) {
        const double h = top * i / kGrid;
        lost = !stable(h);
        (lost ? high : low) = h;
        if (!lost && h >= bound) {
            return h;
        }
    }
    if (!lost) {
        return top;
    }
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (low + high);
        (stable(mid) ? low : high) = mid;
    }
    return low;
}

} // namespace

// Either limit at or past `bound` is returned as some value at or past it.
double stability::ExplicitModeIncrement(double omegaSquared, double gamma, double bound) {
    const double euler =
        FirstLoss(omegaSquared, gamma, bound, [](Complex z) { return std::norm(1.0 + z); });
    const double retried = FirstLoss(omegaSquared, gamma, bound, [](Complex z) {
        return std::norm(1.0 + z * (1.0 + z * (1.0 + z * (1.0 + z))));
    });
    return std::max(euler, retried);
}

double stability::SymplecticModeIncrement(double omegaSquared, double gamma, double /*bound*/) {
    if (!(omegaSquared > 0.0)) {
        return gamma > 0.0 ? 2.0 / gamma : kAny;
    }
    return (-gamma + std::sqrt(gamma * gamma + 4.0 * omegaSquared)) / omegaSquared;
}

namespace {

// Modes already searched, by their exact (omega^2, gamma): the nodes of a
// body at rest share a handful of them. A stored value is the mode's
// increment or, where the search stopped at the bound of its time, a value at
// or past that bound, which only falls.
class ModeMemo {
public:
    double Increment(Integrator integrator, double omegaSquared, double gamma, double bound) {
        const Key key{std::bit_cast<std::uint64_t>(omegaSquared),
                      std::bit_cast<std::uint64_t>(gamma)};
        if (const auto found = m_seen.find(key); found != m_seen.end()) {
            return found->second;
        }
        const double increment =
            IntegratorRowOf(integrator).modeIncrement(omegaSquared, gamma, bound);
        m_seen.emplace(key, increment);
        return increment;
    }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>{}(k.first ^ (k.second * 0x9E3779B97F4A7C15ull));
        }
    };
    std::unordered_map<Key, double, KeyHash> m_seen;
};

// Rayleigh damping of a mode of squared frequency omega^2 at node n:
// alpha + beta omega^2 with the node's material.
double ElasticDampingRate(const fem::ElasticElements& elastic, std::int32_t n,
                          double omegaSquared) {
    return elastic.MassDamping(n) + elastic.StiffnessDamping(n) * omegaSquared;
}

} // namespace

StabilityEstimate EstimateStability(const CMesh& mesh, Integrator integrator, float drag) {
    StabilityEstimate e;
    e.stableIncrement = kAny;
    ModeMemo memo;
    const CNode* nodes = mesh.Nodes();
    const fem::ElasticElements* elastic = mesh.Elastic();
    for (std::int32_t n = 0; nodes && n < mesh.m_nodeCount; ++n) {
        const CNode& node = nodes[n];
        const float mass = node.m_mass;
        if (node.m_fixed || !step::MassAccelerates(mass)) {
            continue;
        }
        MeshStorage& storage = *node.Storage();
        if (elastic && elastic->HasNode(n)) {
            // The elements' bound, one mode; the node's springs exert no force.
            const double omegaSquared = elastic->StiffnessBound(n, storage.mass.get());
            const double gamma =
                ElasticDampingRate(*elastic, n, omegaSquared) +
                std::abs(static_cast<double>(drag)) / std::abs(static_cast<double>(mass));
            e.omegaSquared = std::max(e.omegaSquared, omegaSquared);
            e.dampingRate = std::max(e.dampingRate, gamma);
            e.stableIncrement =
                std::min(e.stableIncrement,
                         memo.Increment(integrator, omegaSquared, gamma, e.stableIncrement));
            continue;
        }
        Eigen::Matrix3d stiffness = Eigen::Matrix3d::Zero();
        Eigen::Vector3d damping = Eigen::Vector3d::Zero();
        for (const CSpring* spring : node.m_springs) {
            const CNode* other = spring->OtherEnd(&node);
            const bool otherMoves = !other->m_fixed && step::MassAccelerates(other->m_mass);
            const double weight = otherMoves ? 2.0 : 1.0;
            const auto j = integrate::SpringJacobian::Of(
                storage.motion[static_cast<std::size_t>(node.Index())],
                storage.motion[static_cast<std::size_t>(other->Index())],
                storage.Parameters(spring->Slot()));
            Eigen::Matrix3d k;
            k << j.k[0], j.k[3], j.k[4], j.k[3], j.k[1], j.k[5], j.k[4], j.k[5], j.k[2];
            stiffness += weight * k;
            damping += weight * Eigen::Vector3d(j.d[0], j.d[1], j.d[2]);
        }
        const double m = std::abs(static_cast<double>(mass));
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> modes(stiffness);
        for (int i = 0; i < 3; ++i) {
            const Eigen::Vector3d direction = modes.eigenvectors().col(i);
            const double omegaSquared = std::max(0.0, modes.eigenvalues()[i]) / m;
            const double gamma =
                (direction.cwiseAbs2().dot(damping) + std::abs(static_cast<double>(drag))) / m;
            e.omegaSquared = std::max(e.omegaSquared, omegaSquared);
            e.dampingRate = std::max(e.dampingRate, gamma);
            e.stableIncrement =
                std::min(e.stableIncrement,
                         memo.Increment(integrator, omegaSquared, gamma, e.stableIncrement));
        }
    }
    return e;
}
