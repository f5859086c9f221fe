/*
 * Turns a parameter set into a lattice mesh: a memory estimate comes first, then nodes, springs
 * and, where asked for, elastic elements.
 */
#include "LatticeFromParameters.h"

#include "MeshMemory.h"
#include "budget/MemoryBudget.h"
#include "fem/LatticeTetrahedra.h"

#include <algorithm>
#include <new>

std::unique_ptr<CMesh> NewLatticeFrom(const SimulationParameters& p) {
    // Beyond the memory budget the lattice fails as if memory had run out, before it is made.
    const std::uint64_t nodes = std::uint64_t(std::max(p.sizeX, 0)) *
                                std::uint64_t(std::max(p.sizeY, 0)) *
                                std::uint64_t(std::max(p.sizeZ, 0));
    // A negative size counts as 0 nodes rather than wrapping to a huge unsigned number. 2x2x2 with
    // diagonals gives 8 nodes and 12 + 4 = 16 springs.
    if (EstimateMeshBytes(nodes, LatticeSpringCount(p.sizeX, p.sizeY, p.sizeZ, p.diagonalSprings)) >
        MemoryBudgetBytes()) {
        throw std::bad_alloc();
    }
    auto mesh = std::make_unique<CMesh>(p.sizeX, p.sizeY, p.sizeZ, p.nodeMass);
    mesh->BuildLattice(p.diagonalSprings, p.springConstant, p.damping, p.preTension,
                       p.latticeSpacing);
    if (p.material == fem::MaterialKind::Elastic) {
        // Must follow BuildLattice: the current positions become the elements' rest shape.
        mesh->MakeElastic(fem::LatticeTetrahedra(p.sizeX, p.sizeY, p.sizeZ, fem::kLatticeSplit),
                          p.elastic, 0, mesh->m_nodeCount);
    }
    return mesh;
}
