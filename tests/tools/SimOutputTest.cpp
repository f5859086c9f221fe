/*
 * Checks what the runner writes by reading it back. Floats must survive the trip through text bit
 * for bit, and CSV rows are compared with a mesh stepped directly through the network classes.
 * JSON goes through a small syntax checker plus counts of known fragments, and VTK through a
 * reader that collects the section sizes and the set of springs. The tests share no state; each
 * one runs its own command.
 */
#include "SimCsv.h"
#include "SimTestSupport.h"
#include "network/Mesh.h"
#include "tools/sim/writers/FloatFormat.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <utility>

namespace {

// Comparing bit patterns is stricter than ==, which treats -0.0f and 0.0f as equal.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST(SimFloatFormat, ReadsBackBitIdentical) {
    // Values where short or careless formatting loses bits: the neighbours of 1 and 0.5, the ends
    // of the normal range, and subnormals, of which 1.17549421e-38f is the largest. 16777217 is
    // 2^24 + 1, which a float cannot hold, so the literal is already 16777216.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -2.0f / 3.0f,
                            16777217.0f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            std::numeric_limits<float>::denorm_min(),
                            1.17549421e-38f,
                            -0.0f,
                            std::nextafter(1.0f, 2.0f),
                            std::nextafter(0.5f, 0.0f)};
    for (const float value : values) {
        std::string text;
        AppendFloat(text, value);
        EXPECT_EQ(Bits(std::strtof(text.c_str(), nullptr)), Bits(value)) << text;
    }
}

