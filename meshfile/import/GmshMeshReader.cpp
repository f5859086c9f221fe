/*
 * Turns the bytes of a Gmsh mesh, format 2 or 4.1, ASCII or binary, into points and tetrahedra.
 * CGmshReader::Read takes the format first, since it decides which section reader runs and how
 * bytes are decoded, and then walks the sections in file order. Nodes must come before elements:
 * AddNode files each node's tag with its index in the point list, and AddElement looks the corners
 * up there. A text cursor finds the sections, and binary data is read by a second cursor whose end
 * position is handed back to the first. Node and element counts are weighed against the file's
 * size or the memory budget before storage grows, and the first failure ends the read.
 */
#include "GmshMeshReader.h"

#include "BinaryCursor.h"
#include "NodeTags.h"
#include "ReaderLimits.h"
#include "TextCursor.h"

#include <map>
#include <string>

namespace {

// Nodes per element of Gmsh's element types 1 to 31; 0: not known here.
constexpr int kNodesPerType[] = {0, 2,  3,  4,  4, 8,  6,  5,  3,  6,  9, 10, 27, 18, 14, 1,
                                 8, 20, 15, 13, 9, 10, 12, 15, 15, 21, 4, 5,  6,  20, 35, 56};

// Gives 0 for a type that is not known. The binary readers refuse such a type, because without its
// node count they cannot tell where the next element starts. The largest result, 125, is also the
// size of the `tags` arrays in ReadElements2 and ReadElements4, so a larger type added here needs
// larger arrays there.
int NodesOfType(std::int64_t type) {
    if (type == 92) {
        return 64; // third-order hexahedron
    }
    if (type == 93) {
        return 125;
    }
    // The range is tested before the table is indexed, so a negative or huge type from the file
    // gives 0.
    return type >= 1 && type < std::int64_t(std::size(kNodesPerType)) ? kNodesPerType[type] : 0;
}

// Tetrahedra of order 1, 2, 3, 4, 5: their first four nodes are the corners.
bool IsTetrahedron(std::int64_t type) {
    // In kNodesPerType these have 4, 10, 20, 35 and 56 nodes.
    return type == 4 || type == 11 || type == 29 || type == 30 || type == 31;
}

// Filled by ReadFormat before any other section is read; `major` picks the section readers and the
// other two how their bytes are taken.
struct Format {
    int major = 0; // 2 or 4
    bool binary = false;
    bool bigEndian = false;
};

// Reads one mesh and is then spent, because Read moves the outcome out. The section readers return
// false only after Fail has recorded why, so callers just pass the false on.
class CGmshReader {
public:
    CGmshReader(std::string_view bytes, std::uint64_t budget)
        : m_bytes(bytes), m_text(bytes), m_budget(budget) {}

    ReadOutcome<VolumeMesh> Read();

private:
    // False, failing, when the points and tetrahedra read so far and
    // `points` and `tetrahedra` more would make an import larger than the budget.
    bool Affordable(std::uint64_t points, std::uint64_t more = 0) {
        // Counts what is already stored plus what is about to come. The node readers ask once for
        // the whole count before they reserve, and AddNode and AddElement ask again for each item.
        const std::uint64_t nodes = m_outcome.mesh.points.size() + points;
        const std::uint64_t tetrahedra = m_outcome.mesh.tetrahedra.size() + more;
        const std::uint64_t needed = ImportBytes(nodes, tetrahedra);
        return needed <= m_budget || Fail(ImportTooLarge(nodes, tetrahedra, needed, m_budget));
    }
    bool Fail(std::string message) {
        if (!m_outcome.failed) {
            m_outcome.failed = true;
            m_outcome.failure = {std::move(message), m_format.binary ? 0 : m_text.Line()};
        }
        return false;
    }
    bool ReadFormat();
    bool ReadNodes2();
    bool ReadElements2();
    bool ReadNodes4();
    bool ReadElements4();
    bool AddNode(std::int64_t tag, const Point3& point);
    bool AddElement(std::int64_t type, const std::int64_t* nodeTags);
    // Moves past "$End<name>"; false when the file has none.
    bool SkipSection(std::string_view name);
    // Reads the next word, so the section reader before it must have consumed its data exactly.
    bool ExpectEnd(std::string_view name);
    // Starts where the text cursor stands. In a section, SkipLine has to come first, so that the
    // rest of the count or header line is not taken for data. The text cursor does not follow the
    // copy; Resume must be called when the binary part is done.
    CBinaryCursor Binary() const {
        return CBinaryCursor(m_bytes, m_text.Position(), m_format.bigEndian);
    }
    // Moves the text cursor to where a binary read ended.
    void Resume(const CBinaryCursor& binary) { m_text.MoveTo(binary.Position()); }

