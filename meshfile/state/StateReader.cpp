/*
 * Turns the text of a saved state into a checked snapshot with its settings and, for callers that
 * want one, into a live mesh. ReadStateSnapshot loads the text within the memory limit,
 * ParseStateSnapshot tests kind, version and counts and then reads settings, mesh, bodies, surface
 * and elements in that order, and Build creates the mesh last. The reading steps share one
 * StateArrays, which keeps the first failure and yields nothing afterwards, so a step may make
 * many requests before it looks at Failed(). Bodies and surface take their index limits from the
 * nodes that ReadMesh has filled in. Failures found here come back as a message and a reason in
 * the result.
 */
#include "ElasticState.h"
#include "StateArrays.h"
#include "StateFile.h"
#include "StateLayout.h"
#include "VtuScanner.h"
#include "budget/MemoryBudget.h"
#include "meshfile/RegularFile.h"
#include "meshfile/Texture.h"
#include "meshfile/TexturePath.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"
#include "network/Spring.h"
#include "network/integrate/Integrator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

namespace layout = state_layout;

// Starts the message for input that is some other kind of file, together with
// ReasonCode::NotAState; a broken state gets kDamagedState instead.
constexpr char kNotAState[] = "not a Gelvora state: ";
constexpr std::size_t kMaxArrays = 256;

// The file reader and the parser both take their limit from here. The text's size and the mesh's
// estimate are each compared with it on their own, not as a sum.
std::uint64_t MemoryLimit(const StateReadOptions& options) {
    return options.memoryLimit != 0 ? options.memoryLimit : MemoryBudgetBytes();
}

// Gives no status of its own: after a failed request the remaining fields hold placeholders, and
// the settings count only if arrays.Failed() is still false. Ranges are left to CheckSettings.
void ReadSettings(StateArrays& arrays, StateSettings& settings) {
    settings.time = arrays.Float(layout::kTime);
    settings.integrator = arrays.Name(layout::kIntegrator);
    const std::optional<Integrator> integrator = IntegratorFromName(settings.integrator);
    // A failure that came earlier keeps its own message, so this one appears only when the name
    // itself is the first problem.
    if (!arrays.Failed() && !integrator) {
        arrays.Fail("unknown integrator '" + settings.integrator + "'",
                    FileReason(ReasonCode::StateValue, {layout::kIntegrator, settings.integrator}));
    }
    // The flag alone decides whether there is a floor. Height 0 with flag 1 is a floor at 0, while
    // height 0 with flag 0 is none, so the height is read in both cases.
    const bool floor = arrays.Flag(layout::kFloorInForce);
    const float floorHeight = arrays.Float(layout::kFloorHeight);
    settings.floorHeight = floor ? std::optional<float>(floorHeight) : std::nullopt;
    settings.textureFile = arrays.Name(layout::kTextureFile);

    SimulationParameters& p = settings.parameters;
    p.diagonalSprings = arrays.Flag(layout::kDiagonalSprings);
    // After a failure Sizes gives an empty vector, and the test keeps the indexing below inside
    // it. The sizes then keep their defaults, and the whole result is refused later.
    if (const std::vector<std::int64_t> sizes = arrays.Sizes(layout::kSizes); sizes.size() == 3) {
        p.sizeX = static_cast<std::int32_t>(sizes[0]);
        p.sizeY = static_cast<std::int32_t>(sizes[1]);
        p.sizeZ = static_cast<std::int32_t>(sizes[2]);
    }
    p.nodeMass = arrays.Float(layout::kNodeMass);
    p.springConstant = arrays.Float(layout::kSpringConstant);
    p.damping = arrays.Float(layout::kDamping);
    p.preTension = arrays.Float(layout::kPreTension);
    p.timeIncrement = arrays.Float(layout::kTimeIncrement);
    settings.nodeSize = arrays.Float(layout::kNodeSize);
    p.minNodeForce = arrays.Float(layout::kMinNodeForce);
    // The fallback never reaches a caller: without a known integrator the arrays have already
    // failed, and ParseStateSnapshot returns that failure.
    p.integrator = integrator.value_or(Integrator::Explicit);
    p.gravity = arrays.OptionalFloat(layout::kGravity, 0.0f);
    p.drag = arrays.OptionalFloat(layout::kDrag, 0.0f);
    // Infinity stands for springs that never tear, which is why this field has a range rule of its
    // own that lets infinity through.
    p.tearStrain =
        arrays.OptionalFloat(layout::kTearStrain, std::numeric_limits<float>::infinity());
    // Contact has no flag of its own; the presence of the friction array switches it on. A missing
    // thickness then keeps the default already in the parameters.
    p.contact = arrays.Find("FieldData", layout::kContactFriction) != nullptr;
    if (p.contact) {
        p.friction = arrays.Float(layout::kContactFriction);
        p.contactThickness = arrays.OptionalFloat(layout::kContactThickness, p.contactThickness);
    }
    p.latticeSpacing = arrays.OptionalFloat(layout::kLatticeSpacing, 0.0f);
    ReadMaterialParameters(arrays, p);
}

