// CMesh's elastic bodies: making them and keeping their nodes' values.
#include "ElasticElements.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/storage/MeshStorage.h"

// Defined where the element type is complete, so that code seeing only its forward declaration can
// still hold the owning pointer.
void ElasticElementsDelete::operator()(fem::ElasticElements* elements) const {
    delete elements;
}

std::int64_t CMesh::MakeElastic(std::span<const std::array<std::int32_t, 4>> tetrahedra,
                                const fem::Material& material, std::int32_t firstNode,
                                std::int32_t nodeCount) {
    if (m_nodeCount == 0) {
        return 0;
    }
    if (!m_elastic) {
        m_elastic.reset(new fem::ElasticElements());
    }
    // Only tetrahedra within the body's nodes.
    std::vector<fem::Tetrahedron> own;
    own.reserve(tetrahedra.size());
    for (const auto& t : tetrahedra) {
        bool inside = true;
        for (const std::int32_t n : t) {
            // First node 10 with 4 nodes admits 10 to 13; subtracting, rather than adding the two
            // bounds, cannot overflow once n >= firstNode holds.
            inside = inside && n >= firstNode && n - firstNode < nodeCount;
        }
        if (inside) {
            own.push_back(t);
        }
    }
    // Add keeps the elements of bodies made earlier, so Finish rebuilds the node tables over all
    // of them before the lumped masses are read.
    const std::int64_t made = m_elastic->Add(own, m_storage->motion.get(), m_nodeCount, material);
    m_elastic->Finish(m_nodeCount);
    HoldElasticValues();
    return made;
}

std::int64_t CMesh::RemoveElements(const std::function<bool(const fem::Element&)>& remove) {
    if (!m_elastic) {
        return 0;
    }
    const std::int64_t removed = m_elastic->RemoveIf(remove);
    if (removed > 0) {
        HoldElasticValues();
    }
    return removed;
}

void CMesh::ElasticNodeStrains(std::vector<float>& out) const {
    if (!m_elastic || m_elastic->Empty() || m_nodeCount == 0) {
        out.clear();
        return;
    }
    m_elastic->NodeStrains(m_storage->motion.get(), out);
}

void CMesh::SetElastic(std::unique_ptr<fem::ElasticElements, ElasticElementsDelete> elements) {
    // Takes ownership; null drops the elastic bodies. Only the node tables are rebuilt, masses and
    // spring constants stay as they are.
    m_elastic = std::move(elements);
    if (m_elastic) {
        m_elastic->Finish(m_nodeCount);
    }
}

// Needs m_elastic set and finished for this node count.
void CMesh::HoldElasticValues() {
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        if (!m_elastic->HasNode(n)) {
            continue;
        }
        CNode& node = m_nodes[n];
        node.m_mass = static_cast<float>(m_elastic->LumpedMass(n));
        // A spring with only one end on an elastic node is silenced too, since it stands in that
        // end's list.
        for (CSpring* spring : node.m_springs) {
            spring->m_springConstant = 0.0f;
            spring->m_damping = 0.0f;
        }
    }
}