    // The same bytes that m_text walks, so a position in one is valid in the other. They are not
    // copied and must outlive the reader.
    std::string_view m_bytes;
    CTextCursor m_text;
    std::uint64_t m_budget;
    Format m_format;
    // Maps a node's tag in the file to its index in the mesh's points; tags may have gaps and come
    // in any order.
    CNodeTags m_tags;
    // An ordered map, so the notes come out by ascending type.
    std::map<std::int64_t, std::int64_t> m_skippedTypes; // element type -> count
    std::int64_t m_higherOrder = 0;
    bool m_nodesRead = false;
    ReadOutcome<VolumeMesh> m_outcome;
};

// Anything but $Nodes and $Elements is skipped by name, so sections with physical names or
// entities do no harm. Every path returns m_outcome, with `failed` set when the mesh is not to be
// used.
ReadOutcome<VolumeMesh> CGmshReader::Read() {
    if (m_text.Word() != "$MeshFormat") {
        Fail("not a Gmsh mesh: it does not begin with $MeshFormat");
        // The explicit move is needed because m_outcome is a member, which a plain return would
        // copy.
        return std::move(m_outcome);
    }
    if (!ReadFormat()) {
        return std::move(m_outcome);
    }
    bool elementsRead = false;
    while (!m_outcome.failed) {
        const std::string_view word = m_text.Word();
        // An empty word means the end of the file, the normal way out of the loop.
        if (word.empty()) {
            break;
        }
        if (word.size() < 2 || word[0] != '$') {
            // At most 40 characters are quoted, since a damaged file may hold a very long word.
            Fail("expected a section such as $Nodes, found '" + std::string(word.substr(0, 40)) +
                 "'");
            break;
        }
        const std::string_view name = word.substr(1);
        if (name == "Nodes") {
            // A second section is refused rather than merged, as the tags and points belong to one
            // node list.
            if (m_nodesRead) {
                Fail("a second $Nodes section");
                break;
            }
            m_nodesRead = true;
            (m_format.major == 2 ? ReadNodes2() : ReadNodes4()) && ExpectEnd("Nodes");
        } else if (name == "Elements") {
            // Corners are resolved to indices as the elements are read, so the node tags must
            // already be known.
            if (!m_nodesRead) {
                Fail("$Elements comes before $Nodes");
                break;
            }
            elementsRead = true;
            (m_format.major == 2 ? ReadElements2() : ReadElements4()) && ExpectEnd("Elements");
        } else {
            SkipSection(name);
        }
    }
    if (m_outcome.failed) {
        return std::move(m_outcome);
    }
    // When $Nodes is missing, $Elements was not read either, because it would have failed above;
    // so one test picks the right message.
    if (!m_nodesRead || !elementsRead) {
        Fail(m_nodesRead ? "the file has no $Elements section" : "the file has no $Nodes section");
        return std::move(m_outcome);
    }
    // Left-out elements are no error: volume meshes often also carry points, lines and surface
    // triangles. They are only reported.
    for (const auto& [type, count] : m_skippedTypes) {
        m_outcome.mesh.notes.push_back(std::to_string(count) + " elements of type " +
                                       std::to_string(type) + " left out (not tetrahedra)");
    }
    if (m_higherOrder > 0) {
        m_outcome.mesh.notes.push_back(std::to_string(m_higherOrder) +
                                       " higher-order tetrahedra read by their corners");
    }
    return std::move(m_outcome);
}

bool CGmshReader::ReadFormat() {
    double version = 0.0;
    std::int64_t fileType = 0;
    std::int64_t dataSize = 0;
    if (!m_text.Number(version) || !m_text.Integer(fileType) || !m_text.Integer(dataSize)) {
        return Fail("$MeshFormat needs a version, a file type and a data size");
    }
    // Formats 2.x share one reader. Of format 4 only 4.1 is taken, so a file that says 4 or 4.0 is
    // refused with the message "Gmsh mesh format 4.0 is not read".
    if (version >= 2.0 && version < 3.0) {
        m_format.major = 2;
    } else if (version >= 4.1 && version < 4.2) {
        m_format.major = 4;
    } else {
        return Fail("Gmsh mesh format " + std::to_string(version).substr(0, 3) +
                    " is not read (2.2 and 4.1 are)");
    }
    if (fileType != 0 && fileType != 1) {
        return Fail("the file type must be 0 (ASCII) or 1 (binary)");
    }
    // The binary readers take coordinates as 8-byte doubles and, in format 4.1, tags and counts as
    // 8-byte integers, so another size would shift every later field.
    if (dataSize != 8) {
        return Fail("only a data size of 8 bytes is read");
    }
    m_format.binary = fileType == 1;
    if (m_format.binary) {
        // The integer 1 follows the line, in the writer's byte order.
        m_text.SkipLine();
        CBinaryCursor probe(m_bytes, m_text.Position(), false);
        std::int32_t one = 0;
        // Read in one byte order, the integer is either 1 or, with its four bytes reversed,
        // 0x01000000. Any other value means the marker is not where it should be.
        if (!probe.Read(one) || (one != 1 && one != 0x01000000)) {
            return Fail("the binary header lacks the integer 1 that tells the byte order");
        }
        m_format.bigEndian = (one == 1) == (std::endian::native == std::endian::big);
        Resume(probe);
    }
    return ExpectEnd("MeshFormat");
}

bool CGmshReader::ExpectEnd(std::string_view name) {
    if (m_outcome.failed) {
        return false;
    }
    const std::string end = "$End" + std::string(name);
    if (m_text.Word() != end) {
        return Fail("expected " + end);
    }
    return true;
}

// Searches the raw bytes from the current position instead of reading words, so the content need
// not be understood and may be binary.
bool CGmshReader::SkipSection(std::string_view name) {
    const std::string end = "$End" + std::string(name);
    std::size_t at = m_text.Position();
    while (true) {
        at = m_bytes.find(end, at);
        if (at == std::string_view::npos) {
            // The names are cut for the message: 40 characters of the name, and 44 of the end mark
            // to allow for "$End".
            return Fail("section $" + std::string(name.substr(0, 40)) + " has no " +
                        end.substr(0, 44));
        }
        // Only at the start of a line (binary data may hold the same bytes).
        if (at == 0 || m_bytes[at - 1] == '\n') {
            break;
        }
        // A match inside a line is passed over and the search goes on behind it.
        at += end.size();
    }
    m_text.MoveTo(at + end.size());
    return true;
}

// The tag is filed under the index the point is about to get: the first node gets 0 whatever its
// tag. Tag and point must therefore be added together and in this order. If the budget then
// refuses the point, the tag stays without one, but the failure ends the read before any lookup.
bool CGmshReader::AddNode(std::int64_t tag, const Point3& point) {
    std::vector<Point3>& points = m_outcome.mesh.points;
    if (!m_tags.Add(tag, static_cast<std::int32_t>(points.size()))) {
        return Fail("node " + std::to_string(tag) + " is given twice");
    }
    if (!Affordable(1)) {
        return false;
    }
    points.push_back(point);
    return true;
}

// Accepts every element type, but looks at `nodeTags` only for tetrahedra, and then only at the
// first four. Other kinds are counted and reported as success, so the caller carries on.
bool CGmshReader::AddElement(std::int64_t type, const std::int64_t* nodeTags) {
    if (!IsTetrahedron(type)) {
        ++m_skippedTypes[type];
        return true;
    }
    m_higherOrder += type != 4 ? 1 : 0;
    std::array<std::int32_t, 4> corners{};
    for (int c = 0; c < 4; ++c) {
        corners[c] = m_tags.Find(nodeTags[c]);
        // A negative index means that no node has this tag. It must not reach the mesh, where
        // corners are used as indices into the points.
        if (corners[c] < 0) {
            return Fail("a tetrahedron names node " + std::to_string(nodeTags[c]) +
                        ", which the file does not give");
        }
    }
    // Checked one by one: the file's element count holds every kind.
    if (!Affordable(0, 1)) {
        return false;
    }
    m_outcome.mesh.tetrahedra.push_back(corners);
    return true;
}

bool CGmshReader::ReadNodes2() {
    std::int64_t count = 0;
    if (!m_text.Integer(count) || count < 0) {
        return Fail("$Nodes needs a node count");
    }
    if (m_format.binary) {
        m_text.SkipLine();
        CBinaryCursor in = Binary();
        // A record is a 4-byte tag and three 8-byte coordinates, 28 bytes. Checking the count
        // before reserving keeps a false count in a short file from claiming a huge amount of
        // memory.
        if (!CountFits(count, 4 + 3 * 8, in.Remaining())) {
            return Fail(CountTooLarge("nodes", count));
        }
        if (!Affordable(std::uint64_t(count))) {
            return false;
        }
        m_outcome.mesh.points.reserve(static_cast<std::size_t>(count));
        m_tags.Reserve(static_cast<std::size_t>(count));
        for (std::int64_t n = 0; n < count; ++n) {
            std::int32_t tag = 0;
            Point3 p{};
            // The results are not tested here, as the room for all records was checked before the
            // loop.
            in.Read(tag) && in.Read(p[0]) && in.Read(p[1]) && in.Read(p[2]);
            if (!AddNode(tag, p)) {
                return false;
            }
        }
        Resume(in);
        return true;
    }
    // The shortest possible node line, "1 0 0 0" and its line end, takes 8 bytes, so a count above
    // an eighth of the remaining bytes cannot be true.
    if (!CountFits(count, 8, m_text.Remaining())) {
        return Fail(CountTooLarge("nodes", count));
    }
    if (!Affordable(std::uint64_t(count))) {
        return false;
    }
    m_outcome.mesh.points.reserve(static_cast<std::size_t>(count));
    m_tags.Reserve(static_cast<std::size_t>(count));
    for (std::int64_t n = 0; n < count; ++n) {
        std::int64_t tag = 0;
        Point3 p{};
        if (!m_text.Integer(tag) || !m_text.Number(p[0]) || !m_text.Number(p[1]) ||
            !m_text.Number(p[2])) {
            return Fail("a node line needs a tag and three coordinates");
        }
        if (!AddNode(tag, p)) {
            return false;
        }
    }
    return true;
}

// The binary form groups elements of one type into blocks, while the text form gives each line its
// own type. Both pass tetrahedra to AddElement, which resolves the tags.
bool CGmshReader::ReadElements2() {
    std::int64_t count = 0;
    if (!m_text.Integer(count) || count < 0) {
        return Fail("$Elements needs an element count");
    }
    // Room for the element with the most nodes that NodesOfType knows. The binary loop writes all
    // of an element's nodes here, the text loop only four.
    std::int64_t tags[125] = {};
    if (m_format.binary) {
        m_text.SkipLine();
        CBinaryCursor in = Binary();
        // Blocks: type, number of elements, number of tags; then per element
        // its number, its tags and its nodes, all 4-byte integers.
        for (std::int64_t done = 0; done < count;) {
            std::int32_t header[3] = {};
            if (!in.Read(header[0]) || !in.Read(header[1]) || !in.Read(header[2])) {
                return Fail("the binary elements end early");
            }
            const int nodes = NodesOfType(header[0]);
            if (nodes == 0) {
                return Fail("unknown element type " + std::to_string(header[0]));
            }
            // A block of no elements is refused, because `done` would not advance and the loop
            // rests on it. The negative tag count is caught before it is cast to an unsigned size.
            // The record size follows from the header: a four-node tetrahedron with 2 tags takes 4
            // * (1 + 2 + 4) = 28 bytes.
            if (header[1] <= 0 || header[1] > count - done || header[2] < 0 ||
                !CountFits(header[1], 4 * (1 + std::size_t(header[2]) + nodes), in.Remaining())) {
                return Fail("a block of binary elements does not fit the file");
            }
            for (std::int32_t e = 0; e < header[1]; ++e) {
                // Steps over the element's number and its tags, which leaves the cursor at the
                // first node.
                in.Skip(4 * (1 + std::size_t(header[2])));
                // All nodes are read, even those of kinds that are left out, so that the cursor
                // ends at the next element.
                for (int c = 0; c < nodes; ++c) {
                    std::int32_t tag = 0;
                    in.Read(tag);
                    tags[c] = tag;
                }
                if (!AddElement(header[0], tags)) {
                    return false;
                }
            }
            done += header[1];
        }
        Resume(in);
        return true;
    }
    if (!CountFits(count, 8, m_text.Remaining())) {
        return Fail(CountTooLarge("elements", count));
    }
    for (std::int64_t e = 0; e < count; ++e) {
        std::int64_t number = 0;
        std::int64_t type = 0;
        std::int64_t tagCount = 0;
        // The limit on the tag count bounds the loop below, whatever number the line holds.
        if (!m_text.Integer(number) || !m_text.Integer(type) || !m_text.Integer(tagCount) ||
            tagCount < 0 || tagCount > 1000) {
            return Fail("an element line needs a number, a type and a tag count");
        }
        for (std::int64_t t = 0; t < tagCount; ++t) {
            std::int64_t ignored = 0;
            if (!m_text.Integer(ignored)) {
                return Fail("an element's tags are not whole numbers");
            }
        }
        // Counted here instead of in AddElement, as its nodes are not parsed. In text the line end
        // marks the end of the element, so even a type unknown to NodesOfType can be skipped.
        if (!IsTetrahedron(type)) {
            ++m_skippedTypes[type];
            m_text.SkipLine();
            continue;
        }
        for (int c = 0; c < 4; ++c) {
            if (!m_text.Integer(tags[c])) {
                return Fail("a tetrahedron needs four node tags");
            }
        }
        if (!AddElement(type, tags)) {
            return false;
        }
        m_text.SkipLine(); // higher-order nodes
    }
    return true;
}

// Nodes come in blocks, one per geometric entity, with all tags of a block before all its
// coordinates. Both forms must therefore pair the n-th tag with the n-th point.
bool CGmshReader::ReadNodes4() {
    std::int64_t blocks = 0;
    std::int64_t count = 0;
    std::int64_t minTag = 0;
    std::int64_t maxTag = 0;
    if (m_format.binary) {
        m_text.SkipLine();
        CBinaryCursor in = Binary();
        // Block count, node count, smallest and largest tag, as in the text form. The tag range is
        // read to get past it and not used.
        std::uint64_t header[4] = {};
        for (std::uint64_t& h : header) {
            if (!in.Read(h)) {
                return Fail("the binary nodes end early");
            }
        }
        // The limits come first, so that the casts to signed numbers below cannot turn negative. A
        // node takes at least 8 bytes for its tag and 24 for its coordinates.
        if (header[0] > std::uint64_t(kMaxRecords) || header[1] > std::uint64_t(kMaxRecords) ||
            !CountFits(std::int64_t(header[1]), 8 + 24, in.Remaining())) {
            // The mask clears the top bit, so the message does not show a negative count.
            return Fail(CountTooLarge("nodes", std::int64_t(header[1] & 0x7FFFFFFFFFFFFFFF)));
        }
        count = std::int64_t(header[1]);
        if (!Affordable(std::uint64_t(count))) {
            return false;
        }
        m_outcome.mesh.points.reserve(std::size_t(count));
        m_tags.Reserve(std::size_t(count));
        std::int64_t done = 0;
        for (std::uint64_t b = 0; b < header[0]; ++b) {
            std::int32_t dim = 0;
            std::int32_t entity = 0;
            std::int32_t parametric = 0;
            std::uint64_t inBlock = 0;
            if (!in.Read(dim) || !in.Read(entity) || !in.Read(parametric) || !in.Read(inBlock)) {
                return Fail("the binary nodes end early");
            }
            // Parametric nodes carry one more coordinate per dimension of their entity. On a
            // surface (dimension 2) that makes 8 + 8 * (3 + 2) = 48 bytes per node.
            const std::size_t extra = parametric != 0 && dim > 0 && dim <= 3 ? std::size_t(dim) : 0;
            // `done` never exceeds `count`, so the difference cannot wrap around when it is made
            // unsigned.
            if (inBlock > std::uint64_t(count - done) ||
                !CountFits(std::int64_t(inBlock), 8 + 8 * (3 + extra), in.Remaining())) {
                return Fail("a block of binary nodes does not fit the file");
            }
            // Two cursors walk the block side by side: `in` over the tags, `coordinates` over the
            // points behind them. With 3 nodes the coordinates begin 24 bytes further on. After
            // the block `in` takes over the position of `coordinates`, which is the start of the
            // next block.
            CBinaryCursor coordinates = in;
            coordinates.Skip(8 * inBlock);
            for (std::uint64_t n = 0; n < inBlock; ++n) {
                std::uint64_t tag = 0;
                Point3 p{};
                in.Read(tag);
                coordinates.Read(p[0]) && coordinates.Read(p[1]) && coordinates.Read(p[2]) &&
                    coordinates.Skip(8 * extra);
                if (!AddNode(std::int64_t(tag), p)) {
                    return false;
                }
            }
            in = coordinates;
            done += std::int64_t(inBlock);
        }
        Resume(in);
        return true;
    }
    if (!m_text.Integer(blocks) || !m_text.Integer(count) || !m_text.Integer(minTag) ||
        !m_text.Integer(maxTag) || blocks < 0 || count < 0) {
        return Fail("$Nodes needs its block count, node count and tag range");
    }
    // The smallest node, a tag line "1" and a line "0 0 0", takes 8 bytes with its line ends, and
    // so does the smallest block header, "0 1 0 0".
    if (!CountFits(count, 8, m_text.Remaining()) || !CountFits(blocks, 8, m_text.Remaining())) {
        return Fail(CountTooLarge("nodes", count));
    }
    if (!Affordable(std::uint64_t(count))) {
        return false;
    }
    m_outcome.mesh.points.reserve(std::size_t(count));
    m_tags.Reserve(std::size_t(count));
    // Holds a block's tags until their coordinates are reached. It is cleared, not remade, for
    // each block, so its memory is reused.
    std::vector<std::int64_t> blockTags;
    std::int64_t done = 0;
    for (std::int64_t b = 0; b < blocks; ++b) {
        std::int64_t dim = 0;
        std::int64_t entity = 0;
        std::int64_t parametric = 0;
        std::int64_t inBlock = 0;
        // Limiting the block to the nodes still due also limits how far blockTags can grow.
        if (!m_text.Integer(dim) || !m_text.Integer(entity) || !m_text.Integer(parametric) ||
            !m_text.Integer(inBlock) || inBlock < 0 || inBlock > count - done) {
            return Fail("a node block needs its dimension, entity, parametric flag and size");
        }
        const int extra = parametric != 0 && dim > 0 && dim <= 3 ? int(dim) : 0;
        blockTags.clear();
        for (std::int64_t n = 0; n < inBlock; ++n) {
            std::int64_t tag = 0;
            if (!m_text.Integer(tag)) {
                return Fail("a node block's tags are not whole numbers");
            }
            blockTags.push_back(tag);
        }
        for (const std::int64_t tag : blockTags) {
            Point3 p{};
            if (!m_text.Number(p[0]) || !m_text.Number(p[1]) || !m_text.Number(p[2])) {
                return Fail("a node needs three coordinates");
            }
            // Parametric coordinates are read and dropped, or they would be taken for the next
            // node's position.
            for (int i = 0; i < extra; ++i) {
                double ignored = 0.0;
                if (!m_text.Number(ignored)) {
                    return Fail("a node lacks its parametric coordinates");
                }
            }
            if (!AddNode(tag, p)) {
                return false;
            }
        }
        done += inBlock;
    }
    return true;
}

// The type stands in the block header and holds for the whole block. Elements have a tag of their
// own but, unlike in format 2, no list of further tags.
bool CGmshReader::ReadElements4() {
    std::int64_t tags[125] = {};
    if (m_format.binary) {
        m_text.SkipLine();
        CBinaryCursor in = Binary();
        std::uint64_t header[4] = {};
        for (std::uint64_t& h : header) {
            if (!in.Read(h)) {
                return Fail("the binary elements end early");
            }
        }
        // Only the record limit can be checked here, as an element's size depends on the type each
        // block names. The room in the file is checked block by block.
        if (header[0] > std::uint64_t(kMaxRecords) || header[1] > std::uint64_t(kMaxRecords)) {
            return Fail(CountTooLarge("elements", std::int64_t(header[1] & 0x7FFFFFFFFFFFFFFF)));
        }
        std::uint64_t done = 0;
        for (std::uint64_t b = 0; b < header[0]; ++b) {
            std::int32_t dim = 0;
            std::int32_t entity = 0;
            std::int32_t type = 0;
            std::uint64_t inBlock = 0;
            if (!in.Read(dim) || !in.Read(entity) || !in.Read(type) || !in.Read(inBlock)) {
                return Fail("the binary elements end early");
            }
            const int nodes = NodesOfType(type);
            if (nodes == 0) {
                return Fail("unknown element type " + std::to_string(type));
            }
            // An element is its 8-byte tag and 8 bytes per node, so 8 * (1 + 4) = 40 bytes for a
            // four-node tetrahedron. An empty block is fine here, because the loop counts blocks,
            // not elements.
            if (inBlock > header[1] - done ||
                !CountFits(std::int64_t(inBlock), 8 * (1 + std::size_t(nodes)), in.Remaining())) {
                return Fail("a block of binary elements does not fit the file");
            }
            for (std::uint64_t e = 0; e < inBlock; ++e) {
                // The element's own tag is not needed.
                in.Skip(8);
                for (int c = 0; c < nodes; ++c) {
                    std::uint64_t tag = 0;
                    in.Read(tag);
                    tags[c] = std::int64_t(tag);
                }
                if (!AddElement(type, tags)) {
                    return false;
                }
            }
            done += inBlock;
        }
        Resume(in);
        return true;
    }
    std::int64_t blocks = 0;
    std::int64_t count = 0;
    std::int64_t minTag = 0;
    std::int64_t maxTag = 0;
    if (!m_text.Integer(blocks) || !m_text.Integer(count) || !m_text.Integer(minTag) ||
        !m_text.Integer(maxTag) || blocks < 0 || count < 0) {
        return Fail("$Elements needs its block count, element count and tag range");
    }
    // The shortest element line, such as "1 1" for a single-node element, takes 4 bytes with its
    // line end.
    if (!CountFits(count, 4, m_text.Remaining()) || !CountFits(blocks, 8, m_text.Remaining())) {
        return Fail(CountTooLarge("elements", count));
    }
    std::int64_t done = 0;
    for (std::int64_t b = 0; b < blocks; ++b) {
        std::int64_t dim = 0;
        std::int64_t entity = 0;
        std::int64_t type = 0;
        std::int64_t inBlock = 0;
        if (!m_text.Integer(dim) || !m_text.Integer(entity) || !m_text.Integer(type) ||
            !m_text.Integer(inBlock) || inBlock < 0 || inBlock > count - done) {
            return Fail("an element block needs its dimension, entity, type and size");
        }
        for (std::int64_t e = 0; e < inBlock; ++e) {
            std::int64_t number = 0;
            if (!m_text.Integer(number)) {
                return Fail("an element line needs its tag");
            }
            // The whole block has this type, but the elements are still passed line by line to
            // reach the next block header.
            if (!IsTetrahedron(type)) {
                ++m_skippedTypes[type];
                m_text.SkipLine();
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                if (!m_text.Integer(tags[c])) {
                    return Fail("a tetrahedron needs four node tags");
                }
            }
            if (!AddElement(type, tags)) {
                return false;
            }
            // Drops the further nodes of a higher-order tetrahedron, so the next element starts on
            // its own line.
            m_text.SkipLine();
        }
        done += inBlock;
    }
    return true;
}

} // namespace

// The reader lives only for this call, so `bytes` need not outlast it. ImportBudget turns the
// caller's limit into the budget that Affordable compares with.
ReadOutcome<VolumeMesh> ReadGmshMesh(std::string_view bytes, std::uint64_t memoryLimit) {
    return CGmshReader(bytes, ImportBudget(memoryLimit)).Read();
}
