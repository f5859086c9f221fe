/*
 * Runs SetUpGallBladderDemo on a HeadlessDemoHost and checks which nodes end up with an external
 * force, given generated chain meshes, a missing file, files with too few nodes and the shipped
 * data. Two nodes are expected to be pushed in opposite directions: the one at half the node count
 * plus five, and node 13. The results are read back from the host after the set-up and, where
 * reports matter, from the captured messages.
 */
#include "HeadlessDemoHost.h"
#include "SceneTestSupport.h"
#include "meshfile/MeshError.h"
#include "meshfile/Messages.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Collects what the mesh-file code and the host tell the user.
class CapturedMessages {
public:
    CapturedMessages() {
        // The handler keeps a bare pointer to this object, which is why copying is deleted and the
        // destructor installs an empty handler. Declared before the host, the object also outlives
        // it and catches what it reports.
        InstallMessageHandler([this](const std::string& caption, const std::string& text) {
            m_messages.push_back(caption + ": " + text);
        });
    }
    ~CapturedMessages() { InstallMessageHandler({}); }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};

bool HasForce(const CNode& node, float x, float y, float z) {
    const CVector& f = node.m_externalForce;
    return f[0] == x && f[1] == y && f[2] == z;
}

// A node counts as soon as one component differs from zero, so a total of 2 shows that no third
// node was pushed.
int ForcedNodeCount(CMesh& mesh) {
    int count = 0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        count += HasForce(mesh.Nodes()[n], 0.0f, 0.0f, 0.0f) ? 0 : 1;
    }
    return count;
}

TEST(GallBladderDemo, ForcesOnHalfPlusFiveAndThirteen) {
    struct Case {
        int nodes;
        int first;
    };
    const ScratchDir scratch("gelvora-gall");
    // Integer division gives 14 / 2 + 5 = 12 and 201 / 2 + 5 = 105. A mesh of 14 nodes is the
    // smallest that has a node 13. With 16 or 17 nodes the first index would be 13 too, and the
    // checks for two separate nodes could not hold.
    for (const Case c : {Case{14, 12}, Case{15, 12}, Case{200, 105}, Case{201, 105}}) {
        SCOPED_TRACE(c.nodes);
        const auto path = scratch.Path() / (std::to_string(c.nodes) + ".dat");
        WriteChainMesh(path, c.nodes);

        HeadlessDemoHost host;
        host.EditParameters([](SimulationParameters& p) { p.springConstant = 2.5f; });
        // A floor must stand and the time must differ from 0 beforehand, otherwise the last two
        // checks of this loop would hold even if the set-up left both alone.
        host.BuildFloorList(-2.01f);
        host.SetSimulationTime(4.0f);

        EXPECT_EQ(SetUpGallBladderDemo(host, path.string()), GallBladderOutcome::ForcesSet);

        CMesh& mesh = *host.Mesh();
        ASSERT_EQ(mesh.m_nodeCount, c.nodes);
        EXPECT_FALSE(mesh.m_isLattice);
        EXPECT_EQ(mesh.Nodes()[0].m_springs.front()->m_springConstant, 2.5f);
        EXPECT_TRUE(HasForce(mesh.Nodes()[c.first], -0.1f, 0.1f, 0.0f));
        EXPECT_TRUE(HasForce(mesh.Nodes()[13], 0.1f, -0.1f, 0.0f));
        EXPECT_EQ(ForcedNodeCount(mesh), 2);
        EXPECT_FALSE(host.FloorHeight().has_value());
        EXPECT_EQ(host.SimulationTime(), 0.0f);
    }
}

TEST(GallBladderDemo, MissingFileShakesTheLatticeStillHeld) {
    const CapturedMessages messages;
    HeadlessDemoHost host;
    host.BuildFloorList(-2.01f);

    EXPECT_EQ(SetUpGallBladderDemo(host, "/nonexistent-dir/gall bladder (full).dat"),
              GallBladderOutcome::ForcesSet);

    CMesh& mesh = *host.Mesh();
    ASSERT_TRUE(mesh.m_isLattice);
    ASSERT_EQ(mesh.m_nodeCount, 64);
    // The lattice's 64 nodes put the first force on 64 / 2 + 5 = 37.
    EXPECT_TRUE(HasForce(mesh.Nodes()[37], -0.1f, 0.1f, 0.0f));
    EXPECT_TRUE(HasForce(mesh.Nodes()[13], 0.1f, -0.1f, 0.0f));
    EXPECT_EQ(ForcedNodeCount(mesh), 2);
    EXPECT_FALSE(host.FloorHeight().has_value());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].find("wurde nicht gefunden."), std::string::npos);
}

// Too few nodes for node 13 (a short file, or a failed read that leaves
// none): no node is touched and the caller learns why.
TEST(GallBladderDemo, SkipsForcesOnMeshWithFewerThanFourteenNodes) {
    const ScratchDir scratch("gelvora-gall-small");
    const auto shortFile = scratch.Path() / "short.dat";
    WriteChainMesh(shortFile, 13);
    const auto badFile = scratch.Path() / "bad.dat";
    // The header announces 14 nodes but only one follows, so the read fails. The temporary stream
    // closes with this statement, before the file is opened for reading.
    std::ofstream(badFile) << "MESH_DEFINITION\nNODES 14\n1:(0,0,0) 0.2\n";

    for (const auto& [path, nodes] : {std::pair{shortFile, 13}, std::pair{badFile, 0}}) {
        SCOPED_TRACE(path.string());
        const CapturedMessages messages;
        HeadlessDemoHost host;
        const int redrawsBefore = host.RedrawCount();

        EXPECT_EQ(SetUpGallBladderDemo(host, path.string()), GallBladderOutcome::TooFewNodes);

        ASSERT_EQ(host.Mesh()->m_nodeCount, nodes);
        EXPECT_EQ(ForcedNodeCount(*host.Mesh()), 0);
        EXPECT_EQ(host.RedrawCount(), redrawsBefore + 1);
        // A reader error has been reported with the file's line and code.
        EXPECT_EQ(messages.Messages().size(), nodes == 0 ? 1u : 0u);
    }
}

} // namespace

namespace {

// The shipped data files are large enough for both forces.
TEST(GallBladderDemo, ShippedFilesTakeBothForces) {
    for (const char* name : {kFullGallBladderFile, kEmptyGallBladderFile}) {
        SCOPED_TRACE(name);
        const CapturedMessages messages;
        HeadlessDemoHost host;
        const std::string path = FindDataFile(name, "", GELVORA_SOURCE_DATA_DIR);
        // A result equal to the bare name counts as not found. The test has to stop here, because
        // a file that cannot be opened leaves the lattice in place and still yields ForcesSet.
        ASSERT_NE(path, name);

        EXPECT_EQ(SetUpGallBladderDemo(host, path), GallBladderOutcome::ForcesSet);

        CMesh& mesh = *host.Mesh();
        EXPECT_EQ(mesh.m_error, Ok);
        EXPECT_FALSE(mesh.m_isLattice);
        EXPECT_TRUE(HasForce(mesh.Nodes()[mesh.m_nodeCount / 2 + 5], -0.1f, 0.1f, 0.0f));
        EXPECT_TRUE(HasForce(mesh.Nodes()[13], 0.1f, -0.1f, 0.0f));
        EXPECT_TRUE(messages.Messages().empty());
    }
}

} // namespace
