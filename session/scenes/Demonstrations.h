#pragma once

#include <string>

class DemoHost;

// The canned scenes of the Demos menu. Each leaves the host's worker stopped.

// Data files of the two gall-bladder demonstrations.
inline constexpr const char* kFullGallBladderFile = "gall bladder (full).dat";
inline constexpr const char* kEmptyGallBladderFile = "gall bladder (empty).dat";

// A gall-bladder mesh needs this many nodes for its two forces (node 13 and
// node n/2 + 5) to land on existing nodes.
inline constexpr int kGallBladderMinNodes = 14;

// Rotation: a 3x3x3 lattice with diagonal springs, no floor, turned by two
// opposite forces on its far and near corners for 70 plain time steps. The
// forces are zero again afterwards; the cube keeps its velocities.
void RunRotationDemo(DemoHost& host);

// The same in parts, for a host that spreads the passes over time: begin,
// passes 0 to kRotationPasses - 1 in order, end. Run in full they give
// RunRotationDemo's state bit for bit; ended early, the state of the passes run.
inline constexpr int kRotationPasses = 70;
// Parameters, new lattice, no floor.
void BeginRotationDemo(DemoHost& host);
// Sets the two corner forces of pass `pass`, steps once and advances the time.
// False (nothing done) when the host holds no mesh with nodes.
bool RunRotationPass(DemoHost& host, int pass);
// The two corner forces back to zero.
void EndRotationDemo(DemoHost& host);

// Crash: a 4x4x4 lattice turned by 30 degrees about each axis, the floor at
// -2.01 and a downward force of 0.1 on every node. Propagate lets it fall.
void SetUpCrashDemo(DemoHost& host);

enum class GallBladderOutcome {
    ForcesSet,
    TooFewNodes, // the mesh then held has fewer than kGallBladderMinNodes nodes; no force set
};

// Gall bladder: opens `fileName` as the new mesh, removes the floor and puts
// (-0.1, 0.1, 0) on node n/2 + 5 and (0.1, -0.1, 0) on node 13. The forces go
// on whatever mesh the host holds afterwards, also when the open failed.
GallBladderOutcome SetUpGallBladderDemo(DemoHost& host, const std::string& fileName);
