/*
 * Writes the mesh as OBJ text: all node positions first, then one group of faces per body. Faces
 * are gathered per body before output, so triangles of different bodies may come mixed. Vertices
 * are not split by body, so face numbers count through the whole mesh.
 */
#include "SurfaceExport.h"

#include "FloatFormat.h"
#include "network/BodyTable.h"
#include "network/Mesh.h"
#include "session/bodies/BodySurface.h"

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// An OBJ group name: one word.
std::string GroupName(const BodyTable& bodies, std::size_t body) {
    std::string name = body < bodies.bodies.size() ? bodies.bodies[body].name : std::string();
    for (char& c : name) {
        // The cast is needed because these functions are undefined for negative char values. "left
        // lobe" becomes "left_lobe".
        if (std::isspace(static_cast<unsigned char>(c)) != 0 ||
            std::iscntrl(static_cast<unsigned char>(c)) != 0) {
            c = '_';
        }
    }
    return name.empty() ? "body" + std::to_string(body) : name;
}

} // namespace

void WriteSurfaceObj(std::ostream& out, const CMesh& mesh, const BodyTable& bodies) {
    std::string text = "# Gelvora surface: " + std::to_string(bodies.Count()) + " bodies\n";
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVectorView& p = mesh.Nodes()[n].m_position;
        text += 'v';
        for (int axis = 0; axis < 3; ++axis) {
            text += ' ';
            AppendFloat(text, p[axis]);
        }
        text += '\n';
    }
    out << text;
    // Each triangle belongs to the body of its first corner.
    const std::vector<std::int32_t> triangles = SurfaceTriangles(mesh);
    std::vector<std::string> faces(bodies.Count());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::optional<std::size_t> body = bodies.BodyOf(triangles[t]);
        // A triangle whose first corner lies in no body is left out.
        if (!body || *body >= faces.size()) {
            continue;
        }
        std::string& face = faces[*body];
        face += 'f';
        for (std::size_t k = 0; k < 3; ++k) {
            face += ' ';
            // OBJ counts vertices from 1, so node 0 is written as 1.
            face += std::to_string(triangles[t + k] + 1);
        }
        face += '\n';
    }
    for (std::size_t b = 0; b < faces.size(); ++b) {
        out << "g " << GroupName(bodies, b) << '\n' << faces[b];
    }
}
