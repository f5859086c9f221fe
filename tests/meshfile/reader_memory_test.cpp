// What reading and stepping a mesh allocate: every allocation may fail
// without a leak or a dangling pointer, and the memory estimate is not below
// what a mesh really takes.
#include "AllocationProbe.h"
#include "ReaderTestSupport.h"
#include "meshfile/MeshReader.h"
#include "meshfile/Messages.h"
#include "network/MeshMemory.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>

namespace {

// A textured body of revolution with springs and fixed nodes: every kind of
// allocation of the reader happens in it.
std::string SmallBody() {
    return "MESH_DEFINITION\nTEXTURE tiny.bmp\nNODES 3\nROTATE 4 Y\n"
           "1:(1,0,0) 0.5\n2:(1,1,0) 0.5\n3:(0.5,2,0) 0.5\n"
           "SPRINGS\n(1,2)\n(2,3)\n(1,7)\nFIX\n1,2\n";
}

struct Outcome {
    bool thrown = false; // std::bad_alloc: the mesh itself could not be made
    int error = -1;
    std::string reason;
    bool nodes = false;
    std::int64_t allocations = 0;
    std::int64_t leftBytes = 0;
};

Outcome ReadFailingAt(const std::string& path, std::int64_t failAt) {
    Outcome outcome;
    probe::Start(failAt);
    try {
        const std::unique_ptr<CMesh> read =
            ReadMeshFile(path, kSpringConstant, kDamping, kPreTension);
        const CMesh& mesh = *read;
        outcome.error = mesh.m_error;
        outcome.reason = mesh.m_errorReason;
        outcome.nodes = mesh.m_nodes != nullptr && mesh.m_nodeCount == 12;
    } catch (const std::bad_alloc&) {
        outcome.thrown = true;
    }
    outcome.allocations = probe::Allocations();
    outcome.leftBytes = probe::LiveBytes();
    probe::Stop();
    return outcome;
}

TEST(ReaderMemory, EveryFailedAllocationEndsTheReadCleanly) {
    TempFolder folder;
    folder.Write("tiny.bmp", TinyBmp());
    const std::string path = folder.Write("body.dat", SmallBody());
    // The loader's own failures ("Failed to decode ...: out of memory") are not read errors.
    InstallMessageHandler([](const std::string&, const std::string&) {});
    const Outcome clean = ReadFailingAt(path, 0);
    ASSERT_EQ(clean.error, Ok);
    ASSERT_TRUE(clean.nodes);
    ASSERT_GT(clean.allocations, 50);
    for (std::int64_t n = 1; n <= clean.allocations; ++n) {
        const Outcome failed = ReadFailingAt(path, n);
        // Nothing is left over, whatever failed.
        EXPECT_EQ(failed.leftBytes, 0) << "allocation " << n;
        // Only the first, the mesh itself, throws; every later one ends the read.
        EXPECT_EQ(failed.thrown, n == 1) << "allocation " << n;
        if (failed.thrown) {
            continue;
        }
        if (failed.error == Ok) {
            // Only the texture may fail without failing the read: the mesh is read untextured.
            EXPECT_TRUE(failed.nodes) << "allocation " << n;
        } else {
            EXPECT_EQ(failed.reason, "out of memory") << "allocation " << n;
            EXPECT_FALSE(failed.nodes) << "allocation " << n;
        }
    }
    InstallMessageHandler({});
}

// The peak of building `make`'s mesh and stepping it once, in bytes.
template <typename Make> std::int64_t PeakOf(Make make) {
    probe::Start();
    {
        const std::unique_ptr<CMesh> mesh = make();
        mesh->SetStepThreads(1);
        mesh->Step(0.1f, 0.05f);
    }
    const std::int64_t peak = probe::PeakBytes();
    probe::Stop();
    return peak;
}

std::string FloodText(int profileNodes, int segments, int springLines) {
    std::string text = "MESH_DEFINITION\nNODES " + std::to_string(profileNodes) + "\n";
    if (segments > 1) {
        text += "ROTATE " + std::to_string(segments) + " Y\n";
    }
    for (int n = 1; n <= profileNodes; ++n) {
        text += std::to_string(n) + ":(" + std::to_string(n) + ",1,0) 1\n";
    }
    text += "SPRINGS\n";
    for (int line = 0; line < springLines; ++line) {
        text += "(1,2)\n";
    }
    return text;
}

TEST(ReaderMemory, EstimateCoversTheMeasuredPeak) {
    struct Case {
        const char* name;
        std::uint64_t nodes;
        std::uint64_t springs;
        std::function<std::unique_ptr<CMesh>()> make;
    };
    TempFolder folder;
    const std::string ring = folder.Write("ring.dat", FloodText(100, 100, 20));
    const std::string pair = folder.Write("pair.dat", FloodText(2, 1, 65537));
    const Case cases[] = {
        {"lattice 12x12x12", 1728, LatticeSpringCount(12, 12, 12, true),
         [] {
             auto mesh = std::make_unique<CMesh>(12, 12, 12, 0.2f);
             mesh->BuildLattice(true, 1.5f, 0.4f, 0.0f);
             return mesh;
         }},
        // Each spring line adds one spring per segment between the same two rings.
        {"body of revolution", 10000, 10000 + 20 * 100,
         [&] { return ReadMeshFile(ring, 1.5f, 0.4f, 0.0f); }},
        // Every spring in the two lists of the same two nodes, just past a doubling of them.
        {"one pair of nodes", 2, 65537, [&] { return ReadMeshFile(pair, 1.5f, 0.4f, 0.0f); }},
    };
    for (const Case& c : cases) {
        const std::int64_t peak = PeakOf(c.make);
        const auto estimate = static_cast<std::int64_t>(EstimateMeshBytes(c.nodes, c.springs));
        EXPECT_LE(peak, estimate) << c.name;
        // An estimate far above the truth would refuse meshes that fit.
        EXPECT_GE(peak, estimate / 2) << c.name << ": peak " << peak << ", estimate " << estimate;
    }
}

} // namespace
