#include "SpringOrder.h"
#include "StateFile.h"
#include "StateLayout.h"
#include "network/Mesh.h"
#include "network/Spring.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

namespace layout = state_layout;

// Appends values of a VTK XML data array, a tuple per line.
class ArrayText {
public:
    ArrayText(std::string& text, const char* type, const char* name, int components,
              std::size_t tuples, bool fieldData = false, int perLine = 0)
        : m_text(text), m_perLine(perLine > 0 ? perLine : components) {
        m_text += "<DataArray type=\"";
        m_text += type;
        m_text += "\" Name=\"";
        m_text += name;
        m_text += '"';
        if (components > 1) {
            m_text += " NumberOfComponents=\"" + std::to_string(components) + '"';
        }
        if (fieldData) {
            m_text += " NumberOfTuples=\"" + std::to_string(tuples) + '"';
        }
        m_text += " format=\"ascii\">\n";
    }
    ArrayText(const ArrayText&) = delete;
    ArrayText& operator=(const ArrayText&) = delete;
    ~ArrayText() {
        if (m_inTuple != 0) {
            m_text += '\n';
        }
        m_text += "</DataArray>\n";
    }

    // The shortest text that reads back to the same bits.
    void Add(float value) { Append(value); }
    void Add(std::int64_t value) { Append(value); }
    void Add(const CVector& vector) {
        for (int axis = 0; axis < 3; ++axis) {
            Add(vector[axis]);
        }
    }

private:
    template <typename T> void Append(T value) {
        char digits[32];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        if (m_inTuple != 0) {
            m_text += ' ';
        }
        m_text.append(digits, end);
        if (++m_inTuple == m_perLine) {
            m_text += '\n';
            m_inTuple = 0;
        }
    }

    std::string& m_text;
    int m_perLine;
    int m_inTuple = 0; // values on the current line
};

void FieldFloat(std::string& text, const char* name, float value) {
    ArrayText(text, "Float32", name, 1, 1, true).Add(value);
}
void FieldFlag(std::string& text, const char* name, bool value) {
    ArrayText(text, "UInt8", name, 1, 1, true).Add(std::int64_t{value ? 1 : 0});
}
void FieldSizes(std::string& text, const char* name, std::int32_t x, std::int32_t y,
                std::int32_t z) {
    ArrayText array(text, "Int32", name, 3, 1, true);
    for (const std::int32_t size : {x, y, z}) {
        array.Add(std::int64_t{size});
    }
}
// A name as its byte values: plain numeric arrays open everywhere.
void FieldName(std::string& text, const char* name, const std::string& value) {
    ArrayText array(text, "UInt8", name, 1, value.size(), true);
    for (const char c : value) {
        array.Add(std::int64_t{static_cast<unsigned char>(c)});
    }
}

void AppendFieldData(std::string& text, const CMesh& mesh, const StateSettings& settings) {
    const SimulationParameters& p = settings.parameters;
    text += "<FieldData>\n";
    ArrayText(text, "Int32", layout::kVersionArray, 1, 1, true).Add(std::int64_t{layout::kVersion});
    FieldFloat(text, layout::kTime, settings.time);
    FieldName(text, layout::kIntegrator, settings.integrator);
    FieldFlag(text, layout::kFloorInForce, settings.floorHeight.has_value());
    FieldFloat(text, layout::kFloorHeight, settings.floorHeight.value_or(0.0f));
    FieldFlag(text, layout::kIsLattice, mesh.m_isLattice);
    FieldSizes(text, layout::kLatticeSize, mesh.m_sizeX, mesh.m_sizeY, mesh.m_sizeZ);
    if (!settings.textureFile.empty()) {
        FieldName(text, layout::kTextureFile, settings.textureFile);
    }
    if (mesh.m_quadCount > 0 && mesh.m_quadCorners) {
        const auto quads = static_cast<std::size_t>(mesh.m_quadCount);
        ArrayText array(text, "Int32", layout::kQuadCorners, 4, quads, true);
        for (std::size_t i = 0; i < 4 * quads; ++i) {
            array.Add(std::int64_t{mesh.m_quadCorners[i]});
        }
    }
    FieldFlag(text, layout::kDiagonalSprings, p.diagonalSprings);
    FieldSizes(text, layout::kSizes, p.sizeX, p.sizeY, p.sizeZ);
    FieldFloat(text, layout::kNodeMass, p.nodeMass);
    FieldFloat(text, layout::kSpringConstant, p.springConstant);
    FieldFloat(text, layout::kDamping, p.damping);
    FieldFloat(text, layout::kPreTension, p.preTension);
    FieldFloat(text, layout::kTimeIncrement, p.timeIncrement);
    FieldFloat(text, layout::kNodeSize, p.nodeSize);
    FieldFloat(text, layout::kMinNodeForce, p.minNodeForce);
    text += "</FieldData>\n";
}

