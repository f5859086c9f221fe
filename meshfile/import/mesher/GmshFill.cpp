/*
 * Fills a closed triangle surface with tetrahedra through Gmsh's global model. The surface goes in
 * as a discrete mesh, optionally gets remeshed, and bounds a volume that Gmsh meshes; nodes and
 * tetrahedra are then copied out with indices from 0. Without remeshing, the volume enclosed by
 * the input triangles is compared with that of the tetrahedra to catch surfaces Gmsh meshed but
 * that were not sound. A session object keeps Gmsh initialised until after the error handling,
 * which still asks it for its last message.
 */
#include "GmshFill.h"

#include <cmath>
#include <gmsh.h>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

// Relative difference allowed between the volume a surface encloses and that
// of its tetrahedra (rounding only).
constexpr double kVolumeTolerance = 1e-6;
// Feature angle of the optional remeshing, degrees.
constexpr double kClassifyAngle = 40.0;

// Gmsh's global state for one fill (in its own child process): initialised
// quiet and finalised on every path.
class CGmshSession {
public:
    CGmshSession() {
        gmsh::initialize(0, nullptr, false);
        gmsh::option::setNumber("General.Terminal", 0);
        gmsh::option::setNumber("General.Verbosity", 0);
        gmsh::model::add("body");
    }
    ~CGmshSession() {
        // An exception leaving a destructor would end the process, so errors of the shutdown are
        // dropped.
        try {
            gmsh::finalize();
        } catch (...) {
        }
    }
    // A copy would finalise Gmsh a second time.
    CGmshSession(const CGmshSession&) = delete;
    CGmshSession& operator=(const CGmshSession&) = delete;
};

// Works only while Gmsh is initialised; if asking fails, the text stays empty and callers use
// their own wording. Trailing line ends and blanks go, since the text is put at the end of a
// message.
std::string LastGmshError() {
    std::string error;
    try {
        gmsh::logger::getLastError(error);
    } catch (...) {
    }
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) {
        error.pop_back();
    }
    return error;
}

// The volume a closed surface encloses, by the divergence theorem: positive
// when its triangles turn counter-clockwise seen from outside.
double EnclosedVolume(const TriangleSurface& surface) {
    // Adds the signed volumes of the tetrahedra between the origin and each triangle; for a closed
    // surface the parts outside cancel, wherever the origin lies. For the tetrahedron with corners
    // at the origin and at 1 on each axis, the slanted face gives 1/6 and the three faces through
    // the origin give 0.
    double volume = 0.0;
    for (const auto& t : surface.triangles) {
        const Point3& a = surface.points[std::size_t(t[0])];
        const Point3& b = surface.points[std::size_t(t[1])];
        const Point3& c = surface.points[std::size_t(t[2])];
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6.0;
    }
    return volume;
}

// Takes each volume without its sign, so the corner order of a tetrahedron does not matter and
// overlapping ones add up instead of cancelling.
double TetrahedraVolume(const VolumeMesh& mesh) {
    double volume = 0.0;
    for (const auto& t : mesh.tetrahedra) {
        const Point3& a = mesh.points[std::size_t(t[0])];
        Point3 u{}, v{}, w{};
        for (int axis = 0; axis < 3; ++axis) {
            u[axis] = mesh.points[std::size_t(t[1])][axis] - a[axis];
            v[axis] = mesh.points[std::size_t(t[2])][axis] - a[axis];
            w[axis] = mesh.points[std::size_t(t[3])][axis] - a[axis];
        }
        volume += std::abs(u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                           u[2] * (v[0] * w[1] - v[1] * w[0])) /
                  6.0;
    }
    return volume;
}

} // namespace

