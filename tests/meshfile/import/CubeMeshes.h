#pragma once

#include "meshfile/import/VolumeMesh.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace importtest {

// A cube of n x n x n cells of the given side, each cell cut into six
// tetrahedra along its diagonal: 6 n^3 tetrahedra, the same pattern at
// every n, so that a rule that is right gives every n the same stiffness.
inline VolumeMesh SubdividedCube(int n, double side = 1.0) {
    VolumeMesh mesh;
    const auto index = [n](int i, int j, int k) {
        return std::int32_t(i + (n + 1) * (j + (n + 1) * k));
    };
    for (int k = 0; k <= n; ++k) {
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                mesh.points.push_back({side * i / n, side * j / n, side * k / n});
            }
        }
    }
    // Corners of a cell: bit 0 is +x, bit 1 +y, bit 2 +z.
    static constexpr int kTets[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7},
                                        {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                for (const auto& t : kTets) {
                    std::array<std::int32_t, 4> corners{};
                    for (int c = 0; c < 4; ++c) {
                        corners[c] =
                            index(i + (t[c] & 1), j + ((t[c] >> 1) & 1), k + ((t[c] >> 2) & 1));
                    }
                    mesh.tetrahedra.push_back(corners);
                }
            }
        }
    }
    return mesh;
}

// The mesh as a Gmsh 2.2 ASCII file.
inline std::string MshText(const VolumeMesh& mesh) {
    std::string text = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" +
                       std::to_string(mesh.points.size()) + "\n";
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        text += std::to_string(i + 1) + " " + std::to_string(mesh.points[i][0]) + " " +
                std::to_string(mesh.points[i][1]) + " " + std::to_string(mesh.points[i][2]) + "\n";
    }
    text += "$EndNodes\n$Elements\n" + std::to_string(mesh.tetrahedra.size()) + "\n";
    for (std::size_t e = 0; e < mesh.tetrahedra.size(); ++e) {
        text += std::to_string(e + 1) + " 4 0";
        for (const std::int32_t c : mesh.tetrahedra[e]) {
            text += " " + std::to_string(c + 1);
        }
        text += "\n";
    }
    return text + "$EndElements\n";
}

// The closed surface of a unit cube, n x n squares per face, two triangles
// each (12 n^2 triangles), as a binary STL file.
inline std::string CubeStl(int n) {
    std::string bytes(80, ' ');
    const std::uint32_t count = 12u * std::uint32_t(n) * std::uint32_t(n);
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    const auto put = [&](const float(&p)[3]) {
        bytes.append(reinterpret_cast<const char*>(p), 12);
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b) {
                    float corner[4][3] = {};
                    const int da[4] = {0, 1, 1, 0};
                    const int db[4] = {0, 0, 1, 1};
                    for (int c = 0; c < 4; ++c) {
                        corner[c][axis] = float(side);
                        corner[c][(axis + 1) % 3] = float(a + da[c]) / float(n);
                        corner[c][(axis + 2) % 3] = float(b + db[c]) / float(n);
                    }
                    const int order[2][2][3] = {{{0, 2, 1}, {0, 3, 2}}, {{0, 1, 2}, {0, 2, 3}}};
                    for (const auto& tri : order[side]) {
                        const float normal[3] = {};
                        put(normal);
                        for (const int c : tri) {
                            put(corner[c]);
                        }
                        bytes.append(2, '\0');
                    }
                }
            }
        }
    }
    return bytes;
}

} // namespace importtest
