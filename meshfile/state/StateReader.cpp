#include "StateFile.h"
#include "StateLayout.h"
#include "VtuScanner.h"
#include "meshfile/RegularFile.h"
#include "meshfile/TexturePath.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"
#include "network/Spring.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {

namespace layout = state_layout;

constexpr char kNotAState[] = "not a Gelvora state: ";
constexpr char kDamaged[] = "damaged state file: ";
constexpr std::size_t kMaxArrays = 256;

std::uint64_t MemoryLimit(const StateReadOptions& options) {
    return options.memoryLimit != 0 ? options.memoryLimit : MemoryBudgetBytes();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsIntegerType(std::string_view type) {
    for (const std::string_view known :
         {"Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64"}) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

// The arrays of a scanned state, parsed into numbers on request. Every
// request states the count it needs; the first problem is kept as the message.
class StateArrays {
public:
    explicit StateArrays(const VtuDocument& document) : m_document(document) {}

    const std::string& Error() const { return m_error; }
    bool Failed() const { return !m_error.empty(); }

    const VtuArray* Find(std::string_view section, std::string_view name) {
        const VtuArray* found = nullptr;
        for (const VtuArray& array : m_document.arrays) {
            if (array.section == section && array.name == name) {
                if (found != nullptr) {
                    Fail("two arrays " + std::string(name) + " in " + std::string(section));
                    return nullptr;
                }
                found = &array;
            }
        }
        return found;
    }

    // `tuples` tuples of `components` Float32 values; for field data the
    // array's NumberOfTuples must say so too.
    std::vector<float> Floats(std::string_view section, std::string_view name,
                              std::int64_t components, std::int64_t tuples) {
        std::vector<float> values;
        const VtuArray* array = Require(section, name, components, tuples);
        if (array == nullptr) {
            return values;
        }
        if (array->type != "Float32") {
            Fail(Describe(*array) + " is " + std::string(array->type) + ", not Float32");
            return {};
        }
        Parse(*array, components * tuples, values, [](std::string_view token, float& out) {
            const auto [end, error] =
                std::from_chars(token.data(), token.data() + token.size(), out);
            return error == std::errc() && end == token.data() + token.size();
        });
        return values;
    }

    // Whole numbers from `minimum` to `maximum`.
    std::vector<std::int64_t> Integers(std::string_view section, std::string_view name,
                                       std::int64_t components, std::int64_t tuples,
                                       std::int64_t minimum, std::int64_t maximum) {
        std::vector<std::int64_t> values;
        const VtuArray* array = Require(section, name, components, tuples);
        if (array == nullptr) {
            return values;
        }
        if (!IsIntegerType(array->type)) {
            Fail(Describe(*array) + " is " + std::string(array->type) + ", not whole numbers");
            return {};
        }
        Parse(*array, components * tuples, values, [&](std::string_view token, std::int64_t& out) {
            const auto [end, error] =
                std::from_chars(token.data(), token.data() + token.size(), out);
            return error == std::errc() && end == token.data() + token.size() && out >= minimum &&
                   out <= maximum;
        });
        return values;
    }

    float Float(std::string_view name) {
        const std::vector<float> values = Floats("FieldData", name, 1, 1);
        return values.empty() ? 0.0f : values[0];
    }
    bool Flag(std::string_view name) {
        const std::vector<std::int64_t> values = Integers("FieldData", name, 1, 1, 0, 1);
        return !values.empty() && values[0] == 1;
    }
    std::vector<std::int64_t> Sizes(std::string_view name) {
        return Integers("FieldData", name, 3, 1, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
    }
    // Characters of a name stored as byte values; empty when the array is absent.
    std::string Name(std::string_view name) {
        const VtuArray* array = Find("FieldData", name);
        if (array == nullptr || array->tuples < 0) {
            return {};
        }
        std::string text;
        for (const std::int64_t c : Integers("FieldData", name, 1, array->tuples, 1, 255)) {
            text += static_cast<char>(static_cast<unsigned char>(c));
        }
        return text;
    }

    void Fail(std::string message) {
        if (m_error.empty()) {
            m_error = kDamaged + std::move(message);
        }
    }

private:
    static std::string Describe(const VtuArray& array) {
        return "array " + std::string(array.name) + " of " + std::string(array.section);
    }

    const VtuArray* Require(std::string_view section, std::string_view name,
                            std::int64_t components, std::int64_t tuples) {
        if (Failed()) {
            return nullptr;
        }
        const VtuArray* array = Find(section, name);
        if (Failed()) {
            return nullptr;
        }
        if (array == nullptr) {
            Fail("no array " + std::string(name) + " in " + std::string(section));
            return nullptr;
        }
        if (array->format != "ascii") {
            Fail(Describe(*array) + " is not in ASCII");
            return nullptr;
        }
        if (array->components != components) {
            Fail(Describe(*array) + " should have " + std::to_string(components) + " components");
            return nullptr;
        }
        if (section == "FieldData" && array->tuples != tuples) {
            Fail(Describe(*array) + " should have " + std::to_string(tuples) + " tuples");
            return nullptr;
        }
        return array;
    }

    // Splits the array's text at blanks; each token must satisfy `read`, and
    // there must be exactly `count` of them. Memory grows with the text only.
    template <typename T, typename Read>
    void Parse(const VtuArray& array, std::int64_t count, std::vector<T>& values, Read read) {
        const std::string_view text = array.content;
        values.reserve(static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(text.size() / 2 + 1))));
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && IsSpace(text[at])) {
                ++at;
            }
            const std::size_t start = at;
            while (at < text.size() && !IsSpace(text[at])) {
                ++at;
            }
            if (start == at) {
                break;
            }
            if (static_cast<std::int64_t>(values.size()) == count) {
                Fail(Describe(array) + " has more than " + std::to_string(count) + " values");
                values.clear();
                return;
            }
            T value{};
            if (!read(text.substr(start, at - start), value)) {
                Fail(Describe(array) + ": '" + std::string(text.substr(start, at - start)) +
                     "' is not a valid value");
                values.clear();
                return;
            }
            values.push_back(value);
        }
        if (static_cast<std::int64_t>(values.size()) != count) {
            Fail(Describe(array) + " has " + std::to_string(values.size()) + " values, not " +
                 std::to_string(count));
            values.clear();
        }
    }

    const VtuDocument& m_document;
    std::string m_error;
};