TEST(SimCsv, PositionsAndVelocitiesReadBackAsTheMeshHoldsThem) {
    const SimRun run = RunSim(
        {"--rotate", "30", "30", "30", "--force", "63", "0.1", "-0.2", "0.05", "--steps", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRow> rows = ParseCsv(run.out);
    ASSERT_EQ(rows.size(), 64u);

    // The command line above gives none of these constants, so they have to match the runner's
    // defaults; if a default changes, this copy must change with it or the bits differ.
    CMesh mesh(4, 4, 4, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    mesh.Rotate(30.0f, 30.0f, 30.0f);
    mesh.Nodes()[63].m_externalForce.Set(0.1f, -0.2f, 0.05f);
    for (int step = 0; step < 3; ++step) {
        mesh.Step(0.1f, 0.05f);
    }
    for (const CsvRow& row : rows) {
        // The row's own node number picks the node, so the check does not depend on the order of
        // the rows.
        const CNode& node = mesh.Nodes()[row.node];
        EXPECT_EQ(row.step, 3);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(Bits(row.values[axis]), Bits(node.m_position[axis])) << row.node;
            EXPECT_EQ(Bits(row.values[3 + axis]), Bits(node.m_velocity[axis])) << row.node;
        }
    }
}

// A small JSON syntax check: one value, nothing after it.
class JsonChecker {
public:
    explicit JsonChecker(const std::string& text) : m_text(text) {}
    // Reading starts at m_at, which is not reset, so a checker is good for one call. Anything but
    // white space after the first value leaves m_at short of the end and fails.
    bool Valid() {
        const bool ok = Value();
        Skip();
        return ok && m_at == m_text.size();
    }

private:
    void Skip() {
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at]) != nullptr) {
            ++m_at;
        }
    }
    bool Take(char c) {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // On a mismatch m_at stays put, which lets Value try the next word and finally a number at the
    // same place.
    bool Word(const char* word) {
        const std::size_t length = std::strlen(word);
        if (m_text.compare(m_at, length, word) == 0) {
            m_at += length;
            return true;
        }
        return false;
    }
    bool String() {
        if (!Take('"')) {
            return false;
        }
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            ++m_at;
        }
        return Take('"');
    }
    // strtod also reads words such as nan and inf, which JSON does not have, so a number that
    // starts with a letter is refused.
    bool Number() {
        const char* start = m_text.c_str() + m_at;
        char* end = nullptr;
        std::strtod(start, &end);
        if (end == start || std::isalpha(static_cast<unsigned char>(*start)) != 0) {
            return false;
        }
        m_at += static_cast<std::size_t>(end - start);
        return true;
    }
    // Expects the opening bracket to be taken already. An empty list ends at once; after a comma
    // another item is required, so [1,] fails.
    template <typename Item> bool Sequence(char close, Item item) {
        if (Take(close)) {
            return true;
        }
        do {
            if (!item()) {
                return false;
            }
        } while (Take(','));
        return Take(close);
    }
    bool Value() {
        Skip();
        if (Take('{')) {
            return Sequence('}', [&] { return String() && Take(':') && Value(); });
        }
        if (Take('[')) {
            return Sequence(']', [&] { return Value(); });
        }
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            return String();
        }
        return Word("true") || Word("false") || Word("null") || Number();
    }

    // A reference, not a copy: the text has to outlive the checker.
    const std::string& m_text;
    std::size_t m_at = 0;
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(SimJson, WellFormedWithOneObjectPerStateAndNode) {
    const SimRun run = RunSim({"--lattice", "3", "2", "2", "--fix", "4", "--steps", "4", "--every",
                               "2", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(JsonChecker(run.out).Valid()) << run.out.substr(0, 400);
    EXPECT_EQ(run.out.rfind("{\"states\":[", 0), 0u);
    EXPECT_EQ(Count(run.out, "\"step\":"), 3u); // steps 0, 2, 4
    EXPECT_EQ(Count(run.out, "\"node\":"), 3u * 12u);
    EXPECT_EQ(Count(run.out, "\"fixed\":true"), 3u);
    EXPECT_EQ(Count(run.out, "{\"node\":4,"), 3u);
    EXPECT_NE(run.out.find("{\"step\":4,\"time\":0.400000006,\"nodes\":["), std::string::npos);
}

// The force is a finite float and passes the option check, but 3e38 / 1e-3 is 3e41, beyond the
// largest float of about 3.4e38. JSON has no infinity or NaN, so null stands in, and the document
// must stay well formed although the run exits with 3.
TEST(SimJson, NonFiniteNumbersBecomeNull) {
    const SimRun run = RunSim({"--lattice", "1", "1", "1", "--force", "0", "3e38", "0", "0",
                               "--mass", "1e-3", "--steps", "5", "--format", "json"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(JsonChecker(run.out).Valid()) << run.out;
    EXPECT_NE(run.out.find("\"vx\":null"), std::string::npos) << run.out;
}

// A count of -1 means that the section never appeared, which differs from a section that declares
// 0 entries.
struct VtkCounts {
    std::string title;
    long points = -1;
    long lines = -1;
    long lineSize = -1;
    std::set<std::pair<long, long>> springs;
    long duplicateSprings = 0;
    long pointData = -1;
};

VtkCounts ReadVtk(const std::string& text) {
    VtkCounts counts;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (at == 1) {
            counts.title = line;
        } else if (line.rfind("POINTS ", 0) == 0) {
            counts.points = std::stol(line.substr(7));
        } else if (line.rfind("POINT_DATA ", 0) == 0) {
            counts.pointData = std::stol(line.substr(11));
        } else if (line.rfind("LINES ", 0) == 0) {
            std::sscanf(line.c_str(), "LINES %ld %ld", &counts.lines, &counts.lineSize);
            // The inner loop moves the outer index along, so cell rows are not searched for
            // headings. The bound on at stops a file that ends before its declared count.
            for (long cell = 0; cell < counts.lines && at + 1 < lines.size(); ++cell) {
                long size = 0;
                long a = 0;
                long b = 0;
                std::sscanf(lines[++at].c_str(), "%ld %ld %ld", &size, &a, &b);
                // Ordering the ends makes "5 2" and "2 5" the same pair, so the second insert
                // fails and is counted. A cell that does not have exactly two points lands in the
                // same counter.
                if (size != 2 || !counts.springs.insert({std::min(a, b), std::max(a, b)}).second) {
                    ++counts.duplicateSprings;
                }
            }
        }
    }
    return counts;
}

TEST(SimVtk, LegacyPolydataWithEachSpringOnce) {
    struct Case {
        std::vector<std::string> args;
        long points;
        long springs;
    };
    // A 4 x 4 x 4 lattice has 3 * 3 * 16 = 144 springs along the axes, and 4 diagonals in each of
    // its 27 cells add 108, making 252. For 3 x 3 x 3 it is 54 + 4 * 8 = 86.
    const Case cases[] = {
        {{}, 64, 252},
        {{"--no-diagonals"}, 64, 144},
        {{"--lattice", "3", "3", "3"}, 27, 86},
        {{"--lattice", "1", "1", "1"}, 1, -1}, // no springs: no LINES section
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "vtk"});
        const SimRun run = RunSim(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("# vtk DataFile Version 3.0\n", 0), 0u);
        EXPECT_NE(run.out.find("\nASCII\nDATASET POLYDATA\n"), std::string::npos);
        const VtkCounts counts = ReadVtk(run.out);
        EXPECT_EQ(counts.points, c.points);
        EXPECT_EQ(counts.pointData, c.points);
        EXPECT_EQ(counts.lines, c.springs);
        if (c.springs > 0) {
            // Each cell row holds three integers, the point count 2 and two indices, so 252
            // springs give 756.
            EXPECT_EQ(counts.lineSize, 3 * c.springs);
            EXPECT_EQ(static_cast<long>(counts.springs.size()), c.springs);
            EXPECT_EQ(counts.duplicateSprings, 0);
            for (const auto& [a, b] : counts.springs) {
                EXPECT_TRUE(a >= 0 && a < b && b < c.points) << a << " " << b;
            }
        }
    }
}

// Steps 0, 2 and 4 follow from --every 2, and step 5 is written as well because it is the last.
// Each 2 x 2 x 2 state has 12 edges and 4 diagonals, 16 lines.
TEST(SimVtk, EveryWritesOneFilePerStateFromThePattern) {
    const ScratchDirectory dir("vtk-series");
    const SimRun run = RunSim({"--lattice", "2", "2", "2", "--steps", "5", "--every", "2",
                               "--format", "vtk", "--out", dir.File("state-%d.vtk")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    for (const char* step : {"0", "2", "4", "5"}) {
        const std::string text = ReadWholeFile(dir.File(std::string("state-") + step + ".vtk"));
        const VtkCounts counts = ReadVtk(text);
        EXPECT_EQ(counts.title.rfind(std::string("gelvora-sim step ") + step + " time ", 0), 0u)
            << counts.title;
        EXPECT_EQ(counts.points, 8);
        EXPECT_EQ(counts.lines, 16);
    }
    // The four states and their collection.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 5);
}

} // namespace
