#pragma once

#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/fem/ElasticElements.h"
#include "network/step/StepPass.h"

#include <cmath>
#include <memory>

// Elastic lattices for the tests: a box of nodes `spacing` apart.
namespace femtest {

inline SimulationParameters ElasticLattice(int nx, int ny, int nz, float spacing,
                                           const fem::Material& material) {
    SimulationParameters p;
    p.sizeX = nx;
    p.sizeY = ny;
    p.sizeZ = nz;
    p.latticeSpacing = spacing;
    p.material = fem::MaterialKind::Elastic;
    p.elastic = material;
    return p;
}

// Fixes every node of the lattice's first layer along x.
inline void FixFirstLayer(CMesh& mesh) {
    for (int k = 0; k < mesh.m_sizeZ; ++k) {
        for (int j = 0; j < mesh.m_sizeY; ++j) {
            mesh.LatticeNode(0, j, k)->m_fixed = true;
        }
    }
}

inline double KineticEnergy(const CMesh& mesh) {
    double sum = 0.0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        double v2 = 0.0;
        for (int c = 0; c < 3; ++c) {
            v2 += double(node.m_velocity[c]) * double(node.m_velocity[c]);
        }
        sum += 0.5 * double(node.m_mass) * v2;
    }
    return sum;
}

// Steps until the kinetic energy falls below `rest` J (at most `maxSteps`);
// returns the steps taken.
inline int StepUntilRest(CMesh& mesh, const StepRequest& request, double rest, int maxSteps) {
    int steps = 0;
    while (steps < maxSteps) {
        mesh.Advance(request);
        ++steps;
        if (steps > 2 && KineticEnergy(mesh) < rest) {
            break;
        }
    }
    return steps;
}

} // namespace femtest