void ReadSettings(StateArrays& arrays, StateSettings& settings) {
    settings.time = arrays.Float(layout::kTime);
    settings.integrator = arrays.Name(layout::kIntegrator);
    if (!arrays.Failed() && settings.integrator != "explicit") {
        arrays.Fail("unknown integrator '" + settings.integrator + "'");
    }
    const bool floor = arrays.Flag(layout::kFloorInForce);
    const float floorHeight = arrays.Float(layout::kFloorHeight);
    settings.floorHeight = floor ? std::optional<float>(floorHeight) : std::nullopt;
    settings.textureFile = arrays.Name(layout::kTextureFile);

    SimulationParameters& p = settings.parameters;
    p.diagonalSprings = arrays.Flag(layout::kDiagonalSprings);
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
    p.nodeSize = arrays.Float(layout::kNodeSize);
    p.minNodeForce = arrays.Float(layout::kMinNodeForce);
}

// Node fields, Float32 x 3 each, and where they go.
using NodeVector = float (NodeSnapshot::*)[3];
constexpr std::pair<const char*, NodeVector> kNodeVectors[] = {
    {layout::kVelocity, &NodeSnapshot::velocity},
    {layout::kSavedPosition, &NodeSnapshot::savedPosition},
    {layout::kSavedVelocity, &NodeSnapshot::savedVelocity},
    {layout::kExternalForce, &NodeSnapshot::externalForce},
    {layout::kTotalForce, &NodeSnapshot::totalForce},
    {layout::kAcceleration, &NodeSnapshot::acceleration},
};
constexpr std::pair<const char*, float SpringSnapshot::*> kSpringScalars[] = {
    {layout::kRestLength, &SpringSnapshot::restLength},
    {layout::kCellSpringConstant, &SpringSnapshot::springConstant},
    {layout::kCellDamping, &SpringSnapshot::damping},
    {layout::kCellPreTension, &SpringSnapshot::preTension},
    {layout::kForceMagnitude, &SpringSnapshot::forceMagnitude},
};

void Take3(const std::vector<float>& values, std::size_t at, float (&to)[3]) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        to[axis] = values[3 * at + axis];
    }
}

// Fills the snapshot from the checked arrays; false (and the message) on failure.
bool ReadMesh(StateArrays& arrays, std::int64_t nodeCount, std::int64_t springCount,
              MeshSnapshot& mesh) {
    const std::int64_t n = nodeCount;
    const std::int64_t last = n - 1;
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
    const std::vector<std::int64_t> ends =
        arrays.Integers("Cells", "connectivity", 1, 2 * s, 0, last);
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
        if (found->tuples < 0 || found->tuples > std::numeric_limits<std::int32_t>::max() / 4) {
            arrays.Fail("array quadCorners of FieldData has no valid NumberOfTuples");
        } else {
            quads = arrays.Integers("FieldData", layout::kQuadCorners, 4, found->tuples, 0, last);
        }
    }
    mesh.isLattice = arrays.Flag(layout::kIsLattice);
    const std::vector<std::int64_t> latticeSize = arrays.Sizes(layout::kLatticeSize);
    if (arrays.Failed()) {
        return false;
    }
    for (std::int64_t i = 0; i < s; ++i) {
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

    mesh.nodes.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        NodeSnapshot& node = mesh.nodes[i];
        Take3(positions, i, node.position);
        for (std::size_t v = 0; v < vectors.size(); ++v) {
            Take3(vectors[v], i, node.*kNodeVectors[v].second);
        }
        node.lastForceMagnitude = lastForce[i];
        node.mass = mass[i];
        node.fixed = fixed[i] == 1;
        node.visited = visited[i] == 1;
    }
    mesh.springs.resize(static_cast<std::size_t>(s));
    for (std::size_t i = 0; i < mesh.springs.size(); ++i) {
        SpringSnapshot& spring = mesh.springs[i];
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

LoadedSnapshot Failure(std::string message) {
    LoadedSnapshot result;
    result.error = std::move(message);
    return result;
}

} // namespace

