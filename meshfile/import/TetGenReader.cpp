/*
 * Parses the two texts of a TetGen mesh into points and tetrahedra. The .node text comes first,
 * because its point count and its numbering base are needed to check and shift every corner in the
 * .ele text. Stated counts are checked for range, against the text left and against the memory
 * budget before a vector is sized by them. The first fault ends the read with a fresh failure
 * outcome that carries the cursor's line and none of the partial mesh. TetGenPartner works on
 * names only and opens nothing.
 */
#include "TetGenReader.h"

#include "ReaderLimits.h"
#include "TextCursor.h"

#include <cctype>

namespace {

ReadOutcome<VolumeMesh> Failed(const char* file, const std::string& message, std::int64_t line) {
    ReadOutcome<VolumeMesh> outcome;
    outcome.failed = true;
    outcome.failure = {std::string("in the ") + file + " file: " + message, line};
    return outcome;
}

} // namespace

ReadOutcome<VolumeMesh> ReadTetGenMesh(std::string_view nodeText, std::string_view eleText,
                                       std::uint64_t memoryLimit) {
    const std::uint64_t budget = ImportBudget(memoryLimit);
    ReadOutcome<VolumeMesh> outcome;
    VolumeMesh& mesh = outcome.mesh;

    CTextCursor nodes(nodeText);
    // Set before the first read, since comments may stand above the header line.
    nodes.SetComment('#');
    std::int64_t count = 0;
    std::int64_t dimension = 0;
    std::int64_t attributes = 0;
    std::int64_t markers = 0;
    if (!nodes.Integer(count) || !nodes.Integer(dimension) || !nodes.Integer(attributes) ||
        !nodes.Integer(markers)) {
        return Failed(".node",
                      "the first line needs the point count, the dimension, the "
                      "attribute count and the marker flag",
                      nodes.Line());
    }
    if (dimension != 3) {
        return Failed(".node", "the dimension must be 3", nodes.Line());
    }
    // The marker flag must be 0 or 1 because it is added to the attribute count below as a number
    // of columns. The limit of 1000 bounds the work for each point.
    if (count < 1 || attributes < 0 || attributes > 1000 || (markers != 0 && markers != 1)) {
        return Failed(".node", "the counts on the first line are out of range", nodes.Line());
    }
    if (!CountFits(count, 8, nodes.Remaining())) {
        return Failed(".node", CountTooLarge("points", count), nodes.Line());
    }
    // The tetrahedron count is not known yet, so this weighs the points alone; the same test is
    // made again with both counts once the .ele header is read.
    if (ImportBytes(std::uint64_t(count), 0) > budget) {
        return Failed(
            ".node",
            ImportTooLarge(std::uint64_t(count), 0, ImportBytes(std::uint64_t(count), 0), budget),
            nodes.Line());
    }
    mesh.points.resize(std::size_t(count));
    std::int64_t base = 0;
    for (std::int64_t n = 0; n < count; ++n) {
        std::int64_t number = 0;
        Point3 p{};
        if (!nodes.Integer(number) || !nodes.Number(p[0]) || !nodes.Number(p[1]) ||
            !nodes.Number(p[2])) {
            return Failed(".node", "a point line needs its number and three coordinates",
                          nodes.Line());
        }
        if (n == 0) {
            base = number; // 0 or 1: TetGen numbers from the first point's number
            if (base != 0 && base != 1) {
                return Failed(".node", "numbering must start at 0 or 1", nodes.Line());
            }
        }
        // Numbers must run without gaps from the base: with base 1 the point at n = 4 must be
        // number 5. That is why subtracting `base` is enough later to turn a number into an index.
        if (number != n + base) {
            return Failed(".node", "point " + std::to_string(number) + " is out of order",
                          nodes.Line());
        }
        // The values are dropped but must be read: the cursor goes from word to word, not line to
        // line, so any left over would be taken for the next point. Two attributes and a marker
        // mean three words.
        for (std::int64_t a = 0; a < attributes + markers; ++a) {
            double ignored = 0.0;
            if (!nodes.Number(ignored)) {
                return Failed(".node", "a point line lacks its attributes or marker", nodes.Line());
            }
        }
        mesh.points[std::size_t(n)] = p;
    }

    // A separate cursor starts its own line count, so the lines reported from here on belong to
    // the .ele text.
    CTextCursor elements(eleText);
    elements.SetComment('#');
    std::int64_t tetCount = 0;
    std::int64_t perTet = 0;
    std::int64_t tetAttributes = 0;
    if (!elements.Integer(tetCount) || !elements.Integer(perTet) ||
        !elements.Integer(tetAttributes)) {
        return Failed(".ele",
                      "the first line needs the tetrahedron count, the nodes per "
                      "tetrahedron and the attribute count",
                      elements.Line());
    }
    // Zero tetrahedra are accepted here, unlike zero points; BuildVolumeBody reports the empty
    // mesh.
    if (tetCount < 0 || (perTet != 4 && perTet != 10) || tetAttributes < 0 ||
        tetAttributes > 1000) {
        return Failed(".ele", "the counts on the first line are out of range", elements.Line());
    }
    if (!CountFits(tetCount, 10, elements.Remaining())) {
        return Failed(".ele", CountTooLarge("tetrahedra", tetCount), elements.Line());
    }
    // The point vector already exists, yet its share is counted again because the budget covers
    // the whole import.
    if (const std::uint64_t needed = ImportBytes(std::uint64_t(count), std::uint64_t(tetCount));
        needed > budget) {
        return Failed(".ele",
                      ImportTooLarge(std::uint64_t(count), std::uint64_t(tetCount), needed, budget),
                      elements.Line());
    }
    mesh.tetrahedra.resize(std::size_t(tetCount));
    for (std::int64_t t = 0; t < tetCount; ++t) {
        std::int64_t number = 0;
        // Read only to step past it. The number is not compared with `t`, as nothing refers to a
        // tetrahedron by number.
        if (!elements.Integer(number)) {
            return Failed(".ele", "a tetrahedron line needs its number", elements.Line());
        }
        for (std::int64_t c = 0; c < perTet; ++c) {
            std::int64_t point = 0;
            if (!elements.Integer(point)) {
                return Failed(".ele", "a tetrahedron needs " + std::to_string(perTet) + " points",
                              elements.Line());
            }
            // With base 1 and 8 points, 1 to 8 are valid and become 0 to 7. The test precedes the
            // corner check, so the extra nodes of a 10-node tetrahedron must exist too.
            if (point < base || point >= count + base) {
                return Failed(".ele",
                              "a tetrahedron names point " + std::to_string(point) +
                                  ", which the .node file does not have",
                              elements.Line());
            }
            if (c < 4) {
                mesh.tetrahedra[std::size_t(t)][std::size_t(c)] = std::int32_t(point - base);
            }
        }
        for (std::int64_t a = 0; a < tetAttributes; ++a) {
            double ignored = 0.0;
            if (!elements.Number(ignored)) {
                return Failed(".ele", "a tetrahedron line lacks its attributes", elements.Line());
            }
        }
    }
    // The six other nodes of each tetrahedron stay in `points`; BuildVolumeBody leaves out those
    // that no tetrahedron uses as a corner.
    if (perTet == 10) {
        mesh.notes.push_back(std::to_string(tetCount) +
                             " quadratic tetrahedra read by their corners");
    }
    return outcome;
}

