/*
 * Writes the mesh as OBJ text in two passes. The first emits the nodes as vertices and records the
 * body of each; the second uses that record to sort the surface triangles by body and emits one
 * group per body. The faces refer to vertices by position in the file, so the two passes must
 * agree on node order.
 */
#include "tools/sim/run/SurfaceExport.h"

#include "network/BodyTable.h"
#include "network/Mesh.h"
#include "network/surface/BodySurface.h"
#include "tools/sim/writers/FloatFormat.h"

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// An OBJ group name: one word.
std::string GroupName(const BodyTable& bodies, std::size_t body) {
    std::string name = body < bodies.bodies.size() ? bodies.bodies[body].name : std::string();
    for (char& c : name) {
        // The cast matters: passing a negative char to isspace or iscntrl is undefined behaviour.
        if (std::isspace(static_cast<unsigned char>(c)) != 0 ||
            std::iscntrl(static_cast<unsigned char>(c)) != 0) {
            c = '_';
        }
    }
    // An unnamed body gets its index, so body 2 becomes "body2".
    return name.empty() ? "body" + std::to_string(body) : name;
}

} // namespace

void WriteSurfaceObj(std::ostream& out, CMesh& mesh, const BodyTable& bodies) {
    std::string text = "# Gelvora surface: " + std::to_string(bodies.Count()) + " bodies\n";
    std::vector<std::int32_t> bodyOfNode(static_cast<std::size_t>(mesh.m_nodeCount), 0);
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVectorView& p = mesh.Nodes()[n].m_position;
        text += 'v';
        for (int axis = 0; axis < 3; ++axis) {
            text += ' ';
            AppendFloat(text, p[axis]);
        }
        text += '\n';
        // A node that belongs to no body is counted under body 0.
        bodyOfNode[static_cast<std::size_t>(n)] =
            static_cast<std::int32_t>(bodies.BodyOf(n).value_or(0));
    }
    out << text;
    // Each triangle belongs to the body of its first corner.
    const std::vector<std::vector<std::int32_t>> byBody =
        SurfaceTrianglesByBody(mesh.m_surface.Faces(mesh, bodies), bodyOfNode, bodies.Count());
    for (std::size_t b = 0; b < byBody.size(); ++b) {
        text = "g " + GroupName(bodies, b) + '\n';
        const std::vector<std::int32_t>& triangles = byBody[b];
        // Testing t + 2 avoids subtracting from an unsigned size, which would wrap for an empty
        // list.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            text += 'f';
            for (std::size_t k = 0; k < 3; ++k) {
                text += ' ';
                // OBJ numbers vertices from 1, so node 0 is written as 1.
                text += std::to_string(triangles[t + k] + 1);
            }
            text += '\n';
        }
        out << text;
    }
}