void AppendPointData(std::string& text, const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    const auto count = static_cast<std::size_t>(mesh.m_nodeCount);
    text += "<PointData>\n";
    const std::pair<const char*, CVector CNode::*> vectors[] = {
        {layout::kVelocity, &CNode::m_velocity},
        {layout::kSavedPosition, &CNode::m_savedPosition},
        {layout::kSavedVelocity, &CNode::m_savedVelocity},
        {layout::kExternalForce, &CNode::m_externalForce},
        {layout::kTotalForce, &CNode::m_totalForce},
        {layout::kAcceleration, &CNode::m_acceleration},
    };
    for (const auto& [name, field] : vectors) {
        ArrayText array(text, "Float32", name, 3, count);
        for (std::size_t n = 0; n < count; ++n) {
            array.Add(nodes[n].*field);
        }
    }
    // Reference members have no member pointers: the scalars are read through functions.
    const std::pair<const char*, float (*)(const CNode&)> scalars[] = {
        {layout::kLastForceMagnitude, [](const CNode& n) { return n.m_lastForceMagnitude; }},
        {layout::kMass, [](const CNode& n) { return n.m_mass; }},
    };
    for (const auto& [name, field] : scalars) {
        ArrayText array(text, "Float32", name, 1, count);
        for (std::size_t n = 0; n < count; ++n) {
            array.Add(field(nodes[n]));
        }
    }
    const std::pair<const char*, bool (*)(const CNode&)> flags[] = {
        {layout::kFixed, [](const CNode& n) { return n.m_fixed; }},
        {layout::kVisited, [](const CNode& n) { return n.m_visited; }},
    };
    for (const auto& [name, flag] : flags) {
        ArrayText array(text, "UInt8", name, 1, count);
        for (std::size_t n = 0; n < count; ++n) {
            array.Add(std::int64_t{flag(nodes[n]) ? 1 : 0});
        }
    }
    text += "</PointData>\n";
}

// What the file says of a spring, read in one pass over the springs.
struct SpringRecord {
    std::int64_t first;
    std::int64_t second;
    float scalars[5]; // rest length, constant, damping, pre-tension, force magnitude
    float force[3];
};

std::vector<SpringRecord> SpringRecords(const CMesh& mesh) {
    const std::vector<const CSpring*> order = SpringCreationOrder(mesh);
    std::vector<SpringRecord> records;
    records.reserve(order.size());
    for (const CSpring* spring : order) {
        records.push_back({spring->m_node1 - mesh.Nodes(),
                           spring->m_node2 - mesh.Nodes(),
                           {spring->m_restLength, spring->m_springConstant, spring->m_damping,
                            spring->m_preTension, spring->m_forceMagnitude},
                           {spring->m_force[0], spring->m_force[1], spring->m_force[2]}});
    }
    return records;
}

void AppendCellData(std::string& text, const std::vector<SpringRecord>& springs) {
    text += "<CellData>\n";
    const char* const scalarNames[] = {layout::kRestLength, layout::kCellSpringConstant,
                                       layout::kCellDamping, layout::kCellPreTension,
                                       layout::kForceMagnitude};
    for (std::size_t scalar = 0; scalar < std::size(scalarNames); ++scalar) {
        ArrayText array(text, "Float32", scalarNames[scalar], 1, springs.size());
        for (const SpringRecord& spring : springs) {
            array.Add(spring.scalars[scalar]);
        }
    }
    {
        ArrayText array(text, "Float32", layout::kForce, 3, springs.size());
        for (const SpringRecord& spring : springs) {
            for (const float component : spring.force) {
                array.Add(component);
            }
        }
    }
    text += "</CellData>\n";
}

void AppendGeometry(std::string& text, const CMesh& mesh,
                    const std::vector<SpringRecord>& springs) {
    const CNode* nodes = mesh.Nodes();
    text += "<Points>\n";
    {
        ArrayText array(text, "Float32", layout::kPosition, 3, 0);
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            array.Add(nodes[n].m_position);
        }
    }
    text += "</Points>\n<Cells>\n";
    {
        // One spring per line; VTK wants a single-component array.
        ArrayText array(text, "Int64", "connectivity", 1, springs.size(), false, 2);
        for (const SpringRecord& spring : springs) {
            array.Add(spring.first);
            array.Add(spring.second);
        }
    }
    {
        ArrayText array(text, "Int64", "offsets", 1, springs.size());
        for (std::size_t s = 1; s <= springs.size(); ++s) {
            array.Add(static_cast<std::int64_t>(2 * s));
        }
    }
    {
        ArrayText array(text, "UInt8", "types", 1, springs.size());
        for (std::size_t s = 0; s < springs.size(); ++s) {
            array.Add(std::int64_t{layout::kLineCell});
        }
    }
    text += "</Cells>\n";
}

} // namespace

std::string FormatState(const CMesh& mesh, const StateSettings& settings) {
    const std::vector<SpringRecord> springs = SpringRecords(mesh);
    std::string text;
    // About 300 characters per node and 110 per spring.
    text.reserve(4096 + 300 * static_cast<std::size_t>(mesh.m_nodeCount) + 110 * springs.size());
    text += "<?xml version=\"1.0\"?>\n"
            "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
            "header_type=\"UInt64\">\n<UnstructuredGrid>\n";
    AppendFieldData(text, mesh, settings);
    text += "<Piece NumberOfPoints=\"" + std::to_string(mesh.m_nodeCount) + "\" NumberOfCells=\"" +
            std::to_string(springs.size()) + "\">\n";
    AppendPointData(text, mesh);
    AppendCellData(text, springs);
    AppendGeometry(text, mesh, springs);
    text += "</Piece>\n</UnstructuredGrid>\n</VTKFile>\n";
    return text;
}

std::string WriteStateFile(const std::string& fileName, const CMesh& mesh,
                           const StateSettings& settings) {
    const std::string text = FormatState(mesh, settings);
    // Beside the target, so that the rename stays on one file system.
    const std::string temporary = fileName + ".part-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return "cannot create " + fileName;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return "cannot write " + fileName;
    }
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot write " + fileName;
    }
    return {};
}
