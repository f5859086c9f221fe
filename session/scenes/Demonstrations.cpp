#include "session/scenes/Demonstrations.h"

#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "session/Session.h"
#include "session/scenes/DemoHost.h"

#include <cstdint>
#include <mutex>

namespace {

constexpr float kRotationForceStep = 0.005f; // force component growth per pass
constexpr float kCrashAngle = 30.0f;         // degrees, about each axis
constexpr float kCrashFloorHeight = -2.01f;  // drawn 0.01 below the worker's floor at -2.0
constexpr float kCrashForceY = -0.1f;
constexpr float kShakeForce = 0.1f;
constexpr int kShakeSecondNode = 13;

// The far corner (nx-1, ny-1, nz-1) of a lattice; the mesh has at least one node.
CNode* FarCorner(CMesh& mesh) {
    return mesh.LatticeNode(mesh.m_sizeX - 1, mesh.m_sizeY - 1, mesh.m_sizeZ - 1);
}

// Lets `write` set the lattice parameters under the mesh lock, then builds the lattice from them.
template <typename Write> void InitLatticeWith(DemoHost& host, Write write) {
    {
        const std::lock_guard lock(host.Session().MeshMutex());
        write(host.Session().Parameters());
    }
    host.InitLattice();
}

} // namespace

void RunRotationDemo(DemoHost& host) {
    BeginRotationDemo(host);
    for (int i = 0; i < kRotationPasses; ++i) {
        if (!RunRotationPass(host, i)) {
            return;
        }
    }
    EndRotationDemo(host);
}

void BeginRotationDemo(DemoHost& host) {
    InitLatticeWith(host, [](SimulationParameters& p) {
        p.sizeX = 3;
        p.sizeY = 3;
        p.sizeZ = 3;
        p.diagonalSprings = true;
        p.damping = 0.1f;
        p.springConstant = 1.5f;
        p.preTension = 0.0f;
    });
    host.DeleteFloorList();
}

bool RunRotationPass(DemoHost& host, int pass) {
    CSession& session = host.Session();
    {
        const std::lock_guard lock(session.MeshMutex());
        CMesh* mesh = session.Mesh();
        if (mesh == nullptr || mesh->m_nodeCount <= 0) {
            return false;
        }
        const float f = kRotationForceStep * static_cast<float>(pass);
        FarCorner(*mesh)->m_externalForce.Set(f, -f, f);
        mesh->Nodes()[0].m_externalForce.Set(-f, f, -f);
    }
    session.RunPass(CSession::PassFloor::None); // the plain step, without the floor
    host.RequestRedraw();
    return true;
}

void EndRotationDemo(DemoHost& host) {
    const std::lock_guard lock(host.Session().MeshMutex());
    if (CMesh* mesh = host.Session().Mesh(); mesh != nullptr && mesh->m_nodeCount > 0) {
        FarCorner(*mesh)->m_externalForce.Set(0.0f, 0.0f, 0.0f);
        mesh->Nodes()[0].m_externalForce.Set(0.0f, 0.0f, 0.0f);
    }
}

void SetUpCrashDemo(DemoHost& host) {
    InitLatticeWith(host, [](SimulationParameters& p) {
        p.sizeX = 4;
        p.sizeY = 4;
        p.sizeZ = 4;
        p.diagonalSprings = true;
        p.springConstant = 3.5f;
        p.damping = 0.4f;
        p.preTension = 0.0f;
    });
    {
        const std::lock_guard lock(host.Session().MeshMutex());
        if (CMesh* mesh = host.Session().Mesh()) {
            mesh->Rotate(kCrashAngle, kCrashAngle, kCrashAngle);
        }
    }
    host.BuildFloorList(kCrashFloorHeight);
    host.RequestRedraw();

    // Set after the redraw request: the force lines show at the next rebuild.
    const std::lock_guard lock(host.Session().MeshMutex());
    if (CMesh* mesh = host.Session().Mesh()) {
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            mesh->Nodes()[n].m_externalForce.Set(0.0f, kCrashForceY, 0.0f);
        }
    }
}

GallBladderOutcome SetUpGallBladderDemo(DemoHost& host, const std::string& fileName) {
    host.StopWorker();
    // A failed open has told the user already; the forces then go on the mesh still held.
    host.OpenDocument(fileName);
    host.DeleteFloorList();

    GallBladderOutcome outcome = GallBladderOutcome::TooFewNodes;
    {
        const std::lock_guard lock(host.Session().MeshMutex());
        CMesh* mesh = host.Session().Mesh();
        if (mesh != nullptr && mesh->m_nodeCount >= kGallBladderMinNodes) {
            // (5n)/10 + 5 in 64 bits: the same as n/2 + 5 without overflow.
            const std::int64_t n = mesh->m_nodeCount;
            const auto first = static_cast<std::int32_t>((5 * n) / 10 + 5);
            mesh->Nodes()[first].m_externalForce.Set(-kShakeForce, kShakeForce, 0.0f);
            mesh->Nodes()[kShakeSecondNode].m_externalForce.Set(kShakeForce, -kShakeForce, 0.0f);
            outcome = GallBladderOutcome::ForcesSet;
        }
    }
    host.RequestRedraw();
    return outcome;
}
