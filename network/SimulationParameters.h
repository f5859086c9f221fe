#pragma once

#include "fem/Material.h"
#include "integrate/Integrator.h"

#include <cstdint>
#include <limits>

// The one parameter set of the simulation. Model units; times in seconds.
// Written only on the window thread; the worker reads timeIncrement and
// minNodeForce under the mesh lock at the start of every pass.
struct SimulationParameters {
    bool diagonalSprings = true; // four space diagonals per lattice cell
    std::int32_t sizeX = 4;      // lattice nodes along x
    std::int32_t sizeY = 4;
    std::int32_t sizeZ = 4;
    float nodeMass = 0.2f;
    float springConstant = 1.5f;
    float damping = 0.4f;
    float preTension = 0.0f;    // rest length = creation distance * (1 - preTension)
    float timeIncrement = 0.1f; // dt of one step, s
    float minNodeForce = 0.05f; // retries run while the largest force change is greater
    // A spring breaks after a step when its length exceeds rest length * (1 + tearStrain);
    // infinity: never.
    float tearStrain = std::numeric_limits<float>::infinity();
    float gravity = 0.0f; // m/s^2 along -y on every node
    float drag = 0.0f;    // air drag: a force -drag * velocity on every node
    Integrator integrator = Integrator::Explicit;
    // Node distance of a lattice, m; 0: 2 / the largest size (a lattice
    // spanning -1 to 1 along its longest side).
    float latticeSpacing = 0.0f;
    // What lattices and imported bodies are made of; with Elastic, `elastic`
    // gives the material (SI units) and the spring values do not act.
    fem::MaterialKind material = fem::MaterialKind::Springs;
    fem::Material elastic{};
    // Bodies touch (network/contact/): off, they pass through each other and
    // the floor is the integrators' rule.
    bool contact = false;
    float friction = 0.3f;         // Coulomb coefficient of contact
    float contactThickness = 0.1f; // gap kept, as a fraction of the mean surface side

    void SetDefaults() { *this = SimulationParameters{}; }
};
