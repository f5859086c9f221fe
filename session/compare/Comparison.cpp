/*
 * Steps two bodies side by side and supplies what that needs: a copy to step, the loads it takes
 * over and the distance at which it is drawn. CopyBody builds the second mesh; StepComparedPass
 * then runs one pass on each body, handing the first one's loads to the second in between. A body
 * that turns non-finite is marked stopped in its ComparedStepper, and RestoreStepStart can bring
 * back the state its last step began from.
 */
#include "session/compare/Comparison.h"

#include "meshfile/state/MeshSnapshot.h"
#include "network/Mesh.h"
#include "network/step/StepPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kOffsetFactor = 1.25f;

bool IsFinite(const CVectorView& v) {
    for (int axis = 0; axis < v.Count(); ++axis) {
        if (!std::isfinite(v[axis])) {
            return false;
        }
    }
    return true;
}

} // namespace

float ComparisonOffset(const CMesh& mesh) {
    float low[3];
    float high[3];
    // The bounds start inverted, so an axis without one finite coordinate ends with an extent of
    // minus infinity and fails the tests below.
    std::fill(std::begin(low), std::end(low), std::numeric_limits<float>::infinity());
    std::fill(std::begin(high), std::end(high), -std::numeric_limits<float>::infinity());
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVectorView& p = nodes[n].m_position;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::isfinite(p[axis])) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
    }
    float width = high[0] - low[0];
    // With no extent in x, 2 in y and 0.8 in z, the offset is 1.25 * 2 = 2.5; a single point gives
    // 1.25.
    if (!(width > 0.0f)) {
        width = 0.0f;
        for (int axis = 1; axis < 3; ++axis) {
            if (high[axis] > low[axis]) {
                width = std::max(width, high[axis] - low[axis]);
            }
        }
    }
    return kOffsetFactor * (width > 0.0f ? width : 1.0f);
}

std::unique_ptr<CMesh> CopyBody(const CMesh& mesh) {
    std::unique_ptr<CMesh> copy = BuildMesh(TakeSnapshot(mesh));
    copy->m_texture = mesh.m_texture; // shared and never changed: drawn as the body's
    return copy;
}

void StepComparedPass(std::array<ComparedStepper, 2>& bodies, StepRequest request,
                      const BodyTable& table,
                      const std::function<void(std::size_t, const PassReport&)>& afterPass) {
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        ComparedStepper& body = bodies[b];
        // Done after A's pass, so B gets the loads as that pass left them; a stopped A still hands
        // over its own.
        if (b == 1 && !body.stopped) {
            ShareLoads(*bodies[0].mesh, *body.mesh);
        }
        if (body.stopped) {
            continue;
        }
        request.integrator = body.integrator;
        const PassReport pass = StepPass(*body.mesh, request, table);
        // Set before the callback, which therefore still receives the pass that stopped the body.
        body.stopped = !pass.Stable();
        afterPass(b, pass);
    }
}

void ShareLoads(const CMesh& from, CMesh& to) {
    const std::int32_t count = std::min(from.m_nodeCount, to.m_nodeCount);
    const CNode* source = from.Nodes();
    CNode* target = to.Nodes();
    for (std::int32_t n = 0; n < count; ++n) {
        const CVectorView& force = source[n].m_externalForce;
        target[n].m_externalForce.Set(force[0], force[1], force[2]);
        target[n].m_fixed = source[n].m_fixed;
    }
}

bool RestoreStepStart(CMesh& mesh) {
    CNode* nodes = mesh.Nodes();
    // All nodes are checked before the first is written, so a false return never leaves a
    // half-restored mesh.
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        if (!IsFinite(nodes[n].m_savedPosition) || !IsFinite(nodes[n].m_savedVelocity)) {
            return false;
        }
    }
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVectorView& p = nodes[n].m_savedPosition;
        const CVectorView& v = nodes[n].m_savedVelocity;
        nodes[n].m_position.Set(p[0], p[1], p[2]);
        nodes[n].m_velocity.Set(v[0], v[1], v[2]);
    }
    return true;
}