ReadOutcome<VolumeMesh> FillWithGmsh(const TriangleSurface& surface, double size, bool remesh) {
    ReadOutcome<VolumeMesh> outcome;
    std::optional<CGmshSession> session; // outlives the catch, which asks Gmsh for its error
    try {
        // Started inside the try, so that a failing initialisation also becomes a failed outcome.
        session.emplace();
        std::vector<std::size_t> tags(surface.points.size());
        std::vector<double> coordinates;
        coordinates.reserve(3 * surface.points.size());
        for (std::size_t i = 0; i < surface.points.size(); ++i) {
            // Gmsh's node tags must be positive, so point i becomes node i + 1; the triangle
            // corners below are shifted the same way.
            tags[i] = i + 1;
            coordinates.insert(coordinates.end(), surface.points[i].begin(),
                               surface.points[i].end());
        }
        std::vector<std::size_t> corners;
        corners.reserve(3 * surface.triangles.size());
        for (const auto& t : surface.triangles) {
            for (const std::int32_t c : t) {
                corners.push_back(std::size_t(c) + 1);
            }
        }
        const int discrete = gmsh::model::addDiscreteEntity(2);
        gmsh::model::mesh::addNodes(2, discrete, tags, coordinates);
        // Type 2 is Gmsh's 3-node triangle, and the empty tag list lets Gmsh number the elements
        // itself.
        gmsh::model::mesh::addElementsByType(discrete, 2, {}, corners);
        // Sizes from the boundary mesh and from geometry points are switched off, leaving `size`
        // as the upper bound inside the volume.
        gmsh::option::setNumber("Mesh.MeshSizeMax", size);
        gmsh::option::setNumber("Mesh.MeshSizeMin", 0.0);
        gmsh::option::setNumber("Mesh.MeshSizeExtendFromBoundary", 0);
        gmsh::option::setNumber("Mesh.MeshSizeFromPoints", 0);
        std::vector<int> boundary{discrete};
        if (remesh) {
            // Splits the surface into patches along edges sharper than the feature angle, prepared
            // for the parametrisation that createGeometry builds. The one discrete surface may
            // become several, so the boundary is collected anew from the model.
            gmsh::model::mesh::classifySurfaces(kClassifyAngle * M_PI / 180.0, true, true, M_PI);
            gmsh::model::mesh::createGeometry();
            gmsh::vectorpair surfaces;
            gmsh::model::getEntities(surfaces, 2);
            boundary.clear();
            for (const auto& [dim, tag] : surfaces) {
                boundary.push_back(tag);
            }
        }
        const int loop = gmsh::model::geo::addSurfaceLoop(boundary);
        gmsh::model::geo::addVolume({loop});
        // Entities added through the geo kernel are unknown to the model until this call, so it
        // must come before the meshing.
        gmsh::model::geo::synchronize();
        gmsh::model::mesh::generate(3);

        std::vector<std::size_t> nodeTags;
        std::vector<double> nodeCoordinates;
        std::vector<double> parametric;
        gmsh::model::mesh::getNodes(nodeTags, nodeCoordinates, parametric, -1, -1, false, false);
        std::vector<std::size_t> tetTags;
        std::vector<std::size_t> tetNodes;
        // Type 4 is the 4-node tetrahedron; tetNodes holds four node tags for each entry of
        // tetTags.
        gmsh::model::mesh::getElementsByType(4, tetTags, tetNodes);
        // Meshing can end without an exception and still leave the volume empty.
        if (tetTags.empty()) {
            outcome.failed = true;
            const std::string reason = LastGmshError();
            outcome.failure.message = "Gmsh made no tetrahedra inside the surface" +
                                      (reason.empty() ? std::string() : ": " + reason);
            return outcome;
        }
        // Node tags need not be consecutive or in order, so they are mapped to positions in the
        // point list: with tags 1, 2, 7 a tetrahedron naming node 7 gets index 2.
        std::unordered_map<std::size_t, std::int32_t> index;
        index.reserve(nodeTags.size());
        outcome.mesh.points.resize(nodeTags.size());
        for (std::size_t i = 0; i < nodeTags.size(); ++i) {
            index.emplace(nodeTags[i], std::int32_t(i));
            outcome.mesh.points[i] = {nodeCoordinates[3 * i], nodeCoordinates[3 * i + 1],
                                      nodeCoordinates[3 * i + 2]};
        }
        outcome.mesh.tetrahedra.resize(tetTags.size());
        for (std::size_t t = 0; t < tetTags.size(); ++t) {
            for (int c = 0; c < 4; ++c) {
                const auto found = index.find(tetNodes[4 * t + std::size_t(c)]);
                if (found == index.end()) {
                    outcome.failed = true;
                    outcome.failure.message = "Gmsh gave a tetrahedron without its nodes";
                    return outcome;
                }
                outcome.mesh.tetrahedra[t][std::size_t(c)] = found->second;
            }
        }
        // Tetrahedra inside the file's own triangles fill exactly the volume
        // they enclose; a surface that intersects itself or turns its
        // triangles both ways encloses something else.
        const double enclosed = std::abs(EnclosedVolume(surface));
        const double filled = TetrahedraVolume(outcome.mesh);
        // The tolerance is relative: for a filled volume of 1000 the two may differ by 0.001.
        // Writing the test as a negated <= makes it fail for NaN too. After remeshing the new
        // triangles only approximate the input, so an exact match cannot be asked for. The sign of
        // the enclosed volume was dropped above, so a surface turned inward throughout passes.
        if (!remesh && !(std::abs(filled - enclosed) <= kVolumeTolerance * filled)) {
            outcome.failed = true;
            outcome.failure.message =
                "the surface intersects itself or its triangles face both ways: it encloses a "
                "volume of " +
                std::to_string(enclosed) + ", the tetrahedra Gmsh made inside it " +
                std::to_string(filled);
            outcome.mesh = {};
            return outcome;
        }
    } catch (const std::bad_alloc&) {
        // Must stand before the general handler, which would turn lack of memory into a message
        // about the surface.
        throw; // the helper reports its limit
    } catch (...) {
        const std::string reason = LastGmshError();
        outcome.failed = true;
        outcome.failure.message =
            "Gmsh could not fill the surface with tetrahedra" +
            (reason.empty() ? std::string(" (it may intersect itself)") : ": " + reason);
        outcome.mesh = {};
    }
    return outcome;
}