// The ranges the command line gives its values, so that a state holds no
// value that no run could have set.
enum class ERange { Finite, Positive, NotNegative, NotNegativeOrNone };

// Six significant digits at most, so a message can show a rounded value: 1.23456789 appears as
// 1.23457. The longest such text of a float is far shorter than the buffer.
std::string Shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// "must be greater than 0" when `value` lies outside `range`; empty inside it.
std::string OutOfRange(float value, ERange range) {
    switch (range) {
    case ERange::Finite:
        return std::isfinite(value) ? "" : "must be a finite number";
    case ERange::Positive:
        return std::isfinite(value) && value > 0.0f ? "" : "must be a finite number greater than 0";
    case ERange::NotNegative:
        return std::isfinite(value) && value >= 0.0f ? "" : "must be a finite number, at least 0";
    case ERange::NotNegativeOrNone: // infinity: none
        // NaN compares false and so is refused without isfinite, as is negative infinity, while
        // positive infinity passes.
        return value >= 0.0f ? "" : "must be a number, at least 0";
    }
    return {};
}

// A node mass of 0 under Positive gives "the field parameterNodeMass is 0, but it must be a finite
// number greater than 0". After an earlier failure nothing is added, so placeholder values are not
// reported.
void CheckRange(StateArrays& arrays, const char* field, float value, ERange range) {
    if (const std::string rule = OutOfRange(value, range); !arrays.Failed() && !rule.empty()) {
        arrays.Fail("the field " + std::string(field) + " is " + Shown(value) + ", but it " + rule,
                    FileReason(ReasonCode::StateValue, {field, Shown(value)}));
    }
}

// Goes through the table in order, so of several bad values the one listed first is named.
void CheckSettings(StateArrays& arrays, const StateSettings& settings) {
    const SimulationParameters& p = settings.parameters;
    // Values that are not in force are replaced by ones that pass: 0 for a missing floor or for
    // friction without contact, but 1 for the thickness, because Positive would refuse 0.
    const std::pair<const char*, std::pair<float, ERange>> checks[] = {
        {layout::kTime, {settings.time, ERange::Finite}},
        {layout::kFloorHeight, {settings.floorHeight.value_or(0.0f), ERange::Finite}},
        {layout::kNodeMass, {p.nodeMass, ERange::Positive}},
        {layout::kSpringConstant, {p.springConstant, ERange::Finite}},
        {layout::kDamping, {p.damping, ERange::Finite}},
        {layout::kPreTension, {p.preTension, ERange::Finite}},
        {layout::kTimeIncrement, {p.timeIncrement, ERange::Positive}},
        {layout::kNodeSize, {settings.nodeSize, ERange::Finite}},
        {layout::kMinNodeForce, {p.minNodeForce, ERange::Finite}},
        {layout::kGravity, {p.gravity, ERange::Finite}},
        {layout::kDrag, {p.drag, ERange::Finite}},
        {layout::kTearStrain, {p.tearStrain, ERange::NotNegativeOrNone}},
        {layout::kContactFriction, {p.contact ? p.friction : 0.0f, ERange::NotNegative}},
        {layout::kContactThickness, {p.contact ? p.contactThickness : 1.0f, ERange::Positive}},
        {layout::kLatticeSpacing, {p.latticeSpacing, ERange::NotNegative}},
    };
    for (const auto& [field, check] : checks) {
        CheckRange(arrays, field, check.first, check.second);
    }
}

