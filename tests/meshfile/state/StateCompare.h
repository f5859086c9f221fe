#pragma once

#include "meshfile/state/StateFile.h"

#include <memory>
#include <string>

class CMesh;

// Scenes a state must carry over exactly.
enum class StateScene {
    Crash,       // the Crash demonstration after some falling steps: floor, forces, visited flags
    GallBladder, // the full gall bladder file with its surface quads and texture name
    DetachedLattice // a lattice with springs detached and others added: lists not in plain order
};
const char* SceneName(StateScene scene);

class HeadlessDemoHost;

// A scene's mesh (held by a demonstration host or on its own) and its settings.
struct SceneUnderTest {
    std::unique_ptr<HeadlessDemoHost> host;
    std::unique_ptr<CMesh> ownMesh;
    StateSettings settings;

    SceneUnderTest();
    SceneUnderTest(SceneUnderTest&&) noexcept;
    SceneUnderTest& operator=(SceneUnderTest&&) noexcept;
    ~SceneUnderTest();
    CMesh& Mesh();
};
// The scene, stepped `steps` times on `threads` threads.
SceneUnderTest MakeScene(StateScene scene, int steps, int threads);
// One step as the window's worker takes it, with the floor when there is one.
void StepScene(CMesh& mesh, const StateSettings& settings);

// Every node and spring field, each node's spring list (far ends, signs,
// spring values), lattice data and quads, compared bit for bit; a message
// naming the first difference, empty when there is none.
std::string FirstDifference(const CMesh& expected, const CMesh& actual);
