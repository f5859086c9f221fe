#pragma once

class CMesh;

// The spring pass and the time step on the node and spring objects, rule by
// rule: for meshes the flat tables do not describe (a spring into another
// mesh, end factors other than 1). Slow, and the same results.
namespace step {
void GenericSpringPass(CMesh& mesh);
void GenericStep(CMesh& mesh, float timeIncrement, float minNodeForce, bool floor,
                 float floorHeight);
} // namespace step
