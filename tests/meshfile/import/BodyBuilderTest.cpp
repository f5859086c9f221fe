#include "meshfile/import/BodyBuilder.h"

#include "CubeMeshes.h"
#include "network/Spring.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using importtest::SubdividedCube;

// Settings with a given density, so the rules can be checked by hand.
ImportSettings Material(float density, float stiffness) {
    ImportSettings settings;
    settings.density = density;
    settings.stiffness = stiffness;
    settings.dampingTime = 0.5f;
    return settings;
}

double SpringLength(const CSpring& spring) {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = spring.m_node1->m_position[axis] - spring.m_node2->m_position[axis];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Two tetrahedra on a shared face; with keepUnits the file's coordinates stay.
VolumeMesh TwoTetrahedra() {
    VolumeMesh mesh;
    mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {7, 7, 7}};
    mesh.tetrahedra = {{0, 1, 2, 3}, {0, 1, 2, 4}}; // the second is inside out
    return mesh;
}

TEST(BodyBuilder, MassesAreLumpedAndSpringsFollowTheEdgeRule) {
    ImportSettings settings = Material(2.0f, 3.0f);
    settings.keepUnits = true;
    const ImportedBody body = BuildVolumeBody(TwoTetrahedra(), settings);
    ASSERT_TRUE(body.mesh) << body.error;
    const CMesh& mesh = *body.mesh;
    ASSERT_EQ(mesh.m_nodeCount, 5); // the unused point is dropped
    const double v = 1.0 / 6.0;     // each tetrahedron
    // Nodes 0..2 touch both tetrahedra, 3 and 4 one each.
    const double expected[] = {2 * v / 2, 2 * v / 2, 2 * v / 2, 2 * v / 4, 2 * v / 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(mesh.Nodes()[i].m_mass, float(expected[i])) << i;
    }
    EXPECT_DOUBLE_EQ(body.volume, 2 * v);
    EXPECT_EQ(body.springs, 9);
    // The shared edge 0-1 gets a sixth of each volume; 0-3 a sixth of one.
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        const CNode& node = mesh.Nodes()[i];
        for (std::size_t s = 0; s < node.m_springs.size(); ++s) {
            if (node.m_springSigns[s] < 0) {
                continue;
            }
            const CSpring& spring = *node.m_springs[s];
            const auto other = spring.m_node2 - mesh.Nodes();
            const bool shared = other <= 2; // edges among nodes 0, 1, 2
            const double share = (shared ? 2 : 1) * v / 6.0;
            const double length = SpringLength(spring);
            EXPECT_NEAR(spring.m_springConstant, 3.0 * share / (length * length), 1e-6);
            EXPECT_FLOAT_EQ(spring.m_damping, 0.5f * spring.m_springConstant);
            EXPECT_FLOAT_EQ(spring.m_restLength, float(length));
        }
    }
    EXPECT_EQ(body.notes.back(), "1 points that no tetrahedron uses left out");
}

TEST(BodyBuilder, SurfaceFacesPointOutward) {
    const ImportedBody body = BuildVolumeBody(SubdividedCube(3), Material(1.0f, 1.0f));
    ASSERT_TRUE(body.mesh) << body.error;
    EXPECT_EQ(body.surface.size(), 6u * 2 * 9);
    for (const auto& t : body.surface) {
        const CVector& a = body.mesh->Nodes()[t[0]].m_position;
        const CVector& b = body.mesh->Nodes()[t[1]].m_position;
        const CVector& c = body.mesh->Nodes()[t[2]].m_position;
        double n[3];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        n[0] = u[1] * w[2] - u[2] * w[1];
        n[1] = u[2] * w[0] - u[0] * w[2];
        n[2] = u[0] * w[1] - u[1] * w[0];
        // The cube is centred: outward means away from the origin.
        const double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3,
                                  (a[2] + b[2] + c[2]) / 3};
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0.0);
    }
}

