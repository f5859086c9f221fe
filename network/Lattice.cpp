#include "Mesh.h"
#include "Spring.h"
#include "fem/ElasticElements.h"
#include "numerics/Matrix.h"
#include "storage/MeshStorage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

CMesh::CMesh(int nx, int ny, int nz, float mass) {
    const std::int64_t count = std::int64_t{nx} * ny * nz;
    // Sizes below 1 (or a count beyond the index range) give an empty lattice.
    if (nx >= 1 && ny >= 1 && nz >= 1 && count <= std::numeric_limits<std::int32_t>::max()) {
        m_sizeX = nx;
        m_sizeY = ny;
        m_sizeZ = nz;
        m_nodeCount = static_cast<std::int32_t>(count);
        CreateNodes(static_cast<std::int32_t>(count));
        for (std::int32_t n = 0; n < m_nodeCount; ++n) {
            m_nodes[n].m_mass = mass;
        }
    }
    m_isLattice = true;
}

void CMesh::BuildLattice(bool diagonal, float springConstant, float damping, float preTension,
                         float spacing) {
    if (!m_isLattice || m_nodeCount == 0) {
        return;
    }
    const int nx = m_sizeX;
    const int ny = m_sizeY;
    const int nz = m_sizeZ;
    const float half = static_cast<float>(std::max({nx, ny, nz}) * 0.5);
    const auto coordinate = [half, spacing](int n) {
        if (spacing > 0.0f) {
            return static_cast<float>((double(n) - double(half)) * double(spacing));
        }
        return static_cast<float>(double(n) / double(half) - 1.0);
    };

    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                CNode& node = *LatticeNode(i, j, k);
                node.m_position.Set(coordinate(i), coordinate(j), coordinate(k));
                node.m_fixed = false;
                node.m_visited = false;
            }
        }
    }

    // The springs of a node in the order they join it: +x, +y, +z, then the
    // four space diagonals towards the next z layer. This order, with the
    // nodes taken i outermost and k innermost, fixes every node's spring list
    // and so the order of its force sum.
    constexpr int kLinks = 7;
    const auto linkTarget = [&](int i, int j, int k, int link) -> CNode* {
        const bool nextI = i < nx - 1;
        const bool nextJ = j < ny - 1;
        const bool nextK = k < nz - 1;
        const bool diagonalK = diagonal && nextK;
        switch (link) {
        case 0:
            return nextI ? LatticeNode(i + 1, j, k) : nullptr;
        case 1:
            return nextJ ? LatticeNode(i, j + 1, k) : nullptr;
        case 2:
            return nextK ? LatticeNode(i, j, k + 1) : nullptr;
        case 3:
            return diagonalK && nextI && nextJ ? LatticeNode(i + 1, j + 1, k + 1) : nullptr;
        case 4:
            return diagonalK && i > 0 && nextJ ? LatticeNode(i - 1, j + 1, k + 1) : nullptr;
        case 5:
            return diagonalK && nextI && j > 0 ? LatticeNode(i + 1, j - 1, k + 1) : nullptr;
        case 6:
            return diagonalK && i > 0 && j > 0 ? LatticeNode(i - 1, j - 1, k + 1) : nullptr;
        default:
            return nullptr;
        }
    };
    const auto coordinatesOf = [&](std::int32_t n, int& i, int& j, int& k) {
        i = n % nx;
        j = n / nx % ny;
        k = n / nx / ny;
    };

    // Memory follows the node index, the order in which the time step walks
    // the nodes: each node's lists are sized exactly, and the springs are
    // created node by node in index order (rest lengths only depend on the
    // positions, which are all placed). They are entered in the lists below
    // in the joining order, exactly as ConnectTo would have entered them.
    const auto nodeCount = static_cast<std::size_t>(m_nodeCount);
    const auto degree = std::make_unique<std::uint8_t[]>(nodeCount);
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        int i, j, k;
        coordinatesOf(n, i, j, k);
        for (int link = 0; link < kLinks; ++link) {
            if (CNode* other = linkTarget(i, j, k, link)) {
                ++degree[static_cast<std::size_t>(n)];
                ++degree[static_cast<std::size_t>(other - m_nodes.get())];
            }
        }
    }
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        std::vector<CSpring*>& list = m_nodes[n].m_springs.m_springs;
        list.reserve(list.size() + degree[static_cast<std::size_t>(n)]);
    }
    // Every link leads to a higher index. The springs are created in the
    // order of that end, the order in which the time step evaluates them, so
    // that their records in the mesh's storage are read one after the other.
    std::vector<std::int32_t> byTarget(nodeCount + 1, 0);
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        int i, j, k;
        coordinatesOf(n, i, j, k);
        for (int link = 0; link < kLinks; ++link) {
            if (CNode* other = linkTarget(i, j, k, link)) {
                ++byTarget[static_cast<std::size_t>(other - m_nodes.get()) + 1];
            }
        }
    }
    for (std::size_t n = 0; n < nodeCount; ++n) {
        byTarget[n + 1] += byTarget[n];
    }
    std::vector<std::int32_t> order(static_cast<std::size_t>(byTarget[nodeCount]));
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        int i, j, k;
        coordinatesOf(n, i, j, k);
        for (int link = 0; link < kLinks; ++link) {
            if (CNode* other = linkTarget(i, j, k, link)) {
                order[static_cast<std::size_t>(
                    byTarget[static_cast<std::size_t>(other - m_nodes.get())]++)] =
                    n * kLinks + link;
            }
        }
    }
    // Owned here until they are entered in both lists: a failure on the way
    // ends every spring made so far.
    struct Created {
        std::vector<CSpring*> springs;
        ~Created() {
            for (CSpring* spring : springs) {
                if (spring != nullptr) {
                    CSpring::Destroy(spring);
                }
            }
        }
    } created{std::vector<CSpring*>(nodeCount * kLinks, nullptr)};
    for (const std::int32_t link : order) {
        const std::int32_t n = link / kLinks;
        int i, j, k;
        coordinatesOf(n, i, j, k);
        CNode* first = &m_nodes[n];
        CNode* second = linkTarget(i, j, k, link % kLinks);
        const std::int32_t slot = CSpring::Admit(first, second);
        created.springs[static_cast<std::size_t>(link)] = new (m_storage->SpringObject(slot))
            CSpring(slot, first, second, springConstant, damping, preTension);
    }
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                const std::int32_t n = i + (j + k * ny) * nx;
                for (int link = 0; link < kLinks; ++link) {
                    CSpring*& spring = created.springs[static_cast<std::size_t>(n) * kLinks +
                                                       static_cast<std::size_t>(link)];
                    if (spring == nullptr) {
                        continue;
                    }
                    // The lists were sized above, so appending cannot fail.
                    spring->m_node1->m_springs.m_springs.push_back(spring);
                    spring->m_node2->m_springs.m_springs.push_back(spring);
                    spring = nullptr;
                }
            }
        }
    }
    m_storage->TopologyChanged();
}

