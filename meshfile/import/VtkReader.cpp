/*
 * Turns the bytes of a legacy VTK file into a tetrahedral mesh in one pass, steered by keywords.
 * Read checks the header lines, then hands each section to a method that leaves the text cursor
 * just past it, so that the next word is again a keyword. Both layouts of the cell section end as
 * the same offsets and connectivity, and only after the loop are points, cells and types joined
 * into tetrahedra. Counts from the file are checked against the bytes left before vectors are
 * sized by them. The first failure stays in the shared outcome and ends the loop.
 */
#include "VtkReader.h"

#include "BinaryCursor.h"
#include "ReaderLimits.h"
#include "TextCursor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr std::int64_t kTetra = 10;
constexpr std::int64_t kQuadraticTetra = 24;

std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& c : upper) {
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // detour through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// Bytes of one value of a VTK data type; 0 for a type not known here.
std::size_t TypeSize(const std::string& type) {
    // BIT is listed with size 0, so it is refused just like a name that is not in the table.
    static const std::map<std::string, std::size_t> kSizes = {
        {"BIT", 0},          {"CHAR", 1},           {"UNSIGNED_CHAR", 1},
        {"SHORT", 2},        {"UNSIGNED_SHORT", 2}, {"INT", 4},
        {"UNSIGNED_INT", 4}, {"LONG", 8},           {"UNSIGNED_LONG", 8},
        {"FLOAT", 4},        {"DOUBLE", 8},         {"VTKTYPEINT32", 4},
        {"VTKTYPEINT64", 8}, {"VTKTYPEUINT32", 4},  {"VTKTYPEUINT64", 8},
        {"VTKIDTYPE", 8}};
    const auto found = kSizes.find(type);
    return found == kSizes.end() ? 0 : found->second;
}

// Separates the types ReadNumbers decodes itself from those it passes on to ReadIntegers, which in
// turn refuses these two.
bool IsFloatType(const std::string& type) {
    return type == "FLOAT" || type == "DOUBLE";
}

class CVtkReader {
public:
    CVtkReader(std::string_view bytes, std::uint64_t budget)
        : m_bytes(bytes), m_text(bytes), m_budget(budget) {}
    ReadOutcome<VolumeMesh> Read();

private:
    // False, failing, when `points` points, `tetrahedra` tetrahedra and
    // `lists` bytes of cell lists would make an import larger than the budget.
    bool Affordable(std::uint64_t points, std::uint64_t tetrahedra, std::uint64_t lists = 0) {
        // The lists are the reader's own working memory, needed on top of what the finished mesh
        // takes.
        const std::uint64_t needed = ImportBytes(points, tetrahedra) + lists;
        return needed <= m_budget || Fail(ImportTooLarge(points, tetrahedra, needed, m_budget));
    }
    // Keeps only the first failure, so a caller may call it again after a failed helper without
    // hiding the real cause. It returns false to let callers write `return Fail(...)`. The mesh
    // read so far is not cleared: look at `failed` before using it. Binary data has no meaningful
    // line, so the line is 0 there.
    bool Fail(std::string message) {
        if (!m_outcome.failed) {
            m_outcome.failed = true;
            m_outcome.failure = {std::move(message), m_binary ? 0 : m_text.Line()};
        }
        return false;
    }
    // `count` values of `type` as integers or as numbers.
    bool ReadIntegers(std::int64_t count, const std::string& type, std::vector<std::int64_t>& out);
    bool ReadNumbers(std::int64_t count, const std::string& type, std::vector<double>& out);
    bool ReadPoints();
    bool ReadCells();
    bool ReadCellTypes();
    bool SkipField();
    // Starts binary data on the line after the keyword line.
    CBinaryCursor BinaryAfterLine() {
        // The values start right after the line end that follows the type word. Exactly one line
        // is skipped and no further blanks, because the first bytes of a value may themselves look
        // like blanks or line ends.
        m_text.SkipLine();
        return CBinaryCursor(m_bytes, m_text.Position(), true);
    }

    std::string_view m_bytes;
    CTextCursor m_text;
    // Set once from the third line of the file, before any section is read; it decides how the
    // values of each section are decoded.
    bool m_binary = false;
    // Holds one entry more than there are cells, starting with 0, in both file layouts; Read
    // relies on this to find the end of the last cell.
    std::vector<std::int64_t> m_offsets;      // cell i: connectivity [offsets[i], offsets[i+1])
    std::vector<std::int64_t> m_connectivity; // point indices of all cells
    std::vector<std::int64_t> m_types;
    std::uint64_t m_budget;
    // Filled while reading and moved out by Read, so a reader serves for one call.
    ReadOutcome<VolumeMesh> m_outcome;
};

bool CVtkReader::ReadIntegers(std::int64_t count, const std::string& type,
                              std::vector<std::int64_t>& out) {
    const std::size_t size = TypeSize(type);
    if (size == 0 || IsFloatType(type)) {
        return Fail("integers of type '" + type.substr(0, 20) + "' are not read");
    }
    // In text a number takes at least one digit and one separator, except that the last needs no
    // separator. Three numbers fit into the 5 bytes of "1 2 3": 3 * 2 = 6 = 5 + 1.
    if (!CountFits(count, m_binary ? size : 2,
                   m_binary ? m_text.Remaining() : m_text.Remaining() + 1)) {
        return Fail(CountTooLarge("values", count));
    }
    out.resize(std::size_t(count));
    if (!m_binary) {
        for (std::int64_t& value : out) {
            if (!m_text.Integer(value)) {
                return Fail("expected " + std::to_string(count) + " whole numbers");
            }
        }
        return true;
    }
    // The binary cursor works on the same bytes from its own position; the text cursor has to be
    // moved behind the values afterwards, or the next keyword would be looked for inside them.
    CBinaryCursor in = BinaryAfterLine();
    for (std::int64_t& value : out) {
        bool read = false;
        if (size == 1) {
            std::int8_t v = 0;
            read = in.Read(v);
            // The same byte means different values by type: 0xFF is 255 as UNSIGNED_CHAR and -1 as
            // CHAR.
            value = type == "UNSIGNED_CHAR" ? std::uint8_t(v) : v;
        } else if (size == 2) {
            std::int16_t v = 0;
            read = in.Read(v);
            value = type == "UNSIGNED_SHORT" ? std::uint16_t(v) : v;
        } else if (size == 4) {
            std::int32_t v = 0;
            read = in.Read(v);
            value = type.find("UNSIGNED") == 0 || type == "VTKTYPEUINT32" ? std::uint32_t(v) : v;
        } else {
            std::int64_t v = 0;
            read = in.Read(v);
            value = v;
        }
        if (!read) {
            return Fail("the binary data ends early");
        }
    }
    m_text.MoveTo(in.Position());
    return true;
}

bool CVtkReader::ReadNumbers(std::int64_t count, const std::string& type,
                             std::vector<double>& out) {
    if (!IsFloatType(type) && (TypeSize(type) == 0)) {
        return Fail("numbers of type '" + type.substr(0, 20) + "' are not read");
    }
    // Integer arrays are decoded by ReadIntegers and then converted. This needs no test for finite
    // values, but integers beyond 2^53 may be rounded.
    if (!IsFloatType(type)) {
        std::vector<std::int64_t> integers;
        if (!ReadIntegers(count, type, integers)) {
            return false;
        }
        out.assign(integers.begin(), integers.end());
        return true;
    }
    const std::size_t size = TypeSize(type);
    if (!CountFits(count, m_binary ? size : 2, m_text.Remaining() + 1)) {
        return Fail(CountTooLarge("values", count));
    }
    out.resize(std::size_t(count));
    if (!m_binary) {
        for (double& value : out) {
            if (!m_text.Number(value)) {
                return Fail("expected " + std::to_string(count) + " finite numbers");
            }
        }
        return true;
    }
    CBinaryCursor in = BinaryAfterLine();
    for (double& value : out) {
        bool read = false;
        if (size == 4) {
            float v = 0.0f;
            read = in.Read(v);
            value = v;
        } else {
            read = in.Read(value);
        }
        if (!read) {
            return Fail("the binary data ends early");
        }
        // Any bit pattern can stand in binary data, including NaN and infinity, so the values are
        // tested after decoding.
        if (!std::isfinite(value)) {
            return Fail("a coordinate is not a finite number");
        }
    }
    m_text.MoveTo(in.Position());
    return true;
}

bool CVtkReader::ReadPoints() {
    std::int64_t count = 0;
    if (!m_text.Integer(count) || count < 0) {
        return Fail("POINTS needs a point count");
    }
    const std::string type = Upper(m_text.Word());
    // The estimate counts 24 bytes per point for the values as read, besides the points
    // themselves: 1000 points add 24000 bytes. It is made only for counts whose triple stays
    // within kMaxRecords; larger ones are refused below.
    std::vector<double> values;
    // The values as read, then as points.
    if (count <= kMaxRecords / 3 &&
        !Affordable(std::uint64_t(count), 0, 3 * sizeof(double) * std::uint64_t(count))) {
        return false;
    }
    // The size test comes first so that 3 * count is never formed from a huge count. When
    // ReadNumbers fails it has already recorded its own reason, and Fail keeps that one instead of
    // this message.
    if (count > kMaxRecords / 3 || !ReadNumbers(3 * count, type, values)) {
        return Fail(CountTooLarge("points", count));
    }
    m_outcome.mesh.points.resize(std::size_t(count));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        m_outcome.mesh.points[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
    }
    return true;
}

// The two counts mean different things by layout. For 10 tetrahedra the older one gives 10 cells
// and 50 list entries, the newer one 11 offsets and 40 point indices. The smaller of `first` and
// `second / 4` bounds the tetrahedra in both: min(10, 12) = 10 and min(11, 10) = 10.
bool CVtkReader::ReadCells() {
    std::int64_t first = 0;
    std::int64_t second = 0;
    if (!m_text.Integer(first) || !m_text.Integer(second) || first < 0 || second < 0) {
        return Fail("CELLS needs two counts");
    }
    // The lists as read, and the cells' types and offsets; any cell of four
    // points or more may be a tetrahedron.
    if (first <= kMaxRecords && second <= kMaxRecords &&
        !Affordable(m_outcome.mesh.points.size(), std::uint64_t(std::min(first, second / 4)),
                    2 * sizeof(std::int64_t) * std::uint64_t(first + second))) {
        return false;
    }
    // 5.x: the counts of offsets and connectivity, then the two arrays.
    const CTextCursor mark = m_text;
    // Looking for this word moves the cursor, and in the older layout what it reads is already
    // cell data. The copy taken before allows going back to the end of the two counts.
    if (Upper(m_text.Word()) == "OFFSETS") {
        const std::string offsetType = Upper(m_text.Word());
        if (!ReadIntegers(first, offsetType, m_offsets)) {
            return false;
        }
        if (Upper(m_text.Word()) != "CONNECTIVITY") {
            return Fail("CONNECTIVITY expected after the offsets");
        }
        const std::string connectivityType = Upper(m_text.Word());
        if (!ReadIntegers(second, connectivityType, m_connectivity)) {
            return false;
        }
        // Together these tests put each cell's range inside the connectivity, so Read can index it
        // without further bounds checks. Equal neighbouring offsets pass: they are a cell without
        // points.
        if (m_offsets.empty() || m_offsets.front() != 0 ||
            m_offsets.back() != std::int64_t(m_connectivity.size()) ||
            !std::is_sorted(m_offsets.begin(), m_offsets.end())) {
            return Fail("the cell offsets do not fit the connectivity");
        }
        return true;
    }
    // Up to 4.2: per cell its point count, then its points.
    m_text = mark;
    std::vector<std::int64_t> list;
    if (!ReadIntegers(second, "INT", list)) {
        return false;
    }
    // Each cell uses at least its count entry, so there cannot be more cells than list entries;
    // the smaller number keeps a false cell count from reserving too much. The list 4 0 1 2 3 3 1
    // 2 4 becomes offsets 0, 4, 7 and connectivity 0 1 2 3 1 2 4.
    m_offsets.assign(1, 0);
    m_offsets.reserve(std::size_t(std::min(first, second)) + 1);
    std::size_t at = 0;
    for (std::int64_t cell = 0; cell < first; ++cell) {
        // The order matters: `at` must be inside the list before the subtraction, which would
        // otherwise wrap around, and a negative size must be caught before the unsigned cast makes
        // it huge.
        if (at >= list.size() || list[at] < 0 || std::uint64_t(list[at]) > list.size() - at - 1) {
            return Fail("the cell list is shorter than its cells");
        }
        const auto size = std::size_t(list[at]);
        m_connectivity.insert(m_connectivity.end(), list.begin() + std::ptrdiff_t(at + 1),
                              list.begin() + std::ptrdiff_t(at + 1 + size));
        at += 1 + size;
        m_offsets.push_back(std::int64_t(m_connectivity.size()));
    }
    return true;
}

bool CVtkReader::ReadCellTypes() {
    std::int64_t count = 0;
    if (!m_text.Integer(count) || count < 0) {
        return Fail("CELL_TYPES needs a cell count");
    }
    // The section names no value type; in binary its entries are taken as 4-byte integers.
    return ReadIntegers(count, "INT", m_types);
}

// Has to decode each array to get past it, since the next array or keyword begins only where the
// values end. The values are thrown away.
bool CVtkReader::SkipField() {
    std::int64_t arrays = 0;
    m_text.Word(); // the field's name
    if (!m_text.Integer(arrays) || arrays < 0 || arrays > 100000) {
        return Fail("FIELD needs an array count");
    }
    for (std::int64_t a = 0; a < arrays; ++a) {
        std::int64_t components = 0;
        std::int64_t tuples = 0;
        m_text.Word();
        // Testing components > 0 first avoids a division by zero, and the quotient keeps
        // components * tuples within kMaxRecords, so the product below cannot overflow.
        if (!m_text.Integer(components) || !m_text.Integer(tuples) || components < 0 ||
            tuples < 0 || (components > 0 && tuples > kMaxRecords / components)) {
            return Fail("a FIELD array needs its sizes");
        }
        const std::string type = Upper(m_text.Word());
        std::vector<double> ignored;
        if (!ReadNumbers(components * tuples, type, ignored)) {
            return false;
        }
    }
    return true;
}

ReadOutcome<VolumeMesh> CVtkReader::Read() {
    const std::string_view header = m_text.RestOfLine();
    // Only the start of the line is compared, so the version plays no part; ReadCells tells the
    // layouts apart by the OFFSETS keyword.
    if (header.rfind("# vtk DataFile Version", 0) != 0) {
        Fail("not a legacy VTK file: the first line is not '# vtk DataFile Version ...'");
        return std::move(m_outcome);
    }
    m_text.SkipLine();
    m_text.SkipLine(); // title
    const std::string encoding = Upper(m_text.Word());
    if (encoding != "ASCII" && encoding != "BINARY") {
        Fail("the third line must say ASCII or BINARY");
        return std::move(m_outcome);
    }
    m_binary = encoding == "BINARY";
    // The || runs left to right, so the second call reads the word after DATASET.
    if (Upper(m_text.Word()) != "DATASET" || Upper(m_text.Word()) != "UNSTRUCTURED_GRID") {
        Fail("only DATASET UNSTRUCTURED_GRID holds tetrahedra");
        return std::move(m_outcome);
    }
    bool points = false;
    bool cells = false;
    bool types = false;
    // Sections may come in any order. POINTS, CELLS and CELL_TYPES are each accepted once; a
    // repeated one falls through to the unexpected-word failure.
    while (!m_outcome.failed) {
        const std::string word = Upper(m_text.Word());
        if (word.empty() || word == "POINT_DATA" || word == "CELL_DATA") {
            break;
        }
        if (word == "POINTS" && !points) {
            points = ReadPoints();
        } else if (word == "CELLS" && !cells) {
            cells = ReadCells();
        } else if (word == "CELL_TYPES" && !types) {
            types = ReadCellTypes();
        } else if (word == "FIELD") {
            // The result can be ignored because a failure is recorded in the outcome, which the
            // loop condition tests.
            SkipField();
        } else if (word == "METADATA") {
            // Ends at a blank line.
            while (!m_text.AtEnd() && !m_text.RestOfLine().empty()) {
                m_text.SkipLine();
            }
        } else if (!m_binary || m_outcome.failed) {
            Fail("unexpected '" + word.substr(0, 40) + "'");
        } else {
            Fail("unexpected '" + word.substr(0, 40) + "' in binary data");
        }
    }
    if (m_outcome.failed) {
        return std::move(m_outcome);
    }
    if (!points || !cells || !types) {
        Fail(!points  ? "the grid has no POINTS"
             : !cells ? "the grid has no CELLS"
                      : "the grid has no CELL_TYPES");
        return std::move(m_outcome);
    }
    if (std::int64_t(m_types.size()) + 1 != std::int64_t(m_offsets.size())) {
        Fail("CELLS and CELL_TYPES count different cells");
        return std::move(m_outcome);
    }
    // Counts left-out cells by type; the map's order makes the notes come in ascending type
    // number.
    std::map<std::int64_t, std::int64_t> skipped;
    std::int64_t quadratic = 0;
    const auto pointCount = std::int64_t(m_outcome.mesh.points.size());
    for (std::size_t cell = 0; cell < m_types.size(); ++cell) {
        const std::int64_t begin = m_offsets[cell];
        const std::int64_t size = m_offsets[cell + 1] - begin;
        const std::int64_t type = m_types[cell];
        // The size is tested with the type, so a cell of type 10 with other than 4 points is left
        // out too. This guarantees four connectivity entries for the loop below. VTK lists the
        // corners of a quadratic tetrahedron before its mid-edge points, so the first four are
        // enough.
        const bool tetra = (type == kTetra && size == 4) || (type == kQuadraticTetra && size == 10);
        if (!tetra) {
            ++skipped[type];
            continue;
        }
        quadratic += type == kQuadraticTetra ? 1 : 0;
        std::array<std::int32_t, 4> corners{};
        for (int c = 0; c < 4; ++c) {
            const std::int64_t point = m_connectivity[std::size_t(begin + c)];
            // Point indices come straight from the file and are checked only here, and only for
            // cells that are kept.
            if (point < 0 || point >= pointCount) {
                Fail("cell " + std::to_string(cell) + " names point " + std::to_string(point) +
                     ", but the grid has " + std::to_string(pointCount) + " points");
                return std::move(m_outcome);
            }
            corners[c] = std::int32_t(point);
        }
        m_outcome.mesh.tetrahedra.push_back(corners);
    }
    for (const auto& [type, count] : skipped) {
        m_outcome.mesh.notes.push_back(std::to_string(count) + " cells of type " +
                                       std::to_string(type) + " left out (not tetrahedra)");
    }
    if (quadratic > 0) {
        m_outcome.mesh.notes.push_back(std::to_string(quadratic) +
                                       " quadratic tetrahedra read by their corners");
    }
    // Points that no kept cell uses stay in the mesh, so the file's point indices remain valid. A
    // grid without a single tetrahedron is not a failure here: it returns its points and the
    // notes.
    return std::move(m_outcome);
}

} // namespace

ReadOutcome<VolumeMesh> ReadVtkMesh(std::string_view bytes, std::uint64_t memoryLimit) {
    return CVtkReader(bytes, ImportBudget(memoryLimit)).Read();
}