// Stretching the whole cube by a strain e along x stores (1/2) E* e^2 V in
// its springs; a rule that is right gives the same E* at every refinement.
double StretchModulus(int n) {
    const ImportedBody body = BuildVolumeBody(SubdividedCube(n), Material(1.0f, 5.0f));
    double energy = 0.0;
    for (int i = 0; i < body.mesh->m_nodeCount; ++i) {
        const CNode& node = body.mesh->Nodes()[i];
        for (std::size_t s = 0; s < node.m_springs.size(); ++s) {
            if (node.m_springSigns[s] > 0) {
                const CSpring& spring = *node.m_springs[s];
                const double dx = spring.m_node1->m_position[0] - spring.m_node2->m_position[0];
                const double stretch = 0.01 * dx * dx / SpringLength(spring); // e = 0.01
                energy += 0.5 * spring.m_springConstant * stretch * stretch;
            }
        }
    }
    const double modelVolume = 27.0; // the cube scaled to side 3
    return 2.0 * energy / (0.01 * 0.01 * modelVolume);
}

TEST(BodyBuilder, AFinerMeshOfTheSameBodyIsAsStiff) {
    const double coarse = StretchModulus(2);
    EXPECT_GT(coarse, 0.0);
    EXPECT_NEAR(StretchModulus(5) / coarse, 1.0, 1e-5);
}

TEST(BodyBuilder, BodiesAreScaledToThreeUnitsAndCentred) {
    const ImportedBody body = BuildVolumeBody(SubdividedCube(2, 1000.0), Material(1.0f, 1.0f));
    ASSERT_TRUE(body.mesh);
    EXPECT_DOUBLE_EQ(body.scale, 0.003);
    EXPECT_DOUBLE_EQ(body.volume, 1e9); // in the file's units
    EXPECT_DOUBLE_EQ(body.centre[0], 500.0);
    EXPECT_FLOAT_EQ(body.mesh->Nodes()[0].m_position[0], -1.5f);
    EXPECT_FLOAT_EQ(body.mesh->Nodes()[body.mesh->m_nodeCount - 1].m_position[2], 1.5f);

    ImportSettings keep = Material(1.0f, 1.0f);
    keep.keepUnits = true;
    const ImportedBody kept = BuildVolumeBody(SubdividedCube(2, 1000.0), keep);
    EXPECT_DOUBLE_EQ(kept.scale, 1.0);
    EXPECT_FLOAT_EQ(kept.mesh->Nodes()[kept.mesh->m_nodeCount - 1].m_position[2], 1000.0f);
}

TEST(BodyBuilder, TheChosenDensityBoundsEveryNodesRate) {
    const ImportedBody body = BuildVolumeBody(SubdividedCube(6), ImportSettings{});
    ASSERT_TRUE(body.mesh);
    EXPECT_GE(body.density, kLeastDensity);
    double worst = 0.0;
    for (int i = 0; i < body.mesh->m_nodeCount; ++i) {
        const CNode& node = body.mesh->Nodes()[i];
        double stiffness = kPullStiffness;
        for (const CSpring* spring : node.m_springs) {
            stiffness += 2.0 * spring->m_springConstant;
        }
        worst = std::max(worst, stiffness / node.m_mass);
    }
    EXPECT_LE(worst, kStableRate * kStableRate * 1.0001);
    EXPECT_GE(worst, kStableRate * kStableRate * 0.999); // the least density that does it
}

TEST(BodyBuilder, ABodyBeyondTheMemoryLimitIsRefused) {
    ImportSettings settings;
    settings.memoryLimit = 4096;
    const ImportedBody body = BuildVolumeBody(SubdividedCube(3), settings);
    EXPECT_FALSE(body.mesh);
    EXPECT_NE(body.error.find("needs about"), std::string::npos) << body.error;
}

TEST(BodyBuilder, AShellHasEdgeAndBendingSprings) {
    // Two triangles on a square, folded nowhere: 5 edges, one bending spring
    // across the shared diagonal (between the far corners 1 and 3).
    TriangleSurface square;
    square.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    square.triangles = {{0, 1, 2}, {0, 2, 3}};
    const ImportedBody body = BuildShellBody(square, Material(1.0f, 1.0f));
    ASSERT_TRUE(body.mesh) << body.error;
    EXPECT_TRUE(body.shell);
    EXPECT_EQ(body.springs, 6);
    EXPECT_EQ(body.surface.size(), 2u);
    double total = 0.0;
    for (int i = 0; i < 4; ++i) {
        total += body.mesh->Nodes()[i].m_mass;
    }
    // Density 1 x thickness (0.02 of the extent, scaled) x area (3 x 3).
    EXPECT_NEAR(total, 0.06 * 9.0, 1e-5);
}

} // namespace
