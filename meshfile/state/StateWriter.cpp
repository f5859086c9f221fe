/*
 * Turns a mesh snapshot and the run's settings into the text of a VTK XML unstructured grid, with
 * nodes as points and springs as line cells, and hands it to a whole-file write. FormatState fixes
 * the order: field data for the whole grid, then one piece with point data, cell data, points and
 * cells. The Append and Field helpers extend the same string. ArrayText writes an array's opening
 * tag when constructed and its closing tag when destroyed, so the scope of each such object
 * decides where its element ends.
 */
#include "MeshSnapshot.h"
#include "StateFile.h"
#include "StateLayout.h"
#include "meshfile/ReplaceFile.h"
#include "network/fem/ElasticElements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace {

namespace layout = state_layout;

// Appends values of a VTK XML data array, a tuple per line.
class ArrayText {
public:
    // Opens the element at once, so an object must be destroyed before anything else is appended
    // to the same text. perLine only changes the line breaks and falls back to components; tuples
    // is written only for field data. A field array of one tuple with three components gets
    // NumberOfComponents="3" and NumberOfTuples="1" in its tag.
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
        // Ends a line that holds fewer than m_perLine values. After a full line the break is
        // already there, and an array without values gets only its tags.
        if (m_inTuple != 0) {
            m_text += '\n';
        }
        m_text += "</DataArray>\n";
    }

    // The shortest text that reads back to the same bits.
    void Add(float value) { Append(value); }
    void Add(double value) { Append(value); }
    // Callers convert narrower integers themselves: an int32 or uint8 argument would fit the
    // float, double and int64 overloads equally well and not compile.
    void Add(std::int64_t value) { Append(value); }
    void Add(const float (&vector)[3]) {
        for (const float component : vector) {
            Add(component);
        }
    }

