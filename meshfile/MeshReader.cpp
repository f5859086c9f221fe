#include "MeshReader.h"

#include "LineScanner.h"
#include "PrintableText.h"
#include "RegularFile.h"
#include "Texture.h"
#include "TexturePath.h"
#include "budget/MemoryBudget.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"
#include "numerics/Matrix.h"
#include "numerics/Vector.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

static_assert(Ok == CMesh::kReadOk, "a mesh not read from a file reads as read well");

namespace {

// A full turn to ten digits, kept as it is rather than a more precise 2 pi:
// the segment angle is exactly 6.283185308 / k, evaluated in double.
constexpr double kFullTurn = 6.283185308;

// The format's blanks: space, tab, carriage return, line feed.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when the text's first word (up to white space or the end) is `keyword`.
bool FirstWordIs(const char* text, const char* keyword) {
    const std::size_t length = std::strlen(keyword);
    return std::strncmp(text, keyword, length) == 0 &&
           (text[length] == '\0' || IsScanSpace(text[length]));
}

// The first word of the text after any white space; empty when there is none.
std::string FirstWordAfterSpaces(const char* text) {
    CLineScanner scan(text);
    scan.Spaces();
    const char* begin = scan.Position();
    if (!scan.Word()) {
        return {};
    }
    return std::string(begin, scan.Position());
}

// The word at `text` after white space, up to a blank or one of `terminators`.
std::string ValueWord(const char* text, const char* terminators) {
    while (IsScanSpace(*text)) {
        ++text;
    }
    const char* end = text;
    while (*end != '\0' && !IsScanSpace(*end) && std::strchr(terminators, *end) == nullptr) {
        ++end;
    }
    return std::string(text, end);
}

// The word as a message shows it: escaped, and in part when it is long.
std::string Shown(const std::string& word) {
    constexpr std::size_t kShown = 40;
    return EscapeControlCharacters(word.substr(0, kShown)) + (word.size() > kShown ? "..." : "");
}

// What is wrong with a word that should be a decimal number of float range.
const char* NumberFault(const std::string& word) {
    const char* digits = word.c_str() + (word[0] == '+' || word[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        return "is not a decimal number";
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || word.empty()) {
        return "is not a decimal number";
    }
    if (std::isnan(value) || (std::isinf(value) && errno != ERANGE)) {
        return "is not a finite number";
    }
    if ((errno == ERANGE && std::fabs(value) > 1.0) || std::fabs(value) > FLT_MAX) {
        return "is beyond the range of a float";
    }
    return nullptr; // a number: what follows it is wrong
}

constexpr const char* kOutOfMemory = "out of memory";

} // namespace

std::unique_ptr<CMesh> ReadMeshFile(const std::string& fileName, float springConstant,
                                    float damping, float preTension) {
    auto mesh = std::make_unique<CMesh>();
    try {
        CMeshReader reader(*mesh, {springConstant, damping, preTension},
                           CMeshReader::TextureBesideMesh(fileName));
        reader.ReadFile(fileName);
    } catch (const std::bad_alloc&) {
        // Memory ran out before the reader could start: nothing was read.
        mesh->m_error = IllegalFilename;
        mesh->m_errorLine = 0;
        mesh->m_errorReason = kOutOfMemory;
    }
    return mesh;
}

CMeshReader::CMeshReader(CMesh& mesh, const SpringConstants& constants, TextureLoader loadTexture)
    : m_mesh(mesh), m_constants(constants), m_loadTexture(std::move(loadTexture)),
      m_memoryLimit(MemoryBudgetBytes()) {}

bool CMeshReader::Fits(std::uint64_t nodes, std::uint64_t springs, std::uint64_t quads,
                       const char* what) {
    std::uint64_t needed = EstimateMeshBytes(nodes, springs);
    // Four corners of 32 bits per quad; the image was loaded with the TEXTURE line.
    needed += quads * 16;
    if (const RgbImage* image = m_mesh.m_texture.get()) {
        needed += std::uint64_t(std::max(image->width, 0)) *
                  std::uint64_t(std::max(image->height, 0)) * 3;
    }
    if (needed <= m_memoryLimit) {
        return true;
    }
    m_reason = std::string(what) + " " + DescribeMemoryShortage(needed, m_memoryLimit);
    return false;
}

void CMeshReader::SetValueReason(const char* what, const char* text, const char* terminators) {
    const std::string word = ValueWord(text, terminators);
    if (word.empty()) {
        m_reason = std::string(what) + " is missing";
    } else if (const char* fault = NumberFault(word)) {
        m_reason = std::string(what) + " '" + Shown(word) + "' " + fault;
    } else {
        m_reason =
            std::string(what) + " " + Shown(word) + " must be followed directly by ',' or ')'";
    }
}

CMeshReader::TextureLoader CMeshReader::TextureBesideMesh(const std::string& meshFileName) {
    return [meshFileName](CMesh& mesh, const std::string& name) {
        LoadTexture(mesh, ResolveTextureName(name, meshFileName));
    };
}

void CMeshReader::ReadFile(const std::string& fileName) {
    // A directory, FIFO or device cannot be opened: the file could block or never end.
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        Begin();
        m_reason = WhyNotARegularFile(fileName);
        Finish(IllegalFilename);
        return;
    }
    Read(file.get());
}