// Node fields, Float32 x 3 each, and where they go.
using NodeVector = float (NodeSnapshot::*)[3];
// ReadMesh walks this table twice, once to request the arrays and once to store them, so an
// entry's position here is also its index in `vectors`. A new entry makes ReadMesh request that
// array from every state.
constexpr std::pair<const char*, NodeVector> kNodeVectors[] = {
    {layout::kVelocity, &NodeSnapshot::velocity},
    {layout::kSavedPosition, &NodeSnapshot::savedPosition},
    {layout::kSavedVelocity, &NodeSnapshot::savedVelocity},
    {layout::kExternalForce, &NodeSnapshot::externalForce},
    {layout::kTotalForce, &NodeSnapshot::totalForce},
    {layout::kAcceleration, &NodeSnapshot::acceleration},
};
// Works like the node table, with one float per spring. The spring's force has three components
// and is therefore read separately.
constexpr std::pair<const char*, float SpringSnapshot::*> kSpringScalars[] = {
    {layout::kRestLength, &SpringSnapshot::restLength},
    {layout::kCellSpringConstant, &SpringSnapshot::springConstant},
    {layout::kCellDamping, &SpringSnapshot::damping},
    {layout::kCellPreTension, &SpringSnapshot::preTension},
    {layout::kForceMagnitude, &SpringSnapshot::forceMagnitude},
};

// Tuples lie flat one after another: tuple 2 is values 6, 7 and 8. There is no bounds check, so
// the caller must have confirmed the array's length first.
void Take3(const std::vector<float>& values, std::size_t at, float (&to)[3]) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        to[axis] = values[3 * at + axis];
    }
}