private:
    template <typename T> void Append(T value) {
        // Large enough for the types passed in: the longest double takes 24 characters, as in
        // -2.2250738585072014e-308, and the longest int64 takes 20. The error result is therefore
        // left unread.
        char digits[32];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        // The blank goes before a value, not after it, so no line ends in one. With m_perLine 3
        // the values 1 to 4 give "1 2 3", a break, then "4", which the destructor ends.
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

// The temporary lives until the end of the statement, so this one line writes the opening tag, the
// value and the closing tag.
void FieldFloat(std::string& text, const char* name, float value) {
    ArrayText(text, "Float32", name, 1, 1, true).Add(value);
}
void FieldDouble(std::string& text, const char* name, double value) {
    ArrayText(text, "Float64", name, 1, 1, true).Add(value);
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
    // Without the cast a byte above 127 would turn negative where char is signed, which UInt8
    // cannot hold: 0xC3 has to be written as 195. An empty name leaves an array of zero tuples.
    for (const char c : value) {
        array.Add(std::int64_t{static_cast<unsigned char>(c)});
    }
}

// The names of the bodies (or their sources), each ended by a line feed;
// a line feed or NUL inside one becomes a blank.
std::string JoinedLines(const BodyTable& bodies, std::string BodyEntry::*field) {
    std::string joined;
    for (const BodyEntry& body : bodies.bodies) {
        for (const char c : body.*field) {
            // Keeps the number of lines equal to the number of bodies, so that line i belongs to
            // body i. A name made of a, a line feed and b becomes "a b", not two lines, and an
            // empty name still gives its own empty line.
            joined += c == '\n' || c == '\0' ? ' ' : c;
        }
        joined += '\n';
    }
    return joined;
}

// The numeric arrays hold one tuple per body in table order, so one index finds a body in all of
// them; names and sources are matched by line instead.
void AppendBodies(std::string& text, const MeshSnapshot& mesh, const BodyTable& bodies) {
    const std::size_t count = bodies.bodies.size();
    using Number = std::int32_t BodyEntry::*;
    for (const auto& [name, field] :
         {std::pair<const char*, Number>{layout::kBodyFirstNode, &BodyEntry::firstNode},
          {layout::kBodyNodeCount, &BodyEntry::nodeCount}}) {
        ArrayText array(text, "Int32", name, 1, count, true);
        for (const BodyEntry& body : bodies.bodies) {
            array.Add(std::int64_t{body.*field});
        }
    }
    {
        ArrayText array(text, "UInt8", layout::kBodyFixed, 1, count, true);
        for (const BodyEntry& body : bodies.bodies) {
            array.Add(std::int64_t{body.fixed ? 1 : 0});
        }
    }
    if (!mesh.latticeBodies.empty()) {
        ArrayText array(text, "Int32", layout::kBodyLattice, 3, count, true);
        for (const BodyEntry& body : bodies.bodies) {
            // Matched by first node, since the lattices are a list of their own and need not have
            // an entry for each body.
            const auto lattice =
                std::find_if(mesh.latticeBodies.begin(), mesh.latticeBodies.end(),
                             [&](const LatticeBody& l) { return l.firstNode == body.firstNode; });
            for (int a = 0; a < 3; ++a) {
                // A body without a lattice gets 0 0 0 instead of being left out, which keeps one
                // tuple per body.
                array.Add(std::int64_t{lattice != mesh.latticeBodies.end() ? lattice->size[a] : 0});
            }
        }
    }
    FieldName(text, layout::kBodyNames, JoinedLines(bodies, &BodyEntry::name));
    FieldName(text, layout::kBodySources, JoinedLines(bodies, &BodyEntry::source));
}

// An imported body's surface, and the sides its faces had first: loaded, it
// shows what a cut took away and opened.
void AppendSurface(std::string& text, const MeshSnapshot& mesh) {
    if (mesh.surfaceTriangles.empty()) {
        return;
    }
    {
        // Corners are stored flat, three to a triangle: 12 indices give 4 tuples.
        ArrayText array(text, "Int32", layout::kSurfaceTriangles, 3,
                        mesh.surfaceTriangles.size() / 3, true);
        for (const std::int32_t corner : mesh.surfaceTriangles) {
            array.Add(std::int64_t{corner});
        }
    }
    if (!mesh.surfaceFirstSides.empty()) {
        ArrayText array(text, "UInt8", layout::kSurfaceFirstSides, 1, mesh.surfaceFirstSides.size(),
                        true);
        for (const std::uint8_t sides : mesh.surfaceFirstSides) {
            array.Add(std::int64_t{sides});
        }
    }
}

// The parameters' material, when it is not the default.
void AppendMaterial(std::string& text, const SimulationParameters& p) {
    // Both parts have to be at their defaults. A spring mesh with changed elastic values still
    // writes them, or they would be lost on the way through the file.
    if (p.material == fem::MaterialKind::Springs && p.elastic == fem::Material{}) {
        return;
    }
    FieldName(text, layout::kMaterial, std::string(fem::MaterialName(p.material)));
    FieldDouble(text, layout::kYoung, p.elastic.young);
    FieldDouble(text, layout::kPoisson, p.elastic.poisson);
    FieldDouble(text, layout::kDensity, p.elastic.density);
    FieldDouble(text, layout::kMassDamping, p.elastic.massDamping);
    FieldDouble(text, layout::kStiffnessDamping, p.elastic.stiffnessDamping);
}

// The elements with their rest shapes, materials and last rotations: loaded,
// the bodies step on as they would have.
void AppendElements(std::string& text, const MeshSnapshot& mesh) {
    // The pointer may be null as well as the elements empty; either way none of the element arrays
    // is written.
    if (!mesh.elastic || mesh.elastic->Empty()) {
        return;
    }
    const fem::ElasticElements& elastic = *mesh.elastic;
    const std::span<const fem::Element> elements = elastic.Elements();
    {
        const std::span<const fem::Material> materials = elastic.Materials();
        // One tuple per material, in the order young, poisson, density, mass damping, stiffness
        // damping. A reader has to take the five values in the same order.
        ArrayText array(text, "Float64", layout::kElasticMaterials, 5, materials.size(), true);
        for (const fem::Material& m : materials) {
            for (const double v :
                 {m.young, m.poisson, m.density, m.massDamping, m.stiffnessDamping}) {
                array.Add(v);
            }
        }
    }
    {
        ArrayText array(text, "Int32", layout::kElementNodes, 4, elements.size(), true);
        for (const fem::Element& e : elements) {
            for (const std::int32_t n : e.nodes) {
                array.Add(std::int64_t{n});
            }
        }
    }
    {
        ArrayText array(text, "Int32", layout::kElementMaterial, 1, elements.size(), true);
        for (const fem::Element& e : elements) {
            array.Add(std::int64_t{e.material});
        }
    }
    {
        ArrayText array(text, "Float64", layout::kElementRestInverse, 9, elements.size(), true);
        for (const fem::Element& e : elements) {
            for (const double v : e.restInverse) {
                array.Add(v);
            }
        }
    }
    {
        ArrayText array(text, "Float64", layout::kElementVolume, 1, elements.size(), true);
        for (const fem::Element& e : elements) {
            array.Add(e.volume);
        }
    }
    // The count comes from the elements but the values come from Rotations(), so both must have
    // the same length for the tag to be true. The function's end closes this last array, so it
    // needs no block of its own.
    ArrayText array(text, "Float64", layout::kElementRotation, 4, elements.size(), true);
    for (const fem::Quaternion& q : elastic.Rotations()) {
        for (const double v : q) {
            array.Add(v);
        }
    }
}

void AppendFieldData(std::string& text, const MeshSnapshot& mesh, const StateSettings& settings) {
    const SimulationParameters& p = settings.parameters;
    text += "<FieldData>\n";
    ArrayText(text, "Int32", layout::kVersionArray, 1, 1, true).Add(std::int64_t{layout::kVersion});
    FieldFloat(text, layout::kTime, settings.time);
    FieldName(text, layout::kIntegrator, settings.integrator);
    // The flag tells a floor at height 0 from no floor, whose height is also written as 0.
    FieldFlag(text, layout::kFloorInForce, settings.floorHeight.has_value());
    FieldFloat(text, layout::kFloorHeight, settings.floorHeight.value_or(0.0f));
    FieldFlag(text, layout::kIsLattice, mesh.isLattice);
    FieldSizes(text, layout::kLatticeSize, mesh.sizeX, mesh.sizeY, mesh.sizeZ);
    if (!settings.textureFile.empty()) {
        FieldName(text, layout::kTextureFile, settings.textureFile);
    }
    if (!mesh.quadCorners.empty()) {
        ArrayText array(text, "Int32", layout::kQuadCorners, 4, mesh.quadCorners.size() / 4, true);
        for (const std::int32_t corner : mesh.quadCorners) {
            array.Add(std::int64_t{corner});
        }
    }
    // A mesh of one body writes no body arrays, whether the table is empty or has one entry, so
    // that single entry's name and source do not reach the file.
    if (settings.bodies.Several()) {
        AppendBodies(text, mesh, settings.bodies);
    }
    AppendSurface(text, mesh);
    FieldFlag(text, layout::kDiagonalSprings, p.diagonalSprings);
    FieldSizes(text, layout::kSizes, p.sizeX, p.sizeY, p.sizeZ);
    FieldFloat(text, layout::kNodeMass, p.nodeMass);
    FieldFloat(text, layout::kSpringConstant, p.springConstant);
    FieldFloat(text, layout::kDamping, p.damping);
    FieldFloat(text, layout::kPreTension, p.preTension);
    FieldFloat(text, layout::kTimeIncrement, p.timeIncrement);
    FieldFloat(text, layout::kNodeSize, settings.nodeSize);
    FieldFloat(text, layout::kMinNodeForce, p.minNodeForce);
    FieldFloat(text, layout::kGravity, p.gravity);
    FieldFloat(text, layout::kDrag, p.drag);
    // "inf" is no number to VTK's readers: no tearing is stored as no value.
    if (std::isfinite(p.tearStrain)) {
        FieldFloat(text, layout::kTearStrain, p.tearStrain);
    }
    if (p.contact) { // a state without them steps as before contact
        FieldFloat(text, layout::kContactFriction, p.friction);
        FieldFloat(text, layout::kContactThickness, p.contactThickness);
    }
    if (p.latticeSpacing > 0.0f) {
        FieldFloat(text, layout::kLatticeSpacing, p.latticeSpacing);
    }
    AppendMaterial(text, p);
    AppendElements(text, mesh);
    text += "</FieldData>\n";
}

// The arrays follow the order of nodes, in which AppendGeometry also writes the points, so tuple i
// of each belongs to point i. Positions are missing here because they are the points themselves.
void AppendPointData(std::string& text, const std::vector<NodeSnapshot>& nodes) {
    text += "<PointData>\n";
    using Vector = float(NodeSnapshot::*)[3];
    const std::pair<const char*, Vector> vectors[] = {
        {layout::kVelocity, &NodeSnapshot::velocity},
        {layout::kSavedPosition, &NodeSnapshot::savedPosition},
        {layout::kSavedVelocity, &NodeSnapshot::savedVelocity},
        {layout::kExternalForce, &NodeSnapshot::externalForce},
        {layout::kTotalForce, &NodeSnapshot::totalForce},
        {layout::kAcceleration, &NodeSnapshot::acceleration},
    };
    for (const auto& [name, field] : vectors) {
        ArrayText array(text, "Float32", name, 3, nodes.size());
        for (const NodeSnapshot& node : nodes) {
            array.Add(node.*field);
        }
    }
    for (const auto& [name, field] :
         {std::pair{layout::kLastForceMagnitude, &NodeSnapshot::lastForceMagnitude},
          std::pair{layout::kMass, &NodeSnapshot::mass}}) {
        ArrayText array(text, "Float32", name, 1, nodes.size());
        for (const NodeSnapshot& node : nodes) {
            array.Add(node.*field);
        }
    }
    for (const auto& [name, flag] : {std::pair{layout::kFixed, &NodeSnapshot::fixed},
                                     std::pair{layout::kVisited, &NodeSnapshot::visited}}) {
        ArrayText array(text, "UInt8", name, 1, nodes.size());
        for (const NodeSnapshot& node : nodes) {
            array.Add(std::int64_t{node.*flag ? 1 : 0});
        }
    }
    text += "</PointData>\n";
}

// One tuple per spring, in the order AppendGeometry uses for the cells. Sorting or filtering one
// of these arrays alone would give its values to other springs, as only the position in the array
// links them.
void AppendCellData(std::string& text, const std::vector<SpringSnapshot>& springs) {
    text += "<CellData>\n";
    const std::pair<const char*, float SpringSnapshot::*> scalars[] = {
        {layout::kRestLength, &SpringSnapshot::restLength},
        {layout::kCellSpringConstant, &SpringSnapshot::springConstant},
        {layout::kCellDamping, &SpringSnapshot::damping},
        {layout::kCellPreTension, &SpringSnapshot::preTension},
        {layout::kForceMagnitude, &SpringSnapshot::forceMagnitude},
    };
    for (const auto& [name, field] : scalars) {
        ArrayText array(text, "Float32", name, 1, springs.size());
        for (const SpringSnapshot& spring : springs) {
            array.Add(spring.*field);
        }
    }
    {
        ArrayText array(text, "Float32", layout::kForce, 3, springs.size());
        for (const SpringSnapshot& spring : springs) {
            array.Add(spring.force);
        }
    }
    text += "</CellData>\n";
}

void AppendGeometry(std::string& text, const MeshSnapshot& mesh) {
    text += "<Points>\n";
    {
        // The count of 0 has no effect: only field arrays print it, and the number of points
        // stands in the piece's tag.
        ArrayText array(text, "Float32", layout::kPosition, 3, 0);
        for (const NodeSnapshot& node : mesh.nodes) {
            array.Add(node.position);
        }
    }
    text += "</Points>\n<Cells>\n";
    const std::size_t count = mesh.springs.size();
    {
        // One spring per line; VTK wants a single-component array.
        ArrayText array(text, "Int64", "connectivity", 1, count, false, 2);
        for (const SpringSnapshot& spring : mesh.springs) {
            array.Add(std::int64_t{spring.first});
            array.Add(std::int64_t{spring.second});
        }
    }
    {
        ArrayText array(text, "Int64", "offsets", 1, count);
        // An offset is the end of a cell's nodes in the connectivity, not their start, so s runs
        // from 1: three springs give 2, 4, 6.
        for (std::size_t s = 1; s <= count; ++s) {
            array.Add(static_cast<std::int64_t>(2 * s));
        }
    }
    {
        ArrayText array(text, "UInt8", "types", 1, count);
        for (std::size_t s = 0; s < count; ++s) {
            array.Add(std::int64_t{layout::kLineCell});
        }
    }
    text += "</Cells>\n";
}

} // namespace

