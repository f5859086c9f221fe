#include "Mesh.h"

#include "Spring.h"
#include "step/MeshStepper.h"
#include "storage/MeshStorage.h"

#include <atomic>
#include <new>
#include <vector>

void NodeArrayDelete::operator()(CNode* nodes) const {
    for (std::size_t n = 0; n < count; ++n) {
        nodes[n].~CNode();
    }
    ::operator delete(static_cast<void*>(nodes));
}

void MeshStorageDelete::operator()(MeshStorage* storage) const {
    delete storage;
}

void MeshStepperDelete::operator()(MeshStepper* stepper) const {
    delete stepper;
}

void CMesh::CreateNodes(std::int32_t count) {
    const auto n = static_cast<std::size_t>(count);
    // What can fail comes first: a failure leaves the earlier array as it was.
    auto storage = std::unique_ptr<MeshStorage, MeshStorageDelete>(new MeshStorage(count));
    void* memory = ::operator new(n * sizeof(CNode));
    m_stepper.reset();
    m_elastic.reset(); // its node indices were the old array's
    ReleaseSprings();
    m_nodes.reset();
    m_topologyVersionBase = TopologyVersion() + 1;
    m_storage = std::move(storage);
    // Constructing a node with storage allocates nothing and cannot fail.
    auto* nodes = static_cast<CNode*>(memory);
    for (std::size_t i = 0; i < n; ++i) {
        new (nodes + i) CNode(*m_storage, static_cast<std::int32_t>(i));
    }
    m_nodes = NodeArray(nodes, NodeArrayDelete{n});
}

std::uint64_t CMesh::NextMeshSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::uint64_t CMesh::TopologyVersion() const {
    return m_topologyVersionBase + (m_storage ? m_storage->TopologyVersion() : 0);
}

CMesh::CMesh() = default;

CMesh::~CMesh() {
    ReleaseNodes();
}

void CMesh::ReleaseNodes() noexcept {
    m_stepper.reset();
    m_elastic.reset();
    ReleaseSprings();
    m_nodes.reset();
    m_storage.reset();
    m_nodeCount = 0;
}

// Every spring joins two nodes of the array and is listed at each end once:
// the entries at second ends go first, then each spring is ended at its first.
void CMesh::ReleaseSprings() noexcept {
    if (!m_nodes) {
        return;
    }
    CNode* nodes = m_nodes.get();
    const std::size_t count = m_nodes.get_deleter().count;
    for (std::size_t n = 0; n < count; ++n) {
        std::erase_if(nodes[n].m_springs.m_springs,
                      [node = &nodes[n]](const CSpring* s) { return s->m_node1 != node; });
    }
    for (std::size_t n = 0; n < count; ++n) {
        for (CSpring* spring : nodes[n].m_springs) {
            CSpring::Destroy(spring);
        }
        nodes[n].m_springs.m_springs.clear();
        nodes[n].m_springCursor = 0;
    }
    m_storage->TopologyChanged();
}
