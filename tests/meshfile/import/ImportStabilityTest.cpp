// Imported bodies at the default settings and the window's time increment:
// pulled at one node by the mouse's stiffness they follow visibly, stay
// finite, and come to rest once let go.
#include "meshfile/import/Import.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string kSamples = GELVORA_IMPORT_SAMPLES;
constexpr float kTimeIncrement = 0.1f; // the default step
constexpr float kMinNodeForce = 0.05f;

struct PullResult {
    double reach = 0.0;     // how far the pulled node got towards the pointer, 0..1
    double restSpeed = 0.0; // fastest node long after release
    bool finite = true;
};

// Pins the lowest nodes, pulls the highest one towards a point one unit to
// the side and half a unit up for 30 s, then lets go for 70 s.
PullResult PullAndRelease(CMesh& mesh) {
    CNode* nodes = mesh.Nodes();
    int top = 0;
    float low = nodes[0].m_position[1];
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        low = std::min(low, nodes[i].m_position[1]);
        top = nodes[i].m_position[1] > nodes[top].m_position[1] ? i : top;
    }
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        nodes[i].m_fixed = nodes[i].m_position[1] < low + 0.01f;
    }
    CNode& pulled = nodes[top];
    const float start[3] = {pulled.m_position[0], pulled.m_position[1], pulled.m_position[2]};
    const float target[3] = {start[0] + 1.0f, start[1] + 0.5f, start[2]};
    PullResult result;
    for (int step = 0; step < 1000; ++step) {
        if (step < 300) {
            pulled.m_externalForce.Set(target[0] - pulled.m_position[0],
                                       target[1] - pulled.m_position[1],
                                       target[2] - pulled.m_position[2]);
        } else {
            pulled.m_externalForce.Set(0.0f, 0.0f, 0.0f);
        }
        mesh.Step(kTimeIncrement, kMinNodeForce);
        if (step == 299) {
            const double dx = pulled.m_position[0] - start[0];
            result.reach = dx / 1.0;
        }
    }
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        double speed = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            const float v = nodes[i].m_velocity[axis];
            result.finite =
                result.finite && std::isfinite(v) && std::isfinite(nodes[i].m_position[axis]);
            speed += double(v) * v;
        }
        result.restSpeed = std::max(result.restSpeed, std::sqrt(speed));
    }
    return result;
}

TEST(ImportStability, BodiesFollowAPullAndComeToRest) {
    for (const char* file :
         {"cube.stl", "cube-with-hole.obj", "cube-4.1.msh", "open-cylinder.ply"}) {
        SCOPED_TRACE(file);
        ImportedBody body = ImportBody(kSamples + file, {});
        ASSERT_TRUE(body.mesh) << body.error;
        const PullResult result = PullAndRelease(*body.mesh);
        EXPECT_TRUE(result.finite);
        EXPECT_GT(result.reach, 0.2); // a visible sag towards the pointer
        EXPECT_LT(result.reach, 1.2); // and no overshoot past it
        EXPECT_LT(result.restSpeed, 0.05);
    }
}

} // namespace