std::string FormatState(const MeshSnapshot& mesh, const StateSettings& settings) {
    // The reserve only saves reallocations: 1000 nodes and 3000 springs ask for 4096 + 300000 +
    // 330000 = 634096 characters. Elements, surfaces and names are not counted, and the string
    // grows past the estimate if they need it.
    std::string text;
    // About 300 characters per node and 110 per spring.
    text.reserve(4096 + 300 * mesh.nodes.size() + 110 * mesh.springs.size());
    text += "<?xml version=\"1.0\"?>\n"
            "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
            "header_type=\"UInt64\">\n<UnstructuredGrid>\n";
    AppendFieldData(text, mesh, settings);
    // Both counts must equal the lengths of the arrays that follow, which holds because the three
    // calls below write the same two vectors.
    text += "<Piece NumberOfPoints=\"" + std::to_string(mesh.nodes.size()) + "\" NumberOfCells=\"" +
            std::to_string(mesh.springs.size()) + "\">\n";
    AppendPointData(text, mesh.nodes);
    AppendCellData(text, mesh.springs);
    AppendGeometry(text, mesh);
    text += "</Piece>\n</UnstructuredGrid>\n</VTKFile>\n";
    return text;
}

std::string FormatState(const CMesh& mesh, const StateSettings& settings) {
    return FormatState(TakeSnapshot(mesh), settings);
}

std::string WriteStateFile(const std::string& fileName, const CMesh& mesh,
                           const StateSettings& settings) {
    return WriteStateFile(fileName, TakeSnapshot(mesh), settings);
}

std::string WriteStateFile(const std::string& fileName, const MeshSnapshot& mesh,
                           const StateSettings& settings, FileReason* why) {
    // The text is complete before the write is called, so an exception while formatting leaves the
    // file untouched. The returned string and the use of `why` are WriteWholeFile's own.
    const std::string text = FormatState(mesh, settings);
    return WriteWholeFile(fileName, text.data(), text.size(), why);
}
