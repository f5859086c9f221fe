// The contact demonstrations in data/: each world falls, touches and comes to
// rest, no surface crossing another or itself on the way.
#include "network/Mesh.h"
#include "network/contact/ContactStage.h"
#include "network/contact/Crossings.h"
#include "network/step/StepPass.h"
#include "session/bodies/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

// Every scene is built into a world of its own and stepped 400 times. Unstable passes and failed
// loads are ASSERTs, which leave the whole test, so the scenes after a failing one don't run.
// Crossings and the final speed are EXPECTs and let the loop go on.
TEST(ContactScenesTest, EveryDemonstrationRestsWithoutCrossing) {
    for (const char* name : {"contact-two-lattices.json", "contact-femur.json",
                             "contact-sheet-over-sphere.json", "contact-gall-bladder.json"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(GELVORA_SOURCE_DATA_DIR) + "/" + name;
        const ReadScene read = ReadSceneFile(file);
        ASSERT_TRUE(read.error.empty()) << read.error;
        SceneWorld world = BuildSceneWorld(read.scene, file, SimulationParameters{}, {});
        ASSERT_TRUE(world.mesh) << world.error;
        CMesh& mesh = *world.mesh;
        // Done once, while the nodes still stand where the scene put them: the first pass moves
        // them.
        mesh.m_surface.NoteFirstSides(mesh);
        const StepRequest request = StepRequestFor(world.parameters, world.floorHeight);
        ASSERT_TRUE(request.contact);
        for (int pass = 1; pass <= 400; ++pass) {
            ASSERT_TRUE(StepPass(mesh, request, world.bodies).Stable()) << pass;
            // Eight counts, at passes 50, 100 and so on to 400; the last sees the same state as
            // the speed check below.
            if (pass % 50 == 0) {
                EXPECT_EQ(contact::CrossingTriangles(mesh, mesh.Contacts().Triangles()), 0)
                    << "pass " << pass;
            }
        }
        double fastest = 0.0;
        // The largest speed counts, not the mean, so one restless node fails the scene. A velocity
        // of (0.03, 0.02, 0.03) gives the root of 0.0022, about 0.047, and passes.
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            const CVectorView& v = mesh.Nodes()[n].m_velocity;
            fastest = std::max(fastest, std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] +
                                                  double(v[2]) * v[2]));
        }
        EXPECT_LT(fastest, 0.05); // m/s: at rest but for a tremor
    }
}
