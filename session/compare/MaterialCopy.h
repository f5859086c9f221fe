#pragma once

#include "network/fem/Material.h"

class CMesh;
struct SimulationParameters;

// "Vergleichen" across materials: the compared copy of a body made of the
// other material, so that springs and finite elements run side by side.

// The material a body is made of: elastic when it has elements.
fem::MaterialKind MaterialOf(const CMesh& mesh);

// Makes `copy` (a copy of a body, CopyBody) of `material`, its shape of now
// the new material's rest shape:
// - elastic: every lattice (the mesh's own, or a world's lattice bodies)
//   gets elements of `parameters.elastic` on its cells' tetrahedra, with the
//   masses lumped from their density (CMesh::MakeElastic);
// - springs: the elements go, and every node and spring gets the parameters'
//   mass, constant, damping and pre-tension.
// A body already of `material` stays as it is. False when the body has
// nothing to make elements of (an imported body of springs keeps no
// tetrahedra); the copy is then left as it was.
bool MakeMaterialCopy(CMesh& copy, fem::MaterialKind material,
                      const SimulationParameters& parameters);
