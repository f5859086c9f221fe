/*
 * Tells which material a mesh is made of and converts a copy to the other one. Going to springs
 * drops the elements and sets the spring parameters; going to elastic first gathers tetrahedra
 * from the lattices and then builds elements on them.
 */
#include "session/compare/MaterialCopy.h"

#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "network/fem/ElasticElements.h"
#include "network/fem/LatticeTetrahedra.h"

#include <vector>

fem::MaterialKind MaterialOf(const CMesh& mesh) {
    return mesh.Elastic() != nullptr && !mesh.Elastic()->Empty() ? fem::MaterialKind::Elastic
                                                                 : fem::MaterialKind::Springs;
}

bool MakeMaterialCopy(CMesh& copy, fem::MaterialKind material,
                      const SimulationParameters& parameters) {
    if (MaterialOf(copy) == material) {
        return true;
    }
    if (material == fem::MaterialKind::Springs) {
        copy.SetElastic(nullptr);
        copy.SetParameters(parameters.nodeMass, parameters.springConstant, parameters.damping,
                           parameters.preTension);
        return true;
    }
    std::vector<fem::Tetrahedron> tetrahedra;
    // The mesh's own sizes count only when it lists no lattice bodies; otherwise the loop below
    // covers each body, with firstNode shifting its tetrahedra to its place among the mesh's
    // nodes.
    if (copy.m_isLattice && copy.m_latticeBodies.empty()) {
        tetrahedra =
            fem::LatticeTetrahedra(copy.m_sizeX, copy.m_sizeY, copy.m_sizeZ, fem::kLatticeSplit);
    }
    for (const LatticeBody& body : copy.m_latticeBodies) {
        const std::vector<fem::Tetrahedron> cells = fem::LatticeTetrahedra(
            body.size[0], body.size[1], body.size[2], fem::kLatticeSplit, body.firstNode);
        tetrahedra.insert(tetrahedra.end(), cells.begin(), cells.end());
    }
    // Checked before the copy is touched, so a body without a lattice keeps its springs.
    if (tetrahedra.empty()) {
        return false;
    }
    return copy.MakeElastic(tetrahedra, parameters.elastic, 0, copy.m_nodeCount) > 0;
}