// Fills the snapshot from the checked arrays; false (and the message) on failure.
bool ReadMesh(StateArrays& arrays, std::int64_t nodeCount, std::int64_t springCount,
              MeshSnapshot& mesh) {
    const std::int64_t n = nodeCount;
    // With no nodes this is -1, and the range 0 to -1 admits no index, so a spring or quad in an
    // empty mesh is refused.
    const std::int64_t last = n - 1;
    // All arrays are requested before the single Failed() test further down. Until that test any
    // of these vectors may be empty, so nothing may index them earlier.
    const std::vector<float> positions = arrays.Floats("Points", layout::kPosition, 3, n);
    std::vector<std::vector<float>> vectors;
    for (const auto& [name, field] : kNodeVectors) {
        vectors.push_back(arrays.Floats("PointData", name, 3, n));
    }
    const std::vector<float> lastForce =
        arrays.Floats("PointData", layout::kLastForceMagnitude, 1, n);
    const std::vector<float> mass = arrays.Floats("PointData", layout::kMass, 1, n);
    const std::vector<std::int64_t> fixed =
        arrays.Integers("PointData", layout::kFixed, 1, n, 0, 1);
    const std::vector<std::int64_t> visited =
        arrays.Integers("PointData", layout::kVisited, 1, n, 0, 1);

    const std::int64_t s = springCount;
    // Requested as 2 * s single numbers: spring i runs from entry 2 * i to entry 2 * i + 1.
    const std::vector<std::int64_t> ends =
        arrays.Integers("Cells", "connectivity", 1, 2 * s, 0, last);
    // Only the sign is limited here; the loop below compares each offset with its exact value.
    const std::vector<std::int64_t> offsets =
        arrays.Integers("Cells", "offsets", 1, s, 0, std::numeric_limits<std::int64_t>::max());
    const std::vector<std::int64_t> types = arrays.Integers("Cells", "types", 1, s, 0, 255);
    std::vector<std::vector<float>> springScalars;
    for (const auto& [name, field] : kSpringScalars) {
        springScalars.push_back(arrays.Floats("CellData", name, 1, s));
    }
    const std::vector<float> forces = arrays.Floats("CellData", layout::kForce, 3, s);

    std::vector<std::int64_t> quads;
    if (const VtuArray* found = arrays.Find("FieldData", layout::kQuadCorners); found != nullptr) {
        // The count comes from the file itself. Dividing by 4 keeps the number of corners within
        // 32 bits: 536870911 quads have 2147483644 corners.
        if (found->tuples < 0 || found->tuples > std::numeric_limits<std::int32_t>::max() / 4) {
            arrays.Fail("array quadCorners of FieldData has no valid NumberOfTuples");
        } else {
            quads = arrays.Integers("FieldData", layout::kQuadCorners, 4, found->tuples, 0, last);
        }
    }
    mesh.isLattice = arrays.Flag(layout::kIsLattice);
    const std::vector<std::int64_t> latticeSize = arrays.Sizes(layout::kLatticeSize);
    // Past this point every requested vector has the length asked for, including the three lattice
    // sizes, and the indexing below relies on that.
    if (arrays.Failed()) {
        return false;
    }
    for (std::int64_t i = 0; i < s; ++i) {
        // A spring needs two different nodes. An offset is where a cell's entries end in the
        // connectivity, and a line has two entries, so the offsets must run 2, 4, 6 and so on;
        // cell 2 must have 6.
        if (ends[2 * i] == ends[2 * i + 1]) {
            arrays.Fail("spring " + std::to_string(i) + " joins node " +
                        std::to_string(ends[2 * i]) + " to itself");
        } else if (offsets[i] != 2 * (i + 1) || types[i] != layout::kLineCell) {
            arrays.Fail("cell " + std::to_string(i) + " is not a line");
        }
        if (arrays.Failed()) {
            return false;
        }
    }

    for (std::int64_t i = 0; i < n; ++i) {
        // Every node's mass must be above 0, that of a fixed node too. OutOfRange is called
        // directly because the message names a node, not a field.
        const float m = mass[static_cast<std::size_t>(i)];
        if (const std::string rule = OutOfRange(m, ERange::Positive); !rule.empty()) {
            arrays.Fail("node " + std::to_string(i) + " has the " + layout::kMass + " " + Shown(m) +
                        ", but a mass " + rule);
            return false;
        }
    }
    // The checks of this function are all done here, and until now only isLattice was written, so
    // a failure leaves the snapshot without nodes or springs.
    mesh.nodes.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        NodeSnapshot& node = mesh.nodes[i];
        Take3(positions, i, node.position);
        for (std::size_t v = 0; v < vectors.size(); ++v) {
            // The subscript and the dot bind tighter than .*, so entry v's member pointer is
            // picked first and then applied to the node.
            Take3(vectors[v], i, node.*kNodeVectors[v].second);
        }
        node.lastForceMagnitude = lastForce[i];
        node.mass = mass[i];
        node.fixed = fixed[i] == 1;
        node.visited = visited[i] == 1;
    }
    // Springs keep the order of the file's cells, since that order rebuilds each node's spring
    // list.
    mesh.springs.resize(static_cast<std::size_t>(s));
    for (std::size_t i = 0; i < mesh.springs.size(); ++i) {
        SpringSnapshot& spring = mesh.springs[i];
        // The casts lose nothing: an index is at most the last node's, and ParseStateSnapshot
        // holds the node count to 32 bits.
        spring.first = static_cast<std::int32_t>(ends[2 * i]);
        spring.second = static_cast<std::int32_t>(ends[2 * i + 1]);
        for (std::size_t k = 0; k < springScalars.size(); ++k) {
            spring.*kSpringScalars[k].second = springScalars[k][i];
        }
        Take3(forces, i, spring.force);
    }
    mesh.quadCorners.assign(quads.begin(), quads.end());
    mesh.sizeX = static_cast<std::int32_t>(latticeSize[0]);
    mesh.sizeY = static_cast<std::int32_t>(latticeSize[1]);
    mesh.sizeZ = static_cast<std::int32_t>(latticeSize[2]);
    return true;
}

