#pragma once

#include "Mesh.h"
#include "SimulationParameters.h"

#include <memory>

// The lattice a parameter set describes: the lattice constructor with its sizes
// and node mass, then BuildLattice with its diagonal flag, spring constants
// and spacing; of the elastic material, its cells' tetrahedra then become
// the body's elements.
// Throws std::bad_alloc when memory runs out, and before anything is made when
// the lattice would need more than MemoryBudgetBytes.
std::unique_ptr<CMesh> NewLatticeFrom(const SimulationParameters& parameters);
