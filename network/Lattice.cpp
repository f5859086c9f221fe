#include "GraphicsSeam.h"
#include "Mesh.h"
#include "Spring.h"
#include "numerics/Matrix.h"

#include <algorithm>
#include <cstdint>
#include <limits>

CMesh::CMesh(int nx, int ny, int nz, float mass) {
    const std::int64_t count = std::int64_t{nx} * ny * nz;
    // Sizes below 1 (or a count beyond the index range) give an empty lattice.
    if (nx >= 1 && ny >= 1 && nz >= 1 && count <= std::numeric_limits<std::int32_t>::max()) {
        m_sizeX = nx;
        m_sizeY = ny;
        m_sizeZ = nz;
        m_nodeCount = static_cast<std::int32_t>(count);
        m_nodes = std::make_unique<CNode[]>(static_cast<std::size_t>(count));
        for (std::int32_t n = 0; n < m_nodeCount; ++n) {
            m_nodes[n].m_mass = mass;
        }
    }
    m_meshList = Graphics().ReserveList();
    m_isLattice = true;
}

void CMesh::BuildLattice(bool diagonal, float springConstant, float damping, float preTension) {
    if (!m_isLattice || m_nodeCount == 0) {
        return;
    }
    const int nx = m_sizeX;
    const int ny = m_sizeY;
    const int nz = m_sizeZ;
    const float half = static_cast<float>(std::max({nx, ny, nz}) * 0.5);
    const auto coordinate = [half](int n) {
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

    // The order of the springs decides the order of the force sums, so it is fixed.
    const auto join = [&](CNode& node, int i, int j, int k) {
        node.ConnectTo(*LatticeNode(i, j, k), springConstant, damping, preTension);
    };
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                CNode& node = *LatticeNode(i, j, k);
                const bool nextI = i < nx - 1;
                const bool nextJ = j < ny - 1;
                const bool nextK = k < nz - 1;
                if (nextI) {
                    join(node, i + 1, j, k);
                }
                if (nextJ) {
                    join(node, i, j + 1, k);
                }
                if (nextK) {
                    join(node, i, j, k + 1);
                }
                if (!diagonal || !nextK) {
                    continue;
                }
                // Space diagonals, each from the cell corner in the lower z layer.
                if (nextI && nextJ) {
                    join(node, i + 1, j + 1, k + 1);
                }
                if (i > 0 && nextJ) {
                    join(node, i - 1, j + 1, k + 1);
                }
                if (nextI && j > 0) {
                    join(node, i + 1, j - 1, k + 1);
                }
                if (i > 0 && j > 0) {
                    join(node, i - 1, j - 1, k + 1);
                }
            }
        }
    }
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
