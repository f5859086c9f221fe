#pragma once

class CMesh;
class CNode;
class CSpring;

// The time step written plainly with CVector operators, one line per rule,
// as the yardstick for the optimised step. Same outcomes by definition:
// zero-length springs exert no force and nodes of zero or non-finite mass are
// not accelerated (a = F / m for every other mass, negative ones included).
namespace reference {
void ComputeForce(CSpring& spring);
float Propagate(CNode& node, float timeIncrement);
void ComputeSpringForces(CMesh& mesh);
void Step(CMesh& mesh, float timeIncrement, float minNodeForce);
void StepWithFloor(CMesh& mesh, float timeIncrement, float minNodeForce, float floorHeight);
} // namespace reference