// Only text ended by a line feed counts as a line. "a\nb\n" gives two names, "a\nb" gives only
// "a", and "\n\n" gives two empty names, so a body may have an empty name or source.
std::vector<std::string> SplitLines(const std::string& joined) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = joined.find('\n'); end != std::string::npos;
         start = end + 1, end = joined.find('\n', start)) {
        lines.push_back(joined.substr(start, end - start));
    }
    return lines;
}

// The body table and the surface triangles of a world's state; nothing for a
// state of one body. False (and the message) when they do not fit the mesh.
bool ReadBodies(StateArrays& arrays, MeshSnapshot& mesh, BodyTable& bodies) {
    // Without this array the state has one body and the table stays empty. Find also gives null
    // when the array occurs twice, so the failure state decides between the two.
    const VtuArray* first = arrays.Find("FieldData", layout::kBodyFirstNode);
    if (first == nullptr) {
        return !arrays.Failed();
    }
    const auto nodes = static_cast<std::int64_t>(mesh.nodes.size());
    // A table is written only for several bodies, so a count below 2 is refused, as is one above
    // the number of nodes.
    if (first->tuples < 2 || first->tuples > nodes) {
        arrays.Fail("array bodyFirstNode of FieldData has no valid NumberOfTuples");
        return false;
    }
    const std::int64_t count = first->tuples;
    const std::vector<std::int64_t> starts =
        arrays.Integers("FieldData", layout::kBodyFirstNode, 1, count, 0, nodes);
    const std::vector<std::int64_t> sizes =
        arrays.Integers("FieldData", layout::kBodyNodeCount, 1, count, 0, nodes);
    const std::vector<std::int64_t> fixed =
        arrays.Integers("FieldData", layout::kBodyFixed, 1, count, 0, 1);
    const std::vector<std::string> names = SplitLines(arrays.Name(layout::kBodyNames));
    const std::vector<std::string> sources = SplitLines(arrays.Name(layout::kBodySources));
    std::vector<std::int64_t> lattices;
    // Optional: when it is absent the vector stays empty and no body is treated as a lattice.
    if (arrays.Find("FieldData", layout::kBodyLattice) != nullptr) {
        lattices = arrays.Integers("FieldData", layout::kBodyLattice, 3, count, 0, nodes);
    }
    if (arrays.Failed()) {
        return false;
    }
    // Must come before the loop, which takes a name and a source for every body. It also catches a
    // last name that lacks its line feed.
    if (names.size() != static_cast<std::size_t>(count) ||
        sources.size() != static_cast<std::size_t>(count)) {
        arrays.Fail("the bodies' names or sources do not match their count");
        return false;
    }
    // The node at which the next body must start. Bodies of 8 and 27 nodes must start at 0 and 8
    // and leave 35 here, so neither a gap nor an overlap gets through.
    std::int64_t next = 0;
    for (std::int64_t b = 0; b < count; ++b) {
        if (starts[b] != next) {
            arrays.Fail("body " + std::to_string(b) + " does not start where the one before ends");
            return false;
        }
        next += sizes[b];
        // A first size of 0 marks a body that is no lattice, and its other two sizes are then
        // ignored. A lattice's sizes must multiply to its node count: 3 x 4 x 5 belongs to a body
        // of 60 nodes.
        if (!lattices.empty() && lattices[3 * b] != 0) {
            const LatticeBody lattice{static_cast<std::int32_t>(starts[b]),
                                      {static_cast<std::int32_t>(lattices[3 * b]),
                                       static_cast<std::int32_t>(lattices[3 * b + 1]),
                                       static_cast<std::int32_t>(lattices[3 * b + 2])}};
            if (std::int64_t{lattice.size[0]} * lattice.size[1] * lattice.size[2] != sizes[b]) {
                arrays.Fail("the lattice of body " + std::to_string(b) +
                            " does not match its node count");
                return false;
            }
            mesh.latticeBodies.push_back(lattice);
        }
        bodies.bodies.push_back(BodyEntry{names[b], static_cast<std::int32_t>(starts[b]),
                                          static_cast<std::int32_t>(sizes[b]), fixed[b] == 1,
                                          sources[b]});
    }
    // The loop compares starts only, so the end of the last body is checked here: bodies ending at
    // 35 do not fit a mesh of 40 nodes.
    if (next != nodes) {
        arrays.Fail("the bodies do not cover the mesh's nodes");
        bodies = {};
        return false;
    }
    return true;
}

