/*
 * Bounds a body's step size by treating it as independent damped oscillators. Each node that can
 * move gathers the stiffness and damping of its springs in their current state, the eigenvectors
 * of the 3x3 stiffness split it into three modes, and each mode's omega^2 and gamma go to the
 * chosen integrator's limit. The smallest limit wins, so one stiff or light node sets it for the
 * whole body.
 */
#include "StabilityEstimate.h"

#include "SpringJacobian.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/step/MassRule.h"
#include "network/storage/MeshStorage.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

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

// The largest h from 0 on with growth(h l) <= 1 for both rates l: the first
// loss on a fine grid up to 4 / |l|, then bisected.
template <class Growth> double FirstLoss(double omegaSquared, double gamma, Growth growth) {
    const std::pair<Complex, Complex> rates = Rates(omegaSquared, gamma);
    const Complex a = rates.first; // named values: a lambda may not capture a structured binding
    const Complex b = rates.second;
    const double fastest = std::max(std::abs(a), std::abs(b));
    // Both rates are zero only without stiffness and damping; there is then no scale for the grid.
    if (!(fastest > 0.0)) {
        return kAny;
    }
    const auto stable = [&](double h) { return growth(h * a) <= 1.0 && growth(h * b) <= 1.0; };
    constexpr int kGrid = 2000;
    // At the top the faster rate has |z| = 4, where both growth functions in use exceed 1, so
    // their scan finds a loss.
    const double top = 4.0 / fastest;
    double low = 0.0;
    double high = top;
    bool lost = false;
    for (int i = 1; i <= kGrid && !lost; ++i) {
        const double h = top * i / kGrid;
        lost = !stable(h);
        (lost ? high : low) = h;
    }
    if (!lost) {
        return top;
    }
    // low stays on the stable side and high on the unstable one, so returning low never overshoots
    // the loss found.
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (low + high);
        (stable(mid) ? low : high) = mid;
    }
    return low;
}

// For omega^2 = 4 and gamma = 0, Euler grows at practically any h, while the retry polynomial
// holds up to |z| = 2h = 1, so the result is 0.5.
double ExplicitIncrement(double omegaSquared, double gamma) {
    const double euler =
        FirstLoss(omegaSquared, gamma, [](Complex z) { return std::abs(1.0 + z); });
    const double retried = FirstLoss(omegaSquared, gamma, [](Complex z) {
        return std::abs(1.0 + z * (1.0 + z * (1.0 + z * (1.0 + z))));
    });
    return std::max(euler, retried);
}

double SymplecticIncrement(double omegaSquared, double gamma) {
    if (!(omegaSquared > 0.0)) {
        return gamma > 0.0 ? 2.0 / gamma : kAny;
    }
    // The positive root of h^2 omega^2 + 2 h gamma = 4: omega^2 = 4 and gamma = 3 give (-3 + 5) /
    // 4 = 0.5.
    return (-gamma + std::sqrt(gamma * gamma + 4.0 * omegaSquared)) / omegaSquared;
}

double Increment(Integrator integrator, double omegaSquared, double gamma) {
    switch (integrator) {
    case Integrator::Explicit:
        return ExplicitIncrement(omegaSquared, gamma);
    case Integrator::Symplectic:
        return SymplecticIncrement(omegaSquared, gamma);
    case Integrator::Implicit:
    case Integrator::Projective:
        break;
    }
    return kAny;
}

} // namespace

StabilityEstimate EstimateStability(const CMesh& mesh, Integrator integrator, float drag) {
    StabilityEstimate e;
    e.stableIncrement = kAny;
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; nodes && n < mesh.m_nodeCount; ++n) {
        const CNode& node = nodes[n];
        const float mass = node.m_mass;
        if (node.m_fixed || !step::MassAccelerates(mass)) {
            continue;
        }
        MeshStorage& storage = *node.Storage();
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
            // Rounding can leave a zero eigenvalue slightly negative, hence the clamp.
            const double omegaSquared = std::max(0.0, modes.eigenvalues()[i]) / m;
            // Eigenvectors have unit length, so their squared components weight the diagonal
            // damping: (0.6, 0.8, 0) with (10, 5, 0) gives 3.6 + 3.2 = 6.8 before drag.
            const double gamma =
                (direction.cwiseAbs2().dot(damping) + std::abs(static_cast<double>(drag))) / m;
            e.omegaSquared = std::max(e.omegaSquared, omegaSquared);
            e.dampingRate = std::max(e.dampingRate, gamma);
            e.stableIncrement =
                std::min(e.stableIncrement, Increment(integrator, omegaSquared, gamma));
        }
    }
    return e;
}
