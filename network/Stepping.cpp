#include "Mesh.h"
#include "Spring.h"
#include "contact/ContactStage.h"
#include "step/MeshStepper.h"
#include "step/Topology.h"
#include "storage/MeshStorage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// Each record's ends, read from its spring, which lives beside it (a listed
// spring was made there).
step::Topology::EndsOf SpringEnds(const MeshStorage& storage) {
    return [&storage](std::int32_t slot) {
        const auto* spring = static_cast<const CSpring*>(storage.SpringObject(slot));
        return std::array<std::int32_t, 2>{spring->m_node1->Index(), spring->m_node2->Index()};
    };
}

// The step's tables from the nodes' spring lists: each node's entries in
// list order (record offset, second-end bit), and each record's ends read
// from its spring, which lives beside it (a listed spring was made there).
step::Topology ReadTopology(const CNode* nodes, std::int32_t count, const MeshStorage& storage) {
    step::Topology t;
    t.nodeCount = count;
    t.slotLimit = storage.SpringSlotLimit();
    t.entryStart.assign(static_cast<std::size_t>(count) + 1, 0);
    std::size_t entries = 0;
    for (std::int32_t n = 0; n < count; ++n) {
        entries += nodes[n].m_springs.size();
    }
    t.entries.reserve(entries);
    for (std::int32_t n = 0; n < count; ++n) {
        const CNode& node = nodes[n];
        t.entryStart[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(t.entries.size());
        for (const CSpring* spring : node.m_springs) {
            t.entries.push_back(step::Topology::Entry(spring->Slot(), spring->m_node1 != &node));
        }
    }
    t.entryStart[static_cast<std::size_t>(count)] = static_cast<std::int32_t>(t.entries.size());
    t.Finish(SpringEnds(storage));
    return t;
}
} // namespace

MeshStepper& CMesh::Stepper() const {
    if (!m_stepper) {
        m_stepper.reset(new MeshStepper());
        m_stepper->SetThreads(m_stepThreads);
    }
    return *m_stepper;
}

void CMesh::SetStepThreads(int threads) {
    m_stepThreads = threads;
    Stepper().SetThreads(threads);
}

MeshStepper* CMesh::PreparedStepper() const {
    if (!m_storage || !m_nodes) {
        return nullptr;
    }
    const std::int32_t count = std::min(m_nodeCount, m_storage->NodeCount());
    if (count <= 0) {
        return nullptr;
    }
    MeshStepper& stepper = Stepper();
    if (stepper.NeedsTopology(*m_storage, count)) {
        stepper.SetTopology(ReadTopology(m_nodes.get(), count, *m_storage), *m_storage,
                            SpringEnds(*m_storage));
    }
    return &stepper;
}

void ContactStageDelete::operator()(contact::ContactStage* stage) const {
    delete stage;
}

contact::ContactStage& CMesh::Contacts() {
    if (!m_contacts) {
        m_contacts.reset(new contact::ContactStage());
    }
    return *m_contacts;
}

step::ThreadPool* CMesh::StepPool() {
    MeshStepper* stepper = PreparedStepper();
    return stepper != nullptr ? &stepper->Pool() : nullptr;
}

// Flags are never reset around the pass, so a pass that starts with flags
// left set can skip a spring at both ends; such a spring keeps its force.
void CMesh::ComputeSpringForces() {
    if (MeshStepper* stepper = PreparedStepper()) {
        stepper->ComputeSpringForces(*m_storage);
    }
}

void CMesh::Step(float timeIncrement, float minNodeForce) {
    if (MeshStepper* stepper = PreparedStepper()) {
        stepper->Step(*m_storage, timeIncrement, minNodeForce, std::nullopt);
    }
}

void CMesh::StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight) {
    if (MeshStepper* stepper = PreparedStepper()) {
        stepper->Step(*m_storage, timeIncrement, minNodeForce, floorHeight);
    }
}