void CMeshReader::Read(std::FILE* file) {
    Begin();
    m_file = file;
    int code = IllegalEndOfFile;
    try {
        code = ReadStates();
    } catch (const std::bad_alloc&) {
        code = m_lineCode;
        m_reason = kOutOfMemory;
    }
    // Text that is not text (a NUL) or goes on past the limit ends reading at
    // that line, even where the end of the file would be welcome.
    if (m_notText) {
        code = IllegalEndOfFile;
    } else if (code == IllegalEndOfFile && m_reason.empty() && m_sawLoneReturn && !m_sawLineFeed) {
        m_reason = "the lines end in CR alone; a line ends in LF or CR LF";
    }
    Finish(code);
    m_file = nullptr;
}

void CMeshReader::Begin() {
    m_mesh.m_nodes.reset();
    m_mesh.m_nodeCount = 0;
    m_mesh.m_quadCorners.reset();
    m_mesh.m_quadCount = 0;
    m_mesh.m_surfaceTriangles.clear();
    m_mesh.m_isLattice = false;
    m_mesh.m_error = Ok;
    m_mesh.m_errorLine = 0;
    m_mesh.m_errorReason.clear();
    m_atEnd = false;
    m_notText = false;
    m_sawLineFeed = false;
    m_sawLoneReturn = false;
    m_firstByte = EOF;
    m_bytesRead = 0;
    m_lineCode = IllegalEndOfFile;
    m_reason.clear();
    m_start = 0;
    m_line[0] = '\0';
}

void CMeshReader::Finish(int code) {
    m_mesh.m_error = code;
    if (code != Ok) {
        m_mesh.m_errorReason = std::move(m_reason);
        m_mesh.ReleaseNodes(); // allocates nothing: memory may have run out
        m_mesh.m_quadCorners.reset();
        m_mesh.m_quadCount = 0;
        m_mesh.m_surfaceTriangles.clear();
    }
}