// The surface triangles and the sides their faces had first, where the state
// has them. False (and the message) when they do not fit the mesh.
bool ReadSurface(StateArrays& arrays, MeshSnapshot& mesh) {
    const VtuArray* found = arrays.Find("FieldData", layout::kSurfaceTriangles);
    if (found == nullptr) {
        return !arrays.Failed();
    }
    const auto nodes = static_cast<std::int64_t>(mesh.nodes.size());
    // Dividing by 3 keeps the number of indices within 32 bits: 715827882 triangles have
    // 2147483646.
    if (found->tuples < 0 || found->tuples > std::numeric_limits<std::int32_t>::max() / 3) {
        arrays.Fail("array surfaceTriangles of FieldData has no valid NumberOfTuples");
        return false;
    }
    const std::vector<std::int64_t> triangles =
        arrays.Integers("FieldData", layout::kSurfaceTriangles, 3, found->tuples, 0, nodes - 1);
    std::vector<std::int64_t> sides;
    // Looked up only once triangles were found. The limit is a loose cap, not an exact match: 27
    // nodes and 10 triangles admit up to 172 entries.
    if (const VtuArray* first = arrays.Find("FieldData", layout::kSurfaceFirstSides);
        first != nullptr) {
        // One per face: the triangles, then any lattice body's quads.
        if (first->tuples < 0 || first->tuples > nodes * 6 + found->tuples) {
            arrays.Fail("array surfaceFirstSides of FieldData has no valid NumberOfTuples");
            return false;
        }
        sides = arrays.Integers("FieldData", layout::kSurfaceFirstSides, 1, first->tuples, 0, 15);
    }
    if (arrays.Failed()) {
        return false;
    }
    mesh.surfaceTriangles.assign(triangles.begin(), triangles.end());
    mesh.surfaceFirstSides.assign(sides.begin(), sides.end());
    return true;
}

// Builds a fresh result, so nothing of a half-read state reaches the caller.
LoadedSnapshot Failure(std::string message, FileReason why) {
    LoadedSnapshot result;
    result.error = std::move(message);
    result.why = std::move(why);
    return result;
}

// Call this only once the arrays have failed: callers judge by the message alone, and an empty one
// would pass for success.
LoadedSnapshot Failure(const StateArrays& arrays) {
    return Failure(arrays.Error(), arrays.Reason());
}

} // namespace