LoadedSnapshot ParseStateSnapshot(std::string_view text, const StateReadOptions& options) {
    const VtuDocument document = ScanVtu(text);
    if (!document.isVtkFile) {
        return Failure(std::string(kNotAState) + "not a VTK XML file");
    }
    if (!document.error.empty()) {
        return Failure(kDamaged + document.error);
    }
    if (document.type != "UnstructuredGrid") {
        return Failure(kNotAState + std::string("a VTK file of type '") +
                       std::string(document.type) + "'");
    }
    // A state has about forty arrays; the look-ups below go through them all.
    if (document.arrays.size() > kMaxArrays) {
        return Failure(kDamaged + std::string("more arrays than a state has"));
    }
    StateArrays arrays(document);
    const VtuArray* version = arrays.Find("FieldData", layout::kVersionArray);
    if (version == nullptr) {
        return Failure(arrays.Failed() ? arrays.Error()
                                       : std::string(kNotAState) + "no GelvoraState field data");
    }
    const std::vector<std::int64_t> versionValue = arrays.Integers(
        "FieldData", layout::kVersionArray, 1, 1, 0, std::numeric_limits<std::int32_t>::max());
    if (arrays.Failed()) {
        return Failure(arrays.Error());
    }
    if (versionValue[0] != layout::kVersion) {
        return Failure("a Gelvora state of layout version " + std::to_string(versionValue[0]) +
                       "; this program reads version " + std::to_string(layout::kVersion));
    }
    if (document.pieces != 1) {
        return Failure(kDamaged + std::string("a state has exactly one piece"));
    }
    if (document.points < 0 || document.points > std::numeric_limits<std::int32_t>::max() ||
        document.cells < 0) {
        return Failure(kDamaged + std::string("no valid NumberOfPoints and NumberOfCells"));
    }
    // Every number takes at least two characters: a count the text cannot
    // hold is refused before the memory check names a need that is not real.
    const auto length = static_cast<std::int64_t>(text.size());
    if (document.points > length / 6 || document.cells > length / 6) {
        return Failure(kDamaged + std::string("more points or cells than the file holds"));
    }
    const auto nodes = static_cast<std::uint64_t>(document.points);
    const auto springs = static_cast<std::uint64_t>(document.cells);
    const std::uint64_t limit = MemoryLimit(options);
    if (const std::uint64_t needed = EstimateMeshBytes(nodes, springs); needed > limit) {
        return Failure("the state's mesh " + DescribeMemoryShortage(needed, limit));
    }

    LoadedSnapshot result;
    ReadSettings(arrays, result.settings);
    if (!ReadMesh(arrays, document.points, document.cells, result.mesh)) {
        return Failure(arrays.Error());
    }
    return result;
}

namespace {

LoadedState Build(LoadedSnapshot snapshot, const StateReadOptions& options) {
    LoadedState result;
    result.error = std::move(snapshot.error);
    result.settings = std::move(snapshot.settings);
    if (!result.error.empty()) {
        return result;
    }
    result.mesh = BuildMesh(snapshot.mesh);
    if (!result.settings.textureFile.empty() && options.loadTexture) {
        options.loadTexture(*result.mesh, result.settings.textureFile);
    }
    return result;
}

} // namespace

LoadedState ParseState(std::string_view text, const StateReadOptions& options) {
    return Build(ParseStateSnapshot(text, options), options);
}

LoadedState ReadStateFile(const std::string& fileName) {
    StateReadOptions options;
    options.loadTexture = [fileName](CMesh& mesh, const std::string& textureFile) {
        // LoadTexture drops the quads with the old texture; they belong to this state.
        auto corners = std::move(mesh.m_quadCorners);
        const std::int32_t count = mesh.m_quadCount;
        mesh.LoadTexture(ResolveTextureName(textureFile, fileName));
        mesh.m_quadCorners = std::move(corners);
        mesh.m_quadCount = count;
    };
    return ReadStateFile(fileName, options);
}

LoadedSnapshot ReadStateSnapshot(const std::string& fileName, const StateReadOptions& options) {
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        return Failure(fileName + ": cannot open the file");
    }
    std::string text;
    char buffer[1 << 16];
    const std::uint64_t limit = MemoryLimit(options);
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // The text is held whole while it is read: it must fit the budget too.
        if (text.size() + got > limit) {
            return Failure(fileName + ": the file is larger than the memory budget (" +
                           DescribeBytes(limit) + ")");
        }
        text.append(buffer, got);
        if (got < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        return Failure(fileName + ": cannot read the file");
    }
    LoadedSnapshot result = ParseStateSnapshot(text, options);
    if (!result.error.empty()) {
        result.error = fileName + ": " + result.error;
    }
    return result;
}

LoadedState ReadStateFile(const std::string& fileName, const StateReadOptions& options) {
    return Build(ReadStateSnapshot(fileName, options), options);
}