int CMeshReader::ReadStates() {
    // Header: the keyword alone on its line.
    int found = ReadKeyword("MESH_DEFINITION");
    if (found < 0) {
        return IllegalEndOfFile;
    }
    if (found == 0) {
        return NoMeshDefinition;
    }
    if (!ExpectLineEnd(m_line)) {
        return EndOfLineExpected;
    }

    // Optional texture, loaded at once; then the node count.
    found = ReadKeyword("TEXTURE");
    if (found < 0) {
        return IllegalEndOfFile;
    }
    if (found == 1) {
        const std::string name = FirstWordAfterSpaces(TextFrom(8));
        if (!name.empty() && m_loadTexture) {
            m_loadTexture(m_mesh, name);
        }
        found = ReadKeyword("NODES");
    } else {
        found = MatchKeyword("NODES");
    }
    if (found < 0) {
        return IllegalEndOfFile;
    }
    if (found == 0) {
        return NoNodeDefinition;
    }
    int nodeCount = 0;
    CLineScanner countScan(TextFrom(6));
    const bool countRead = countScan.Integer(nodeCount);
    if (!countRead || nodeCount < 1 || nodeCount > kMaxNodes) {
        if (countRead) {
            m_reason = "NODES allows 1 to " + std::to_string(kMaxNodes) + " nodes";
        }
        return IllegalNodeCount;
    }
    if (!ExpectLineEnd(TextFrom(6))) {
        return EndOfLineExpected;
    }
    m_mesh.m_nodeCount = nodeCount; // the profile's count until the body is finished

    // Optional rotation: k segments about X or Y.
    int segments = 1;
    CMatrix rotation;
    rotation.SetSize(4, 4);
    m_lineCode = IllegalNodeCount; // the nodes are made with the line after NODES
    found = ReadKeyword("ROTATE");
    if (found < 0) {
        return IllegalEndOfFile;
    }
    if (found == 1) {
        m_lineCode = IllegalSegments;
        CLineScanner scan(TextFrom(7));
        if (!scan.Integer(segments) || segments < 2) {
            return IllegalSegments;
        }
        if (segments > kMaxSegments) {
            m_reason = "ROTATE allows at most " + std::to_string(kMaxSegments) + " segments";
            return IllegalSegments;
        }
        if (static_cast<long long>(segments) * nodeCount > kMaxRevolutionNodes) {
            m_reason = "a body of revolution has at most " + std::to_string(kMaxRevolutionNodes) +
                       " nodes; " + std::to_string(segments) + " segments of " +
                       std::to_string(nodeCount) + " make " +
                       std::to_string(static_cast<long long>(segments) * nodeCount);
            return IllegalSegments;
        }
        scan.Spaces();
        char axis = '\0';
        scan.Character(axis);
        const double angle = kFullTurn / segments;
        if (axis == 'X') {
            rotation.SetRotation(angle, 0.0, 0.0);
        } else if (axis == 'Y') {
            rotation.SetRotation(0.0, angle, 0.0);
        } else {
            return IllegalAxis;
        }
        // The nodes and their rings; every profile spring line adds k springs more.
        const auto bodyNodes = static_cast<std::uint64_t>(segments) * nodeCount;
        const std::uint64_t quads = m_mesh.m_texture ? bodyNodes : 0;
        if (!Fits(bodyNodes, bodyNodes, quads, "the body of revolution")) {
            return IllegalSegments;
        }
        m_mesh.CreateNodes(segments * nodeCount);
        if (ReadLine() < 0) {
            return IllegalEndOfFile;
        }
    } else {
        m_mesh.CreateNodes(nodeCount);
    }

    // Optional offset "(x,y,z)": components that cannot be read stay 0.
    float offset[3] = {0.0f, 0.0f, 0.0f};
    if (FirstWordIs(m_line + m_start, "TRANSLATE")) {
        CLineScanner scan(m_line + m_start);
        scan.Word();
        scan.Spaces();
        if (scan.Literal('(') && scan.Number(offset[0]) && scan.Literal(',') &&
            scan.Number(offset[1]) && scan.Literal(',')) {
            scan.Number(offset[2]);
        }
        if (ReadLine() < 0) {
            return IllegalEndOfFile;
        }
    }
    CVector offsetVector;
    offsetVector.SetSize(3);
    offsetVector.Set(offset[0], offset[1], offset[2]);

    // Optional factor: stays 1.0 when it cannot be read.
    float factor = 1.0f;
    if (FirstWordIs(m_line + m_start, "SCALE")) {
        CLineScanner scan(m_line + m_start);
        scan.Word();
        scan.Number(factor);
        if (ReadLine() < 0) {
            return IllegalEndOfFile;
        }
    }

    if (const int code = ReadNodeLines(nodeCount, offsetVector, factor); code != Ok) {
        return code;
    }
    if (segments > 1) {
        m_lineCode = IllegalSegments; // the body of the ROTATE line is built here
        BuildRevolution(nodeCount, segments, rotation);
    }
    if (!FirstWordIs(m_line + m_start, "SPRINGS")) {
        return NoSpringDefinition;
    }
    if (const int code = ReadSprings(nodeCount, segments); code != Ok) {
        return code;
    }
    m_mesh.m_nodeCount = segments * nodeCount;
    return Ok;
}

int CMeshReader::ReadNodeLines(int nodeCount, const CVector& offset, float factor) {
    m_lineCode = IllegalNodeNumber;
    std::vector<bool> seen(static_cast<std::size_t>(nodeCount), false);
    for (int lineIndex = 0; lineIndex < nodeCount; ++lineIndex) {
        // number:(x,y,z) mass -- every value must be there. A coordinate ends
        // at its comma or parenthesis, the mass at a blank or the line's end:
        // "0x10" or "1..2" is no number in either place.
        CLineScanner scan(m_line + m_start);
        int number = 0;
        if (!scan.Integer(number) || !scan.Literal(':') || !scan.Literal('(')) {
            m_reason = "a node line reads number:(x,y,z) mass";
            return IllegalNodeNumber;
        }
        float values[3] = {};
        for (int axis = 0; axis < 3; ++axis) {
            const char* at = scan.Position();
            const char end = axis < 2 ? ',' : ')';
            if (!scan.Number(values[axis]) || !scan.Literal(end)) {
                SetValueReason("coordinate", at, ",)");
                return IllegalNodeNumber;
            }
        }
        float mass = 0.0f;
        const char* massText = scan.Position();
        if (!scan.Number(mass) || (*scan.Position() != '\0' && !IsScanSpace(*scan.Position()))) {
            SetValueReason("mass", massText, "");
            return IllegalNodeNumber;
        }
        if (number < 1 || number > nodeCount) {
            m_reason = "node number " + std::to_string(number) + " is outside 1 to " +
                       std::to_string(nodeCount);
            return IllegalNodeNumber;
        }
        if (seen[number - 1]) {
            m_reason = "node " + std::to_string(number) + " is given twice";
            return IllegalNodeNumber;
        }
        seen[number - 1] = true;
        CNode& node = m_mesh.m_nodes[number - 1];
        node.m_position.Set(values[0], values[1], values[2]);
        node.m_position = (node.m_position + offset) * factor;
        node.m_mass = mass;
        if (ReadLine() < 0) {
            return IllegalEndOfFile;
        }
    }
    return Ok;
}

