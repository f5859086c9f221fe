// Memory running out while a mesh is built: every allocation in turn fails
// once, and what was built so far must destroy cleanly (no dangling pointer,
// no leak: run under ASan/LSan) and stay consistent.
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/storage/MeshStorage.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
// Allocations left before the one that fails; negative: none fails.
thread_local std::int64_t t_allocationsLeft = -1;
} // namespace

void* operator new(std::size_t size) {
    if (t_allocationsLeft == 0) {
        t_allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (t_allocationsLeft > 0) {
        --t_allocationsLeft;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Each spring is listed once at each end, and the storage holds exactly the
// listed springs.
void ExpectConsistent(const CMesh& mesh) {
    if (mesh.Nodes() == nullptr) {
        return;
    }
    std::int64_t entries = 0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        for (const CSpring* spring : node.m_springs) {
            ASSERT_TRUE(spring->m_node1 == &node || spring->m_node2 == &node);
        }
        entries += static_cast<std::int64_t>(node.m_springs.size());
    }
    EXPECT_EQ(entries, 2 * mesh.Nodes()[0].Storage()->SpringCount());
}

void Build(CMesh& mesh) {
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    // Far more springs at one node than a lattice gives: its list grows.
    for (int n = 1; n < mesh.m_nodeCount; ++n) {
        mesh.m_nodes[0].ConnectTo(mesh.m_nodes[n], 1.0f, 0.1f, 0.0f);
    }
    mesh.Step(0.1f, 0.05f);
    mesh.CreateNodes(mesh.m_nodeCount); // replaces the array
}

TEST(AllocationFailureTest, EveryFailureWhileBuildingLeavesADestroyableMesh) {
    int failures = 0;
    for (std::int64_t fail = 0;; ++fail) {
        bool failed = false;
        {
            t_allocationsLeft = fail;
            try {
                CMesh mesh(5, 4, 3, 0.2f);
                try {
                    Build(mesh);
                } catch (const std::bad_alloc&) {
                    failed = true;
                    t_allocationsLeft = -1;
                    ExpectConsistent(mesh);
                    // Still usable after the failure.
                    mesh.m_nodes[0].ConnectTo(mesh.m_nodes[1], 1.0f, 0.1f, 0.0f);
                    mesh.Step(0.1f, 0.05f);
                    ExpectConsistent(mesh);
                }
            } catch (const std::bad_alloc&) {
                failed = true; // in the constructor
            }
            t_allocationsLeft = -1;
        }
        if (!failed) {
            break;
        }
        ++failures;
        if (HasFailure()) {
            ADD_FAILURE() << "at allocation " << fail;
            return;
        }
    }
    EXPECT_GT(failures, 10);
}

// A ConnectTo that runs out of memory leaves both lists, the storage and the
// topology version as they were.
TEST(AllocationFailureTest, ConnectToThatFailsChangesNothing) {
    CMesh mesh(2, 1, 1, 0.2f);
    mesh.m_nodes[1].m_position.Set(1, 0, 0);
    const MeshStorage& storage = *mesh.m_nodes[0].Storage();
    for (std::int64_t fail = 0; fail < 3; ++fail) {
        const std::uint64_t version = mesh.TopologyVersion();
        const std::int64_t springs = storage.SpringCount();
        const std::size_t listed = mesh.m_nodes[0].m_springs.size();
        t_allocationsLeft = fail;
        try {
            mesh.m_nodes[0].ConnectTo(mesh.m_nodes[1], 1.0f, 0.1f, 0.0f);
            t_allocationsLeft = -1;
            EXPECT_EQ(storage.SpringCount(), springs + 1);
        } catch (const std::bad_alloc&) {
            t_allocationsLeft = -1;
            EXPECT_EQ(mesh.TopologyVersion(), version);
            EXPECT_EQ(storage.SpringCount(), springs);
            EXPECT_EQ(mesh.m_nodes[0].m_springs.size(), listed);
            EXPECT_EQ(mesh.m_nodes[1].m_springs.size(), listed);
        }
    }
}

} // namespace
