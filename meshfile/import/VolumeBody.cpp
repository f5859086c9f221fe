/*
 * Builds a simulation body from a tetrahedral mesh: nodes with masses, weighted edges, an outer
 * surface and the cells. Useless tetrahedra are removed first, then unused points, and only then
 * is the frame chosen that moves file coordinates to model coordinates. From that step on, corners
 * are node indices rather than file indices, and each tetrahedron is turned to positive volume,
 * which the masses, edge weights and outward faces depend on. Results are returned in the body; an
 * empty or wholly degenerate mesh returns early with an error text.
 */
#include "BodyBuilder.h"
#include "BodyParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace bodyparts;

namespace {

// A tetrahedron is degenerate when its volume is below this fraction of the
// cube of the body's largest extent.
constexpr double kDegenerateVolume = 1e-12;

// Removes the tetrahedra with the same four corners as one before them, in
// any order: stacked copies would add their volume and stiffness again. The
// first of each stays where it was; returns how many went.
std::size_t RemoveRepeatedTetrahedra(std::vector<std::array<std::int32_t, 4>>& tetrahedra) {
    // Sorting copies leaves the corner order of the tetrahedra themselves alone: (4, 1, 2, 3) and
    // (1, 2, 3, 4) get the same key but keep their own orientation.
    std::vector<std::array<std::int32_t, 4>> keys = tetrahedra;
    for (auto& key : keys) {
        std::sort(key.begin(), key.end());
    }
    std::vector<std::uint32_t> order(tetrahedra.size());
    std::iota(order.begin(), order.end(), 0u);
    // The sort must be stable: within equal keys the indices stay ascending, so the unmarked head
    // of each run is the first in file order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::vector<bool> repeated(tetrahedra.size(), false);
    std::size_t count = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Comparing with the neighbour is enough for longer runs: of three copies the second and
        // third are marked.
        if (keys[order[i]] == keys[order[i - 1]]) {
            repeated[order[i]] = true;
            ++count;
        }
    }
    if (count == 0) {
        return 0;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tetrahedra.size(); ++i) {
        if (!repeated[i]) {
            tetrahedra[kept++] = tetrahedra[i];
        }
    }
    tetrahedra.resize(kept);
    return count;
}

} // namespace

