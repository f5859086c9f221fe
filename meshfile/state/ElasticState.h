#pragma once

#include <cstdint>

class StateArrays;
struct MeshSnapshot;
struct SimulationParameters;

// Reading the elastic parts of a state (StateLayout.h): the parameters'
// material and the elastic bodies' elements. Both are optional: a state
// without them reads as one of springs.

// The most bytes `elements` elements take while they are read and after.
std::uint64_t ElementBytes(std::uint64_t elements);

// The parameters' material where the state has it; values no run could set
// (an unknown name, a material that is not Valid) fail.
void ReadMaterialParameters(StateArrays& arrays, SimulationParameters& parameters);

// The elements, their materials and rotations into mesh.elastic where the
// state has them, at most `maxElements` elements and as many materials. False (and the message)
// when they do not fit the mesh's nodes: a node out of range or twice in an element, a material
// index out of range or a material that is not Valid, a rest shape that is not finite or a volume
// not above 0, a rotation not of unit length.
bool ReadElements(StateArrays& arrays, MeshSnapshot& mesh, std::uint64_t maxElements);