void CMeshReader::BuildRevolution(int nodeCount, int segments, const CMatrix& rotation) {
    CNode* nodes = m_mesh.m_nodes.get();
    std::int32_t* corners = nullptr;
    if (m_mesh.m_texture) {
        // Room for k * n quads; k * (n - 1) are filled.
        m_mesh.m_quadCorners =
            std::make_unique<std::int32_t[]>(std::size_t{4} * segments * nodeCount);
        corners = m_mesh.m_quadCorners.get();
    }
    m_mesh.m_quadCount = 0;
    m_mesh.m_surfaceTriangles.clear();
    const auto appendQuad = [&](int a, int b, int c, int d) {
        if (corners == nullptr) {
            // Untextured: the quad is drawn as two triangles of the lit surface.
            m_mesh.m_surfaceTriangles.insert(m_mesh.m_surfaceTriangles.end(), {a, b, c, a, c, d});
            return;
        }
        std::int32_t* quad = corners + std::size_t{4} * m_mesh.m_quadCount;
        quad[0] = a;
        quad[1] = b;
        quad[2] = c;
        quad[3] = d;
        ++m_mesh.m_quadCount;
    };
    const auto [springConstant, damping, preTension] = m_constants;

    // Each segment is the previous one turned once more; its nodes join their predecessors.
    for (int s = 1; s < segments; ++s) {
        for (int j = 0; j < nodeCount; ++j) {
            const int current = s * nodeCount + j;
            const int previous = (s - 1) * nodeCount + j;
            if (j > 0) {
                appendQuad(current, current - 1, previous - 1, previous);
            }
            nodes[current].m_position = TransformPoint(rotation, nodes[previous].m_position);
            nodes[current].m_mass = nodes[j].m_mass;
            nodes[current].ConnectTo(nodes[previous], springConstant, damping, preTension);
        }
    }
    // Close the rings between the last segment and the profile.
    for (int j = 0; j < nodeCount; ++j) {
        const int last = (segments - 1) * nodeCount + j;
        nodes[j].ConnectTo(nodes[last], springConstant, damping, preTension);
        if (j > 0) {
            appendQuad(last, last - 1, j - 1, j);
        }
    }
}

int CMeshReader::ReadSprings(int nodeCount, int segments) {
    const int total = segments * nodeCount;
    CNode* nodes = m_mesh.m_nodes.get();
    const auto [springConstant, damping, preTension] = m_constants;
    std::uint64_t springs = segments > 1 ? static_cast<std::uint64_t>(total) : 0; // the rings
    const std::uint64_t quads = segments > 1 && m_mesh.m_texture ? std::uint64_t(total) : 0;
    m_lineCode = IllegalSpring;
    while (ReadLine() >= 0) {
        const char* text = m_line + m_start;
        if (std::strncmp(text, "FIX", 3) == 0) {
            return ReadFixList(total);
        }
        // "(a,b)"; a spring needs two different ends.
        CLineScanner scan(text);
        int a = 0;
        int b = 0;
        const bool complete =
            scan.Literal('(') && scan.Integer(a) && scan.Literal(',') && scan.Integer(b);
        if (!complete || a < 1 || a > total || b < 1 || b > total || a == b) {
            return IllegalSpring;
        }
        // A spring between profile nodes repeats in every later segment.
        const bool repeats = segments > 1 && a <= nodeCount && b <= nodeCount;
        springs += repeats ? segments : 1;
        if (!Fits(static_cast<std::uint64_t>(total), springs, quads, "the mesh")) {
            return IllegalSpring;
        }
        nodes[a - 1].ConnectTo(nodes[b - 1], springConstant, damping, preTension);
        if (repeats) {
            for (int s = 1; s < segments; ++s) {
                nodes[s * nodeCount + a - 1].ConnectTo(nodes[s * nodeCount + b - 1], springConstant,
                                                       damping, preTension);
            }
        }
    }
    return Ok;
}