ImportedBody BuildVolumeBody(const VolumeMesh& volume, const ImportSettings& settings) {
    ImportedBody body;
    body.notes = volume.notes;
    if (volume.tetrahedra.empty()) {
        body.error = volume.points.empty() ? "the file holds no points and no tetrahedra"
                                           : "the file holds points but no tetrahedra";
        return body;
    }
    // Degenerate tetrahedra out first, measured against the whole body.
    std::vector<std::int32_t> newIndex;
    // `used` lists the file indices of the points in use, and `newIndex` leads from a file index
    // to its place in that list.
    std::vector<std::int32_t> used = UsedPoints(volume.points.size(), volume.tetrahedra, newIndex);
    const Frame fileFrame = FrameOf(volume.points, used, true);
    // The cube of the extent makes the limit independent of the file's units: a body 100 across
    // drops volumes up to 1e-6.
    const double tiny = kDegenerateVolume * fileFrame.extent * fileFrame.extent * fileFrame.extent;
    std::vector<std::array<std::int32_t, 4>> tetrahedra;
    tetrahedra.reserve(volume.tetrahedra.size());
    for (const auto& t : volume.tetrahedra) {
        const auto& p = volume.points;
        const double v = SignedVolume(p[std::size_t(t[0])], p[std::size_t(t[1])],
                                      p[std::size_t(t[2])], p[std::size_t(t[3])]);
        // The sign is ignored because orientation is mended later. The strict comparison removes
        // zero volumes even when `tiny` is 0, and NaN fails it as well; isfinite removes infinite
        // ones.
        if (std::abs(v) > tiny && std::isfinite(v)) {
            tetrahedra.push_back(t);
        }
    }
    if (tetrahedra.size() < volume.tetrahedra.size()) {
        body.notes.push_back(std::to_string(volume.tetrahedra.size() - tetrahedra.size()) +
                             " degenerate tetrahedra (no volume) left out");
    }
    if (tetrahedra.empty()) {
        body.error = "every tetrahedron of the file is degenerate (has no volume)";
        return body;
    }
    // Must come before the faces are matched: a second copy would make every outer face of that
    // tetrahedron occur twice, and it would vanish from the surface.
    if (const std::size_t repeated = RemoveRepeatedTetrahedra(tetrahedra); repeated > 0) {
        body.notes.push_back(std::to_string(repeated) +
                             " repeated tetrahedra (the same four corners as another) merged");
    }
    // Worked out again because the removals can leave points without a tetrahedron. The frame
    // below then rests only on points that remain, so a stray one cannot shift the centre or the
    // scale.
    used = UsedPoints(volume.points.size(), tetrahedra, newIndex);
    if (used.size() < volume.points.size()) {
        body.notes.push_back(std::to_string(volume.points.size() - used.size()) +
                             " points that no tetrahedron uses left out");
    }
    const Frame frame = FrameOf(volume.points, used, settings.keepUnits);
    body.scale = frame.scale;
    body.centre = frame.centre;

    std::vector<Vec> positions(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        const Vec& p = volume.points[std::size_t(used[i])];
        for (int axis = 0; axis < 3; ++axis) {
            positions[i][axis] = (p[axis] - frame.centre[axis]) * frame.scale;
        }
    }
    // Corners in node indices, each tetrahedron turned to positive volume.
    for (auto& t : tetrahedra) {
        for (std::int32_t& corner : t) {
            corner = newIndex[std::size_t(corner)];
        }
        // Swapping two corners reverses the sign of the volume and keeps the shape. The corners
        // already index `positions`, so this has to follow the renumbering.
        if (SignedVolume(positions[std::size_t(t[0])], positions[std::size_t(t[1])],
                         positions[std::size_t(t[2])], positions[std::size_t(t[3])]) < 0.0) {
            std::swap(t[2], t[3]);
        }
    }

    std::vector<double> masses(used.size(), 0.0);
    std::vector<Edge> edges;
    edges.reserve(6 * tetrahedra.size());
    double modelVolume = 0.0;
    for (const auto& t : tetrahedra) {
        const double v = SignedVolume(positions[std::size_t(t[0])], positions[std::size_t(t[1])],
                                      positions[std::size_t(t[2])], positions[std::size_t(t[3])]);
        modelVolume += v;
        for (const std::int32_t corner : t) {
            // Each corner takes a quarter, so the masses add up to `modelVolume`.
            masses[std::size_t(corner)] += v / 4.0; // per unit density
        }
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                // Each of the six edges gets a sixth of the volume. An edge shared by several
                // tetrahedra is pushed once for each of them, so the edge count means something
                // only after MergeEdges.
                edges.push_back(MakeEdge(t[i], t[j], v / 6.0));
            }
        }
    }
    MergeEdges(edges);
    // Lengths were multiplied by the scale, so volumes grew by its cube: at a scale of 0.01, a
    // model volume of 2 is 2 000 000 in file units.
    body.volume = modelVolume / (frame.scale * frame.scale * frame.scale);
    body.tetrahedra = std::int64_t(tetrahedra.size());

    // Faces of one tetrahedron only, outward: (1,2,3), (0,3,2), (0,1,3), (0,2,1)
    // are counter-clockwise seen from outside a positive tetrahedron.
    struct Face {
        std::array<std::int32_t, 3> key;     // sorted corners
        std::array<std::int32_t, 3> corners; // outward order
    };
    // Row i leaves out corner i, so each face lies opposite one corner.
    static constexpr int kFaces[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
    std::vector<Face> faces;
    faces.reserve(4 * tetrahedra.size());
    for (const auto& t : tetrahedra) {
        for (const auto& f : kFaces) {
            Face face{{t[f[0]], t[f[1]], t[f[2]]}, {t[f[0]], t[f[1]], t[f[2]]}};
            std::sort(face.key.begin(), face.key.end());
            faces.push_back(face);
        }
    }
    // The key ignores winding, so the two sides of an inner face, which run in opposite
    // directions, end up next to each other.
    std::sort(faces.begin(), faces.end(),
              [](const Face& x, const Face& y) { return x.key < y.key; });
    for (std::size_t i = 0; i < faces.size();) {
        std::size_t j = i + 1;
        while (j < faces.size() && faces[j].key == faces[i].key) {
            ++j;
        }
        // A run of one is an outer face and goes out with its outward order, not its sorted key.
        // Two tetrahedra sharing a face give 8 entries: one run of two, skipped, and 6 surface
        // triangles.
        if (j - i == 1) {
            body.surface.push_back(faces[i].corners);
        }
        i = j;
    }

    // Asked before the mesh is made, with the merged edge count. On refusal the surface is
    // emptied, and springs, density, mesh and cells are not filled here.
    if (!FitsMemory(used.size(), edges.size(), settings, body)) {
        body.surface.clear();
        return body;
    }
    body.springs = std::int64_t(edges.size());
    body.density = LumpMasses(masses, edges, positions, settings, body.notes);
    body.mesh = MakeMesh(positions, masses, edges, settings);
    // Moved last, once nothing else reads them. The cells hold node indices in the order of
    // `positions`, not the file's point numbers.
    body.cells = std::move(tetrahedra);
    return body;
}
