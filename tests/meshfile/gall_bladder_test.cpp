// The two shipped gall-bladder meshes: they read, suit the demonstration's two
// forces, and stay finite and bounded when shaken with the default parameters.
#include "meshfile/MeshReader.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

constexpr float kFloor = -2.0f; // the worker's floor height
constexpr int kSteps = 400;     // 40 s of simulated time at the default increment
// The camera looks at the origin from 4.5 units: the organ fits the -1..1 cube.
constexpr float kModelExtent = 1.0f;
// Bound for the shaken organ: it may swing and stretch, but never run away.
constexpr float kShakenExtent = 2.0f;
// Least displacement of a pushed node that reads as a visible shake (model units).
constexpr float kVisibleShake = 0.05f;

struct GallBladder {
    const char* file;
    const char* name;
};

void PrintTo(const GallBladder& g, std::ostream* os) {
    *os << g.name;
}

class GallBladderMesh : public testing::TestWithParam<GallBladder> {
protected:
    void SetUp() override {
        const std::filesystem::path path =
            std::filesystem::path(GELVORA_DATA_DIR) / GetParam().file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const SimulationParameters defaults;
        m_mesh = ReadMeshFile(path.string(), defaults.springConstant, defaults.damping,
                              defaults.preTension);
        ASSERT_EQ(m_mesh->m_error, Ok)
            << MeshErrorMessage(m_mesh->m_error) << " at line " << m_mesh->m_errorLine;
    }

    // The demonstration's two pushed nodes (0-based).
    int Upper() const { return m_mesh->m_nodeCount / 2 + 5; }
    static constexpr int kLower = 13;

    std::unique_ptr<CMesh> m_mesh;
};

TEST_P(GallBladderMesh, IsATexturedBodyHangingFromItsNeck) {
    const CMesh& mesh = *m_mesh;
    ASSERT_GT(mesh.m_nodeCount, Upper());
    // The bitmap lies beside the mesh; found even from another working directory.
    EXPECT_NE(mesh.m_texture, nullptr);
    EXPECT_GT(mesh.m_quadCount, 0);

    int fixed = 0;
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        const CNode& node = mesh.Nodes()[i];
        fixed += node.m_fixed ? 1 : 0;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::fabs(node.m_position[axis]), kModelExtent) << i;
        }
        EXPECT_GT(node.m_mass, 0.0f) << i;
        EXPECT_GE(node.m_springs.size(), 4u) << "loosely held node " << i;
    }
    EXPECT_GT(fixed, 0);
    EXPECT_LT(fixed, mesh.m_nodeCount / 4);
    // The two forces act on free nodes in opposite halves (x > 0 and x < 0) and at
    // different heights, so they twist the sac rather than cancel on one spot.
    const CNode& upper = mesh.Nodes()[Upper()];
    const CNode& lower = mesh.Nodes()[kLower];
    EXPECT_FALSE(upper.m_fixed);
    EXPECT_FALSE(lower.m_fixed);
    EXPECT_LT(upper.m_position[0] * lower.m_position[0], 0.0f);
    EXPECT_GT(upper.m_position[1] - lower.m_position[1], 0.5f);
}

TEST_P(GallBladderMesh, ShakenWithTheDemonstrationForcesStaysFiniteAndBounded) {
    CMesh& mesh = *m_mesh;
    const SimulationParameters defaults;
    CNode& upper = mesh.Nodes()[Upper()];
    CNode& lower = mesh.Nodes()[kLower];
    upper.m_externalForce.Set(-0.1f, 0.1f, 0.0f);
    lower.m_externalForce.Set(0.1f, -0.1f, 0.0f);
    const CVector upperStart = upper.m_position;
    const CVector lowerStart = lower.m_position;

    float largestShake = 0.0f;
    for (int step = 0; step < kSteps; ++step) {
        mesh.StepWithFloor(defaults.timeIncrement, defaults.minNodeForce, kFloor);
        float extent = 0.0f;
        for (int i = 0; i < mesh.m_nodeCount; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                const float value = mesh.Nodes()[i].m_position[axis];
                ASSERT_TRUE(std::isfinite(value)) << "node " << i << " step " << step;
                extent = std::max(extent, std::fabs(value));
            }
        }
        ASSERT_LE(extent, kShakenExtent) << "step " << step;
        largestShake =
            std::max({largestShake, static_cast<float>((upper.m_position - upperStart).Norm()),
                      static_cast<float>((lower.m_position - lowerStart).Norm())});
    }
    EXPECT_GE(largestShake, kVisibleShake);
}

INSTANTIATE_TEST_SUITE_P(Data, GallBladderMesh,
                         testing::Values(GallBladder{"gall bladder (full).dat", "Full"},
                                         GallBladder{"gall bladder (empty).dat", "Empty"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
