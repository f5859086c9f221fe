#include "session/scenes/Demonstrations.h"

#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "session/Session.h"
#include "session/scenes/DemoHost.h"

#include <cstdint>
#include <optional>

namespace {

constexpr float kRotationForceStep = 0.005f; // force component growth per pass
constexpr float kCrashAngle = 30.0f;         // degrees, about each axis
constexpr float kCrashFloorHeight = -2.01f;  // drawn 0.01 below the worker's floor at -2.0
constexpr float kCrashForceY = -0.1f;
constexpr float kShakeForce = 0.1f;
constexpr int kShakeSecondNode = 13;

// The index of the far corner (nx-1, ny-1, nz-1) of a lattice; none without nodes.
std::optional<std::int32_t> FarCorner(const CSession::BodyInfo& body) {
    if (body.nodeCount <= 0) {
        return std::nullopt;
    }
    if (!body.isLattice) {
        return 0; // as CMesh::LatticeNode answers off a lattice
    }
    const auto& [nx, ny, nz] = body.latticeSize;
    return (nx - 1) + ((ny - 1) + (nz - 1) * ny) * nx;
}

// The rotation's two forces, on the far corner and on node 0; false without nodes.
bool SetRotationForces(CSession& session, float f) {
    const std::optional<CSession::BodyInfo> body = session.Body();
    const std::optional<std::int32_t> corner = body ? FarCorner(*body) : std::nullopt;
    if (!corner) {
        return false;
    }
    session.Submit(command::SetNodeForce{*corner, {f, -f, f}});
    session.Submit(command::SetNodeForce{0, {-f, f, -f}});
    return true;
}

// Lets `write` change the lattice parameters, submits them, then builds the lattice from them.
template <typename Write> void InitLatticeWith(DemoHost& host, Write write) {
    SimulationParameters parameters = host.Session().CurrentParameters();
    write(parameters);
    host.Session().Submit(command::SetParameters{parameters});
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
    if (!SetRotationForces(session, kRotationForceStep * static_cast<float>(pass))) {
        return false;
    }
    session.RunPass(CSession::PassFloor::None); // the plain step, without the floor
    host.RequestRedraw();
    return true;
}

void EndRotationDemo(DemoHost& host) {
    SetRotationForces(host.Session(), 0.0f);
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
    CSession& session = host.Session();
    session.Submit(command::RotateBody{kCrashAngle, kCrashAngle, kCrashAngle});
    host.BuildFloorList(kCrashFloorHeight);
    host.RequestRedraw();

    // Set after the redraw request: the force lines show at the next rebuild.
    const std::optional<CSession::BodyInfo> body = session.Body();
    for (std::int32_t n = 0; body && n < body->nodeCount; ++n) {
        session.Submit(command::SetNodeForce{n, {0.0f, kCrashForceY, 0.0f}});
    }
}

GallBladderOutcome SetUpGallBladderDemo(DemoHost& host, const std::string& fileName) {
    host.StopWorker();
    // A failed open has told the user already; the forces then go on the mesh still held.
    host.OpenDocument(fileName);
    host.DeleteFloorList();

    GallBladderOutcome outcome = GallBladderOutcome::TooFewNodes;
    CSession& session = host.Session();
    if (const std::optional<CSession::BodyInfo> body = session.Body();
        body && body->nodeCount >= kGallBladderMinNodes) {
        // (5n)/10 + 5 in 64 bits: the same as n/2 + 5 without overflow.
        const std::int64_t n = body->nodeCount;
        const auto first = static_cast<std::int32_t>((5 * n) / 10 + 5);
        session.Submit(command::SetNodeForce{first, {-kShakeForce, kShakeForce, 0.0f}});
        session.Submit(command::SetNodeForce{kShakeSecondNode, {kShakeForce, -kShakeForce, 0.0f}});
        outcome = GallBladderOutcome::ForcesSet;
    }
    host.RequestRedraw();
    return outcome;
}