CNode* CMesh::LatticeNode(int i, int j, int k) {
    if (m_nodeCount == 0) {
        return nullptr;
    }
    if (!m_isLattice) {
        return &m_nodes[0];
    }
    if (i < 0 || j < 0 || k < 0 || i >= m_sizeX || j >= m_sizeY || k >= m_sizeZ) {
        return nullptr;
    }
    return &m_nodes[i + (j + k * m_sizeY) * m_sizeX];
}

void CMesh::SetParameters(float mass, float springConstant, float damping, float preTension) {
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        CNode& node = m_nodes[n];
        node.m_mass = mass;
        for (node.m_springCursor = 0; CSpring* spring = node.CurrentSpring();
             ++node.m_springCursor) {
            spring->m_springConstant = springConstant;
            spring->m_damping = damping;
            spring->m_preTension = preTension;
        }
    }
    if (m_elastic) {
        HoldElasticValues();
    }
}

void CMesh::ChangeParameters(std::optional<float> mass, std::optional<float> springConstant,
                             std::optional<float> damping, std::optional<float> preTension) {
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        CNode& node = m_nodes[n];
        node.m_mass = mass.value_or(node.m_mass);
        for (node.m_springCursor = 0; CSpring* spring = node.CurrentSpring();
             ++node.m_springCursor) {
            spring->m_springConstant = springConstant.value_or(spring->m_springConstant);
            spring->m_damping = damping.value_or(spring->m_damping);
            spring->m_preTension = preTension.value_or(spring->m_preTension);
        }
    }
    if (m_elastic) {
        HoldElasticValues();
    }
}

void CMesh::Rotate(float ax, float ay, float az) {
    if (m_nodeCount == 0) {
        return;
    }
    constexpr double kRadiansPerDegree = 0.01745329252;
    CMatrix rotation;
    rotation.SetSize(4, 4);
    rotation.SetRotation(ax * kRadiansPerDegree, ay * kRadiansPerDegree, az * kRadiansPerDegree);
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        m_nodes[n].m_position = TransformPoint(rotation, m_nodes[n].m_position);
    }
}