std::string TetGenPartner(const std::string& fileName) {
    // In the case of the name's own extension: "UP.NODE" pairs with "UP.ELE".
    const auto swapped = [&](std::string_view from, std::string_view to) -> std::string {
        // Without this, the subtraction below would wrap around for a name shorter than the
        // extension.
        if (fileName.size() < from.size()) {
            return {};
        }
        const std::string_view extension =
            std::string_view(fileName).substr(fileName.size() - from.size());
        bool upper = true;
        for (std::size_t i = 0; i < from.size(); ++i) {
            const char c = extension[i];
            // `from` is in lower case, so this comparison ignores the case of the name. The cast
            // matters because tolower is undefined for negative char values.
            if (std::tolower(static_cast<unsigned char>(c)) != from[i]) {
                return {};
            }
            // Stays true only when all letters of the extension are capitals, so "a.Node" pairs
            // with "a.ele".
            upper = upper && (c == '.' || std::isupper(static_cast<unsigned char>(c)));
        }
        // Only the extension is replaced: "body.1.node" keeps "body.1", capitals included.
        std::string partner = fileName.substr(0, fileName.size() - from.size());
        for (const char c : to) {
            partner += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        }
        return partner;
    };
    // A name cannot end in both extensions, so the order of the two attempts does not matter. A
    // match is never empty, since it holds at least the new extension.
    if (std::string node = swapped(".node", ".ele"); !node.empty()) {
        return node;
    }
    return swapped(".ele", ".node");
}
