#pragma once

#include <atomic>
#include <cstdint>

// What an import is told: the material of the body and how a surface is
// filled. Lengths, masses and times are model units after the body has been
// scaled (see ImportedBody::scale), so the defaults suit a body of any size.
//
// Mass: density x volume, lumped into the nodes (a quarter of each adjacent
// tetrahedron's volume; a third of each adjacent triangle's area times the
// shell thickness for a shell).
// Springs: k = stiffness x V_e / L_e^2 for an edge of rest length L_e that its
// tetrahedra share the volume V_e out to (a sixth of each tetrahedron's
// volume), so a finer mesh of the same body keeps about the same stiffness;
// damping c = dampingTime x k.
struct ImportSettings {
    // Model units of mass per unit volume; 0 chooses it: kLeastDensity, or
    // more where the body's lightest, stiffest nodes need it to stay stable
    // at kStableTimeIncrement under a pull; the stiffest 1 % of the nodes do
    // not raise it but are made heavier themselves (see BuildVolumeBody).
    float density = 0.0f;
    // Model units of force per unit area (a Young's modulus of the springs).
    float stiffness = 60.0f;
    // Seconds: each spring's damping is this times its spring constant.
    float dampingTime = 0.6f;
    // Tetrahedron edge length for filling a surface, relative to the body's
    // largest extent: 0.06 gives a few thousand nodes for a compact body.
    float meshSize = 0.06f;
    // Keep the file's coordinates (no scaling to 3 model units, no centring).
    bool keepUnits = false;
    // Fill after remeshing the surface (classify and reparametrise) instead of
    // inside the file's own triangles.
    bool remesh = false;
    // Shell thickness of an open surface, relative to the largest extent.
    float shellThickness = 0.02f;
    // Largest memory the finished body may take (EstimateMeshBytes); 0: the
    // memory budget of every mesh (MemoryBudgetBytes).
    std::uint64_t memoryLimit = 0;
    // Set from another thread to stop the import (the window's cancel
    // button): the reader or mesher in its child process is stopped and the
    // import fails with ImportedBody::cancelled set. Null: not cancellable.
    const std::atomic<bool>* cancel = nullptr;
};

// What the chosen masses keep: every node's fastest oscillation, bounded by
// (2 x the sum of its spring constants + the pull's stiffness) / its mass,
// stays at or below kStableRate^2 (rad/s), so that kStableRate x
// kStableTimeIncrement is half a radian per step: margin under the step's
// limit of about one. kPullStiffness is the window's mouse pull on a node.
inline constexpr double kLeastDensity = 10.0;
inline constexpr double kStableTimeIncrement = 0.1;
inline constexpr double kStableRate = 0.5 / kStableTimeIncrement;
inline constexpr double kPullStiffness = 1.0;

// The largest extent of an imported body after scaling, model units: that of
// a lattice spanning the cube from -1.5 to 1.5.
inline constexpr double kImportedExtent = 3.0;
