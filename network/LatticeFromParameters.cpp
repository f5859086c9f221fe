#include "LatticeFromParameters.h"

std::unique_ptr<CMesh> NewLatticeFrom(const SimulationParameters& p) {
    auto mesh = std::make_unique<CMesh>(p.sizeX, p.sizeY, p.sizeZ, p.nodeMass);
    mesh->BuildLattice(p.diagonalSprings, p.springConstant, p.damping, p.preTension);
    return mesh;
}