// The checks ask first what kind of file this is, then whether its counts are believable, and only
// then are the mesh's arrays parsed. The order decides which message a foreign file gets and keeps
// the large allocations behind the count checks.
LoadedSnapshot ParseStateSnapshot(std::string_view text, const StateReadOptions& options) {
    const VtuDocument document = ScanVtu(text);
    if (!document.isVtkFile) {
        return Failure(std::string(kNotAState) + "not a VTK XML file", ReasonCode::NotAState);
    }
    const FileReason damaged(ReasonCode::DamagedState);
    if (!document.error.empty()) {
        return Failure(kDamagedState + document.error, damaged);
    }
    if (document.type != "UnstructuredGrid") {
        return Failure(kNotAState + std::string("a VTK file of type '") +
                           std::string(document.type) + "'",
                       ReasonCode::NotAState);
    }
    // A state has about forty arrays; the look-ups below go through them all.
    if (document.arrays.size() > kMaxArrays) {
        return Failure(kDamagedState + std::string("more arrays than a state has"), damaged);
    }
    // Holds a reference to the document, which must therefore outlive it.
    StateArrays arrays(document);
    // Null means either that the array is missing, so this is some other VTK file, or that it
    // occurs twice, which is a damaged state. The version is tested before pieces and counts, so
    // that a state of another layout is reported as such.
    const VtuArray* version = arrays.Find("FieldData", layout::kVersionArray);
    if (version == nullptr) {
        return arrays.Failed() ? Failure(arrays)
                               : Failure(std::string(kNotAState) + "no GelvoraState field data",
                                         ReasonCode::NotAState);
    }
    const std::vector<std::int64_t> versionValue = arrays.Integers(
        "FieldData", layout::kVersionArray, 1, 1, 0, std::numeric_limits<std::int32_t>::max());
    if (arrays.Failed()) {
        return Failure(arrays);
    }
    // Only an exact match is read. Optional arrays with a default for their absence let states of
    // the same version differ in what they hold.
    if (versionValue[0] != layout::kVersion) {
        return Failure("a Gelvora state of layout version " + std::to_string(versionValue[0]) +
                           "; this program reads version " + std::to_string(layout::kVersion),
                       FileReason(ReasonCode::StateVersion, {std::to_string(versionValue[0]),
                                                             std::to_string(layout::kVersion)}));
    }
    if (document.pieces != 1) {
        return Failure(kDamagedState + std::string("a state has exactly one piece"), damaged);
    }
    // Node indices are stored in 32 bits, hence the upper limit on points. Cells get theirs from
    // the text's length below.
    if (document.points < 0 || document.points > std::numeric_limits<std::int32_t>::max() ||
        document.cells < 0) {
        return Failure(kDamagedState + std::string("no valid NumberOfPoints and NumberOfCells"),
                       damaged);
    }
    // Every number takes at least two characters: a count the text cannot
    // hold is refused before the memory check names a need that is not real.
    const auto length = static_cast<std::int64_t>(text.size());
    // A point needs three coordinates and a cell more than three numbers, at two characters each:
    // a text of 600 characters can hold at most 100 of either.
    if (document.points > length / 6 || document.cells > length / 6) {
        return Failure(kDamagedState + std::string("more points or cells than the file holds"),
                       damaged);
    }
    const auto nodes = static_cast<std::uint64_t>(document.points);
    const auto springs = static_cast<std::uint64_t>(document.cells);
    const std::uint64_t limit = MemoryLimit(options);
    // Passing this test also keeps the unsigned subtraction for maxElements below from wrapping
    // around.
    if (const std::uint64_t needed = EstimateMeshBytes(nodes, springs); needed > limit) {
        return Failure(
            "the state's mesh " + DescribeMemoryShortage(needed, limit),
            FileReason(ReasonCode::OverBudget, {std::to_string(needed), std::to_string(limit)}));
    }

    // An element takes at least eight characters of its nodes' text.
    const std::uint64_t maxElements =
        std::min(static_cast<std::uint64_t>(length / 8),
                 (limit - EstimateMeshBytes(nodes, springs)) / ElementBytes(1));

    LoadedSnapshot result;
    // Neither this call nor the next reports back; a failure in them surfaces in ReadMesh, which
    // tests Failed() before it fills in nodes.
    ReadSettings(arrays, result.settings);
    CheckSettings(arrays, result.settings);
    // The || operators fix the order and stop at the first false, so bodies and surface are read
    // only against a complete set of nodes.
    if (!ReadMesh(arrays, document.points, document.cells, result.mesh) ||
        !ReadBodies(arrays, result.mesh, result.settings.bodies) ||
        !ReadSurface(arrays, result.mesh) || !ReadElements(arrays, result.mesh, maxElements)) {
        return Failure(arrays);
    }
    return result;
}

