// The elastic material against the formulas of a beam and a bar.
#include "FemBodies.h"

#include <gtest/gtest.h>

namespace {

using femtest::ElasticLattice;

// E 1 GPa, nu 0.3, rho 1000: the cantilever's material.
fem::Material Stiff() {
    fem::Material m;
    m.young = 1.0e9;
    m.poisson = 0.3;
    m.density = 1000.0;
    return m;
}

// Tip deflection of a 4 m cantilever with a 0.4 m x 0.4 m section under its
// own weight at 9.81 m/s^2, the implicit step until rest, over Euler-Bernoulli's
// w = q L^4 / (8 E I), q = rho g A, I = b h^3 / 12 (2.35 cm).
double CantileverRatio(int nx, int nyz, float spacing) {
    const fem::Material m = Stiff();
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(ElasticLattice(nx, nyz, nyz, spacing, m));
    femtest::FixFirstLayer(*mesh);
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 0.05f;
    request.gravity = 9.81f;
    std::vector<float> start;
    start.reserve(static_cast<std::size_t>(mesh->m_nodeCount));
    for (int n = 0; n < mesh->m_nodeCount; ++n) {
        start.push_back(mesh->Nodes()[n].m_position[1]);
    }
    femtest::StepUntilRest(*mesh, request, 1e-6, 60);
    double sag = 0.0;
    for (int k = 0; k < nyz; ++k) {
        for (int j = 0; j < nyz; ++j) {
            const CNode* tip = mesh->LatticeNode(nx - 1, j, k);
            sag += start[static_cast<std::size_t>(tip->Index())] - tip->m_position[1];
        }
    }
    sag /= nyz * nyz;
    const double length = 4.0, side = 0.4;
    const double q = m.density * 9.81 * side * side;
    const double inertia = side * side * side * side / 12.0;
    return sag / (q * length * length * length * length / (8.0 * m.young * inertia));
}

TEST(Cantilever, MeetsTheBeamFormulaAndConvergesUnderRefinement) {
    constexpr double kBeamTolerance = 0.05; // the finer lattice's deflection within 5 %
    const double coarse = CantileverRatio(41, 5, 0.1f);
    const double fine = CantileverRatio(81, 9, 0.05f);
    EXPECT_NEAR(fine, 1.0, kBeamTolerance) << "coarse " << coarse;
    EXPECT_LT(std::abs(fine - 1.0), std::abs(coarse - 1.0));
}

// A bar pulled along x by a force spread over its free end: the lateral
// contraction over the axial strain in its middle, away from the held end.
TEST(Stretch, LateralContractionGivesPoissonsRatio) {
    constexpr double kPoissonTolerance = 0.02; // relative
    fem::Material m;
    m.young = 1.0e6;
    m.poisson = 0.3;
    const int nx = 41, nyz = 5;
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(ElasticLattice(nx, nyz, nyz, 0.1f, m));
    femtest::FixFirstLayer(*mesh);
    // 160 N over the 0.16 m^2 end: 1 kPa, an axial strain of 1e-3. Corner,
    // edge and inner nodes carry the areas they stand for.
    const auto share = [&](int j) { return j == 0 || j == nyz - 1 ? 0.5 : 1.0; };
    for (int k = 0; k < nyz; ++k) {
        for (int j = 0; j < nyz; ++j) {
            const double area = share(j) * share(k) * 0.01;
            mesh->LatticeNode(nx - 1, j, k)->m_externalForce.Set(float(1000.0 * area), 0.0f, 0.0f);
        }
    }
    const auto width = [&](int i) { // mean y extent of cross-section i
        double sum = 0.0;
        for (int k = 0; k < nyz; ++k) {
            sum += mesh->LatticeNode(i, nyz - 1, k)->m_position[1] -
                   mesh->LatticeNode(i, 0, k)->m_position[1];
        }
        return sum / nyz;
    };
    const auto length = [&](int i0, int i1) {
        double sum = 0.0;
        for (int k = 0; k < nyz; ++k) {
            for (int j = 0; j < nyz; ++j) {
                sum += mesh->LatticeNode(i1, j, k)->m_position[0] -
                       mesh->LatticeNode(i0, j, k)->m_position[0];
            }
        }
        return sum / (nyz * nyz);
    };
    const int a = 15, b = 25; // the middle, a bar's width and more from either end
    const double width0 = width(20), length0 = length(a, b);
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 0.05f;
    femtest::StepUntilRest(*mesh, request, 1e-12, 200);
    const double axial = length(a, b) / length0 - 1.0;
    const double lateral = width(20) / width0 - 1.0;
    EXPECT_NEAR(axial, 1e-3, 1e-4);
    EXPECT_NEAR(-lateral / axial, m.poisson, kPoissonTolerance * m.poisson);
}

} // namespace