int CMeshReader::ReadFixList(int totalNodes) {
    while (ReadLine() >= 0) {
        // a,b,c,... -- the list ends at the first number not directly followed by a comma.
        CLineScanner scan(m_line + m_start);
        for (;;) {
            int number = 0;
            if (!scan.Integer(number)) {
                return IllegalEndOfLine;
            }
            if (number < 1 || number > totalNodes) {
                return IllegalNodeNumber;
            }
            m_mesh.m_nodes[number - 1].m_fixed = true;
            char next = '\0';
            if (!scan.Character(next) || next != ',') {
                break;
            }
        }
    }
    return Ok;
}

int CMeshReader::NextChar() {
    // The reader alone uses its stream, so the unlocked read is safe.
    const int c = getc_unlocked(m_file);
    if (c == EOF) {
        return EOF;
    }
    if (c == '\0' || ++m_bytesRead > kMaxFileBytes) {
        m_notText = true;
        if (c == '\0') {
            m_reason = "a NUL byte: the file is not text (UTF-16 text is not supported)";
        } else {
            m_reason = "the file is larger than " + DescribeBytes(kMaxFileBytes);
        }
        return EOF;
    }
    // UTF-16 begins with its byte-order mark FF FE or FE FF.
    if (m_bytesRead == 2 && (c == 0xFE || c == 0xFF) && m_firstByte == (c ^ 0x01)) {
        m_notText = true;
        m_reason = "UTF-16 text is not supported";
        return EOF;
    }
    if (m_bytesRead == 1) {
        m_firstByte = c;
    }
    if (c == '\n') {
        m_sawLineFeed = true;
    }
    return c;
}

void CMeshReader::PutBack(int c) {
    std::ungetc(c, m_file);
    --m_bytesRead;
}

bool CMeshReader::ReadPhysicalLine() {
    int length = 0;
    while (length < kLineSize - 1) {
        int c = NextChar();
        if (c == EOF) {
            m_line[length] = '\0';
            return false;
        }
        if (c == '\r') {
            // Text mode: a CR LF pair is one line break.
            const int next = NextChar();
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                m_sawLoneReturn = true;
                PutBack(next);
            }
        }
        m_line[length++] = static_cast<char>(c);
        if (c == '\n') {
            m_line[length] = '\0';
            return true;
        }
    }
    m_line[length] = '\0';
    // A full buffer counts as a line of its own, unless the file ends right
    // after it: text without a closing line break is never read.
    const int next = NextChar();
    if (next == EOF) {
        return false;
    }
    PutBack(next);
    return true;
}

int CMeshReader::ReadLine() {
    while (!m_atEnd) {
        if (m_mesh.m_errorLine < INT_MAX) {
            ++m_mesh.m_errorLine;
        }
        if (!ReadPhysicalLine()) {
            m_atEnd = true;
            break;
        }
        StripComment(m_line);
        const int start = SkipBlanks(m_line, 0);
        if (m_line[start] != '\0') {
            m_start = start;
            return start;
        }
    }
    m_line[0] = '\0';
    m_start = 0;
    return -1;
}

int CMeshReader::ReadKeyword(const char* keyword) {
    if (ReadLine() < 0) {
        return -1;
    }
    return MatchKeyword(keyword);
}

int CMeshReader::MatchKeyword(const char* keyword) {
    if (!FirstWordIs(m_line + m_start, keyword)) {
        return 0;
    }
    std::memmove(m_line, m_line + m_start, std::strlen(m_line + m_start) + 1);
    m_start = 0;
    return 1;
}

bool CMeshReader::ExpectLineEnd(const char* text) {
    const char* p = text;
    while (*p != '\0' && !IsBlank(*p)) {
        ++p;
    }
    while (IsBlank(*p)) {
        ++p;
    }
    return *p == '\0';
}

int CMeshReader::SkipBlanks(const char* text, int position) {
    while (IsBlank(text[position])) {
        ++position;
    }
    return position;
}

void CMeshReader::StripComment(char* line) {
    if (char* comment = std::strstr(line, "//")) {
        *comment = '\0';
    }
}

const char* CMeshReader::TextFrom(int position) const {
    const std::size_t length = std::strlen(m_line);
    return m_line + std::min(static_cast<std::size_t>(position), length);
}