namespace {

// On failure the mesh stays null and the message and reason are passed on. BuildMesh runs only on
// a snapshot that went through all the checks.
LoadedState Build(LoadedSnapshot snapshot, const StateReadOptions& options) {
    LoadedState result;
    result.error = std::move(snapshot.error);
    result.why = std::move(snapshot.why);
    result.settings = std::move(snapshot.settings);
    // Tests the moved-to string; the one in the snapshot no longer holds a reliable value.
    if (!result.error.empty()) {
        return result;
    }
    result.mesh = BuildMesh(snapshot.mesh);
    // The loader returns nothing, so it cannot mark the state as failed through the result.
    // Without a loader the bitmap's name still stays in the settings.
    if (!result.settings.textureFile.empty() && options.loadTexture) {
        options.loadTexture(*result.mesh, result.settings.textureFile);
    }
    return result;
}

} // namespace

LoadedState ParseState(std::string_view text, const StateReadOptions& options) {
    return Build(ParseStateSnapshot(text, options), options);
}

void LoadStateTexture(CMesh& mesh, const std::string& textureFile,
                      const std::string& stateFileName) {
    // LoadTexture drops the quads with an old texture; they belong to this state.
    auto corners = std::move(mesh.m_quadCorners);
    const std::int32_t count = mesh.m_quadCount;
    LoadTexture(mesh, ResolveTextureName(textureFile, stateFileName));
    // Corners and count belong together and are both put back after the load, replacing whatever
    // LoadTexture left in them.
    mesh.m_quadCorners = std::move(corners);
    mesh.m_quadCount = count;
}

LoadedState ReadStateFile(const std::string& fileName) {
    StateReadOptions options;
    // The name is captured by copy, so the loader does not depend on the caller's string.
    options.loadTexture = [fileName](CMesh& mesh, const std::string& textureFile) {
        LoadStateTexture(mesh, textureFile, fileName);
    };
    return ReadStateFile(fileName, options);
}

LoadedSnapshot ReadStateSnapshot(const std::string& fileName, const StateReadOptions& options) {
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        return Failure(fileName + ": cannot open the file (" + WhyNotARegularFile(fileName) + ")",
                       FileReason(ReasonCode::CannotOpen).OfFile(fileName));
    }
    std::string text;
    char buffer[1 << 16];
    // Fetched once, so every pass of the loop compares with the same number.
    const std::uint64_t limit = MemoryLimit(options);
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // The text is held whole while it is read: it must fit the budget too.
        if (text.size() + got > limit) {
            // The size is tested before the append, so the text itself never grows past the limit.
            return Failure(fileName + ": the file is larger than the memory budget (" +
                               DescribeBytes(limit) + ")",
                           FileReason(ReasonCode::TooLarge).OfFile(fileName));
        }
        text.append(buffer, got);
        // A short read means the end of the file or an error; ferror below tells which. A file of
        // exactly 65536 bytes takes a second read that gives 0.
        if (got < sizeof buffer) {
            break;
        }
    }
    // Must come before parsing: text cut off by a read error would otherwise be reported as a
    // damaged state.
    if (std::ferror(file.get())) {
        return Failure(fileName + ": cannot read the file",
                       FileReason(ReasonCode::CannotRead).OfFile(fileName));
    }
    LoadedSnapshot result = ParseStateSnapshot(text, options);
    // The file name is added only to an existing message, because any text in `error` marks a
    // failure.
    if (!result.error.empty()) {
        result.error = fileName + ": " + result.error;
        result.why = result.why.OfFile(fileName);
    }
    return result;
}

// Failures to open, read or parse all arrive in the snapshot's message, and Build hands them on
// without making a mesh.
LoadedState ReadStateFile(const std::string& fileName, const StateReadOptions& options) {
    return Build(ReadStateSnapshot(fileName, options), options);
}
