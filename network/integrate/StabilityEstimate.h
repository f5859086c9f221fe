#pragma once

#include "Integrator.h"

class CMesh;

// The largest stable time increment of a body for an integrator, from bounds
// on the fastest motions at the current state (spring directions and stretch
// as now, linearised as in SpringJacobian.h). With A = e1 - e2 per spring,
// (A A^T) x K_s <= 2 (e1 e1^T + e2 e2^T) x K_s, so the stiffness is bounded
// node by node: M^-1 K <= max over free nodes i of
//   B_i = (1 / m_i) sum over springs s at i of (1 + [other end moves]) K_s,
// a 3x3 matrix; each of its eigenvectors e is taken as a mode with
//   omega^2 = e^T B_i e,  gamma = e^T (the same sum of D_s) e / m_i + drag / m_i,
// whose rates are the roots l of l^2 + gamma l + omega^2 = 0. The increment
// is the smallest over all nodes and modes of:
//  - explicit: a step without retries (the force changes of a small motion
//    stay below the threshold) is Euler's, stable while |1 + h l| <= 1; a
//    growing motion brings in the three retries, Y4 = sum_{j=0..4} (hA)^j Y0,
//    stable while |1 + z + z^2 + z^3 + z^4| <= 1 at z = h l. A blow-up needs
//    both unstable: the larger of the two limits.
//  - symplectic: v' = (1 - h gamma) v - h omega^2 x, x' = x + h v' is stable
//    while h^2 omega^2 + 2 h gamma <= 4.
//  - implicit and projective: any increment (infinity).
struct StabilityEstimate {
    double omegaSquared = 0.0;    // highest squared angular frequency of the bounds, 1/s^2
    double dampingRate = 0.0;     // highest damping rate of the bounds, 1/s
    double stableIncrement = 0.0; // s; infinity: no limit
};

StabilityEstimate EstimateStability(const CMesh& mesh, Integrator integrator, float drag);

// The largest stable increment of one mode (omega^2, gamma) by the rules
// above, or some value at or past `bound` (the integrators' table holds them).
namespace stability {
double ExplicitModeIncrement(double omegaSquared, double gamma, double bound);
double SymplecticModeIncrement(double omegaSquared, double gamma, double bound);
} // namespace stability
