#pragma once

class CMesh;

// The mechanical energy of a mesh's current state, in model units (mass times
// length squared per second squared), summed in double.
struct MeshEnergy {
    double kinetic = 0.0; // sum of m |v|^2 / 2 over the free nodes
    double spring = 0.0;  // sum of k (L - L0)^2 / 2 over the springs, each once
    // Sum of m g y over the free nodes: the weight's potential, zero at the
    // model's height y = 0 (not at the floor), so it is negative below it.
    // Exactly 0 without gravity.
    double gravitational = 0.0;
    // The elastic elements' strain energy (network/fem/), J; exactly 0 without elements.
    double elastic = 0.0;

    // The energy stored in the body's deformation: the springs' and the elements'.
    double Stored() const { return spring + elastic; }
    double Total() const { return kinetic + Stored() + gravitational; }
};

// One pass over the mesh's flat state, linear in nodes and springs: nodes in
// index order, each spring at its first end in list order. It may build the
// time step's tables, so it runs where a step could (never during one).
// A fixed node does not move, whatever its stored velocity, so it adds no
// kinetic energy. Damping and external forces do not enter: the sums are the
// state's energy, not the work done on it. `gravity` is the field of the
// step (m/s^2 along -y); with 0 the sums are kinetic and spring energy alone.
MeshEnergy ComputeEnergy(const CMesh& mesh, float gravity = 0.0f);
