#include "Mesh.h"

#include "GraphicsSeam.h"
#include "Spring.h"
#include "step/MeshStepper.h"
#include "storage/MeshStorage.h"

#include <algorithm>
#include <functional>
#include <new>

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
    m_stepper.reset();
    m_nodes.reset();
    m_storage.reset(new MeshStorage(count));
    const auto n = static_cast<std::size_t>(count);
    // Constructing a node with storage allocates nothing and cannot fail.
    auto* nodes = static_cast<CNode*>(::operator new(n * sizeof(CNode)));
    for (std::size_t i = 0; i < n; ++i) {
        new (nodes + i) CNode(*m_storage, static_cast<std::int32_t>(i));
    }
    m_nodes = NodeArray(nodes, NodeArrayDelete{n});
}

CMesh::~CMesh() {
    m_stepper.reset();
    ReleaseSprings();
    // Every node detaches what is left, so each spring is deleted exactly once.
    m_nodes.reset();
    m_storage.reset();
    m_nodeCount = 0;
    if (m_meshList != kNoMeshList) {
        Graphics().DeleteList(m_meshList);
    }
    UnloadTexture();
}

// Each spring counts the list entries that name it; every node's list drops
// its entries of such springs in one sweep, and a spring is deleted when its
// last entry is gone, so no list ever names a deleted spring.
void CMesh::ReleaseSprings() {
    if (!m_nodes) {
        return;
    }
    if (m_storage) {
        m_storage->Close();
    }
    CNode* nodes = m_nodes.get();
    const std::size_t count = m_nodes.get_deleter().count;
    const auto inArray = [nodes, count](const CNode* node) {
        return std::less_equal<const CNode*>()(nodes, node) &&
               std::less<const CNode*>()(node, nodes + count);
    };
    for (std::size_t n = 0; n < count; ++n) {
        for (CSpring* spring : nodes[n].m_springs) {
            if (inArray(spring->m_node1) && inArray(spring->m_node2)) {
                ++spring->m_releaseEntries;
            }
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        CNode& node = nodes[n];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < node.m_springs.size(); ++i) {
            CSpring* spring = node.m_springs[i];
            if (spring->m_releaseEntries == 0) {
                node.m_springs[kept] = spring;
                if (i < node.m_springSigns.size()) {
                    node.m_springSigns[kept] = node.m_springSigns[i];
                }
                ++kept;
            } else if (--spring->m_releaseEntries == 0) {
                delete spring;
            }
        }
        node.m_springs.resize(kept);
        node.m_springSigns.resize(std::min(kept, node.m_springSigns.size()));
        node.m_springCursor = 0;
    }
}

void CMesh::UnloadTexture() {
    Graphics().DisableTexture();
    if (!m_texture) {
        return;
    }
    if (m_textureList != -1) {
        Graphics().DeleteList(static_cast<unsigned int>(m_textureList));
    }
    m_textureList = -1;
    m_texture.reset();
    m_quadCorners.reset();
    m_quadCount = 0;
}
