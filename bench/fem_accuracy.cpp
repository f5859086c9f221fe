// The elastic material against the formulas, printed as ratios:
//  - the cantilever (4 m, 0.4 m x 0.4 m, held at x = 0, E 1 GPa, nu 0.3,
//    rho 1000, g 9.81, the implicit step of 0.05 s until rest): its tip
//    deflection over Euler-Bernoulli's q L^4 / (8 E I), q = rho g A,
//    I = b h^3 / 12, for lattices of 41 x 5 x 5 and 81 x 9 x 9 nodes cut into
//    five or six tetrahedra per cell, and for a tetrahedral mesh given as a
//    TetGen .node file (tools/make_beam.py writes one);
//  - the stretch: a 4 m bar of nu 0.3 pulled along x, its lateral
//    contraction over its axial strain in the middle, over nu.
// Usage: gelvora_fem_accuracy [beam.node] [threads]
#include "meshfile/import/Import.h"
#include "network/LatticeFromParameters.h"
#include "network/fem/ElasticElements.h"
#include "network/fem/LatticeTetrahedra.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

fem::Material Beam() {
    fem::Material m;
    m.young = 1.0e9;
    m.poisson = 0.3;
    m.density = 1000.0;
    return m;
}

double KineticEnergy(const CMesh& mesh) {
    double sum = 0.0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        for (int c = 0; c < 3; ++c) {
            sum += 0.5 * node.m_mass * double(node.m_velocity[c]) * node.m_velocity[c];
        }
    }
    return sum;
}

// Holds the nodes at x <= xHeld, steps until rest and returns the mean
// deflection of the nodes at x >= xTip.
double Deflection(CMesh& mesh, float xHeld, float xTip, int threads, int& steps) {
    mesh.SetStepThreads(threads);
    std::vector<float> start;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        CNode& node = mesh.Nodes()[n];
        node.m_fixed = node.m_position[0] <= xHeld;
        start.push_back(node.m_position[1]);
    }
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 0.05f;
    request.gravity = 9.81f;
    for (steps = 1; steps <= 100; ++steps) {
        mesh.Advance(request);
        if (steps > 2 && KineticEnergy(mesh) < 1e-6) {
            break;
        }
    }
    double sag = 0.0;
    int tip = 0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        if (mesh.Nodes()[n].m_position[0] >= xTip) {
            sag += start[static_cast<std::size_t>(n)] - mesh.Nodes()[n].m_position[1];
            ++tip;
        }
    }
    return sag / tip;
}

double BeamFormula() {
    const fem::Material m = Beam();
    const double q = m.density * 9.81 * 0.16, inertia = 0.4 * 0.4 * 0.4 * 0.4 / 12.0;
    return q * 256.0 / (8.0 * m.young * inertia);
}

void Report(const char* name, double deflection, int steps, double seconds) {
    std::printf("%-34s tip %.5f m  ratio %.4f  (%d steps, %.1f s)\n", name, deflection,
                deflection / BeamFormula(), steps, seconds);
}

void LatticeBeam(int nx, int nyz, fem::CellSplit split, int threads) {
    SimulationParameters p;
    p.sizeX = nx;
    p.sizeY = p.sizeZ = nyz;
    p.latticeSpacing = 4.0f / float(nx - 1);
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(p);
    mesh->MakeElastic(fem::LatticeTetrahedra(nx, nyz, nyz, split), Beam(), 0, mesh->m_nodeCount);
    const float x0 = mesh->Nodes()[0].m_position[0];
    const float x1 = mesh->Nodes()[nx - 1].m_position[0];
    const auto begin = std::chrono::steady_clock::now();
    int steps = 0;
    const double d = Deflection(*mesh, x0 + 1e-4f, x1 - 1e-4f, threads, steps);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const std::string name = "lattice " + std::to_string(nx) + "x" + std::to_string(nyz) + "x" +
                             std::to_string(nyz) +
                             (split == fem::CellSplit::Five ? ", 5 per cell" : ", 6 per cell");
    Report(name.c_str(), d, steps, seconds);
}

void ImportedBeam(const std::string& path, int threads) {
    ImportSettings settings;
    settings.keepUnits = true;
    ImportedBody body = ImportBody(path, settings);
    if (!body.mesh) {
        std::printf("%s: %s\n", path.c_str(), body.error.c_str());
        return;
    }
    body.mesh->MakeElastic(body.cells, Beam(), 0, body.mesh->m_nodeCount);
    const auto begin = std::chrono::steady_clock::now();
    int steps = 0;
    const double d = Deflection(*body.mesh, 1e-4f, 4.0f - 1e-4f, threads, steps);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const std::string name = "imported, " + std::to_string(body.tetrahedra) + " tetrahedra";
    Report(name.c_str(), d, steps, seconds);
}

void Stretch(int threads) {
    fem::Material m;
    m.young = 1.0e6;
    m.poisson = 0.3;
    SimulationParameters p;
    p.sizeX = 41;
    p.sizeY = p.sizeZ = 5;
    p.latticeSpacing = 0.1f;
    p.material = fem::MaterialKind::Elastic;
    p.elastic = m;
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(p);
    mesh->SetStepThreads(threads);
    const auto node = [&](int i, int j, int k) { return mesh->LatticeNode(i, j, k); };
    for (int k = 0; k < 5; ++k) {
        for (int j = 0; j < 5; ++j) {
            node(0, j, k)->m_fixed = true;
            const double share = (j == 0 || j == 4 ? 0.5 : 1.0) * (k == 0 || k == 4 ? 0.5 : 1.0);
            node(40, j, k)->m_externalForce.Set(float(1000.0 * 0.01 * share), 0.0f, 0.0f);
        }
    }
    const auto width = [&] {
        double sum = 0.0;
        for (int k = 0; k < 5; ++k) {
            sum += node(20, 4, k)->m_position[1] - node(20, 0, k)->m_position[1];
        }
        return sum / 5.0;
    };
    const auto length = [&] {
        double sum = 0.0;
        for (int k = 0; k < 5; ++k) {
            for (int j = 0; j < 5; ++j) {
                sum += node(25, j, k)->m_position[0] - node(15, j, k)->m_position[0];
            }
        }
        return sum / 25.0;
    };
    const double w0 = width(), l0 = length();
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 0.05f;
    for (int s = 0; s < 200 && (s < 3 || KineticEnergy(*mesh) > 1e-12); ++s) {
        mesh->Advance(request);
    }
    const double axial = length() / l0 - 1.0, lateral = width() / w0 - 1.0;
    std::printf("%-34s nu %.4f  ratio %.4f  (axial strain %.3g)\n", "stretch 41x5x5, nu 0.3",
                -lateral / axial, -lateral / axial / m.poisson, axial);
}

} // namespace

int main(int argc, char** argv) {
    const std::string beam = argc > 1 ? argv[1] : "";
    const int threads = argc > 2 ? std::atoi(argv[2]) : 8;
    std::printf("Euler-Bernoulli tip deflection: %.5f m\n", BeamFormula());
    for (const fem::CellSplit split : {fem::CellSplit::Five, fem::CellSplit::Six}) {
        LatticeBeam(41, 5, split, threads);
        LatticeBeam(81, 9, split, threads);
    }
    if (!beam.empty()) {
        ImportedBeam(beam, threads);
    }
    Stretch(threads);
    return 0;
}
