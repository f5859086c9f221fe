/*
 * Checks the command line at two levels. Some tests hand arguments to ParseCommandLine and compare
 * the error text and the parsed fields; others run a whole command through RunSim or
 * RunCommandLine and compare the exit status and both output streams. The error table drives one
 * parameterised test, so a new bad command line needs only a new row. Separate tests cover a
 * failing standard output, the escaping of control bytes, and the table of demonstration names.
 */
#include "SimTestSupport.h"
#include "tools/sim/options/Options.h"
#include "tools/sim/options/TerminalSafeStream.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// One row of the error table. It stays a plain aggregate so that rows can be written as nested
// braces.
struct BadCommandLine {
    std::vector<std::string> args;
    std::string expected; // part of the one-line message
};

// Names the case after its command line in test listings.
void PrintTo(const BadCommandLine& bad, std::ostream* out) {
    // The brackets keep blank arguments visible: "--damping" followed by " 1" prints as
    // [--damping][ 1], and an empty argument prints as [].
    for (const std::string& arg : bad.args) {
        *out << '[' << arg << ']';
    }
}

// Carries no state of its own; it only ties the row type to TEST_P, which reads the current row
// with GetParam.
class SimOptionErrors : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(SimOptionErrors, ExitTwoWithOneLineAndNoOutput) {
    const BadCommandLine& bad = GetParam();
    const SimRun run = RunSim(bad.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    // The assertion ends the test here when the message has no line or several, since the text
    // checks below are about a single line.
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix, not for its presence somewhere in the line.
    EXPECT_EQ(run.err.rfind("gelvora-sim: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(bad.expected), std::string::npos) << run.err;
}

// Several rows sit just past a limit. The default 4 x 4 x 4 lattice has nodes 0 to 63, so 64 is
// the first bad index, and 2 x 2 x 2 makes it 8. 1e50 fits a double but not a float, whose largest
// value is about 3.4e38. 20000000T is about 2.2e19 bytes, above the 1.8e19 that 64 bits hold. Node
// 27 would exist in the default lattice, so its refusal shows that --demo rotation is checked
// against the demonstration's own mesh.
INSTANTIATE_TEST_SUITE_P(
    Table, SimOptionErrors,
    ::testing::Values(
        BadCommandLine{{"--bogus"}, "unknown option '--bogus'"},
        BadCommandLine{{"steps"}, "unknown option 'steps'"},
        BadCommandLine{{"--mass"}, "--mass needs 1 value"},
        BadCommandLine{{"--mass", "--steps", "3"}, "--mass needs 1 value"},
        BadCommandLine{{"--lattice", "4", "4"}, "--lattice needs 3 values"},
        BadCommandLine{{"--force", "1", "0", "0"}, "--force needs 4 values"},
        BadCommandLine{{"--mass", "1.5x"}, "--mass: '1.5x' is not a finite number"},
        BadCommandLine{{"--damping", " 1"}, "is not a finite number"},
        BadCommandLine{{"--damping", ""}, "is not a finite number"},
        BadCommandLine{{"--spring-constant", "nan"}, "'nan' is not a finite number"},
        BadCommandLine{{"--pre-tension", "inf"}, "'inf' is not a finite number"},
        BadCommandLine{{"--floor", "1e50"}, "'1e50' is not a finite number"},
        BadCommandLine{{"--rotate", "30", "30", "0x1p3"}, "'0x1p3' is not a finite number"},
        BadCommandLine{{"--force", "0", "1", "y", "0"}, "'y' is not a finite number"},
        BadCommandLine{{"--mass", "0"}, "'0' must be greater than 0"},
        BadCommandLine{{"--time-increment", "-0.1"}, "must be greater than 0"},
        BadCommandLine{{"--steps", "2.5"}, "'2.5' is not a whole number"},
        BadCommandLine{{"--steps", "-1"}, "'-1' must be at least 0"},
        BadCommandLine{{"--steps", "99999999999999999999"}, "is not a whole number"},
        BadCommandLine{{"--every", "0"}, "'0' must be at least 1"},
        BadCommandLine{{"--lattice", "4", "0", "4"}, "'0' must be at least 1"},
        BadCommandLine{{"--lattice", "2000", "2000", "2000"}, "has too many nodes"},
        BadCommandLine{{"--format", "xml"}, "'xml' is not one of csv, json, vtk"},
        BadCommandLine{{"--out", ""}, "--out: the file name is empty"},
        BadCommandLine{{"--fix", "a"}, "'a' is not a node index"},
        BadCommandLine{{"--fix", "64"},
                       "--fix: node 64 does not exist (the mesh has nodes 0 to 63)"},
        BadCommandLine{{"--lattice", "2", "2", "2", "--force", "8", "0", "1", "0"},
                       "--force: node 8 does not exist"},
        BadCommandLine{{"--fix", "-1"}, "node -1 does not exist"},
        BadCommandLine{{"--format", "vtk", "--every", "2"}, "give --out with %d"},
        BadCommandLine{{"--format", "vtk", "--every", "2", "--out", "a.vtk"}, "has no %d"},
        BadCommandLine{{"--format", "vtk", "--every", "2", "--out", "a%s%d.vtk"},
                       "may use only %d"},
        BadCommandLine{{"--mesh"}, "--mesh needs 1 value"},
        BadCommandLine{{"--mesh", "m.dat", "--lattice", "2", "2", "2"},
                       "--lattice and --no-diagonals do not apply"},
        BadCommandLine{{"--no-diagonals", "--mesh", "m.dat"}, "do not apply"},
        BadCommandLine{{"--demo", "spin"}, "'spin' is not one of rotation, crash,"},
        BadCommandLine{{"--demo", "crash", "--lattice", "2", "2", "2"},
                       "--demo sets up its own mesh"},
        BadCommandLine{{"--mesh", "m.dat", "--demo", "rotation"}, "--demo sets up its own mesh"},
        BadCommandLine{{"--demo", "rotation", "--fix", "27"}, "--fix: node 27 does not exist"},
        BadCommandLine{{"--check"}, "--check needs at least one mesh file"},
        BadCommandLine{{"--steps", "1", "--check", "m.dat"},
                       "--check cannot be combined with other options"},
        BadCommandLine{{"--check", "m.dat", "--steps", "1"},
                       "--check takes only mesh files: '--steps' is an option"},
        BadCommandLine{{"--decode-bmp", "a.bmp"}, "--decode-bmp needs 2 values"},
        BadCommandLine{{"--decode-bmp", "a.bmp", "b.ppm", "--steps"},
                       "takes no further arguments: '--steps'"},
        BadCommandLine{{"--max-memory", "1.5G"}, "--max-memory: '1.5G' is not a size"},
        BadCommandLine{{"--max-memory", "0"}, "'0' is not a size"},
        BadCommandLine{{"--max-memory", "-1G"}, "'-1G' is not a size"},
        BadCommandLine{{"--max-memory", "1Q"}, "'1Q' is not a size"},
        BadCommandLine{{"--max-memory", "1Gi"}, "'1Gi' is not a size"},
        BadCommandLine{{"--max-memory", "20000000T"}, "is not a size"},
        BadCommandLine{{"--max-memory", "x", "--check", "m.dat"},
                       "--max-memory: 'x' is not a size"},
        BadCommandLine{{"--max-memory", "1G", "--check"}, "--check needs at least one mesh file"},
        BadCommandLine{{"--material", "clay"}, "'clay' is not a material (springs or fem)"},
        BadCommandLine{{"--young", "1e6"}, "apply to --material fem"},
        BadCommandLine{{"--material", "fem", "--poisson", "0.5"}, "must lie between -1 and 0.5"},
        BadCommandLine{{"--material", "fem", "--young", "0"}, "'0' must be greater than 0"},
        BadCommandLine{{"--material", "fem", "--mass", "1"},
                       "--mass does not apply to --material fem"},
        BadCommandLine{{"--material", "fem", "--demo", "crash"}, "--material fem applies to"},
        BadCommandLine{{"--density", "5"}, "apply to an imported body"},
        BadCommandLine{{"--spacing", "0"}, "'0' must be greater than 0"},
        BadCommandLine{{"--fix-box", "0", "0", "0", "1", "1"}, "--fix-box needs 6 values"},
        BadCommandLine{{"--pull", "64", "1", "0", "0"}, "--pull: node 64 does not exist"},
        BadCommandLine{{"--pull", "0", "1", "0"}, "--pull needs 4 values"},
        BadCommandLine{{"--grab-radius", "0.5"}, "--grab-radius is the reach of --pull's hand"},
        BadCommandLine{{"--pull", "0", "1", "0", "0", "--grab-radius", "-0.5"},
                       "'-0.5' must not be negative"}));

// Units are powers of 1024 however they are spelled: G, GiB and GB all give 1073741824 bytes, and
// a number without a unit counts bytes.
TEST(SimOptions, MaxMemoryTakesBinaryUnits) {
    // The 64-bit casts matter for the large sizes: 2 << 40 would shift past the width of a 32-bit
    // int, while 512 << 10 is 524288 and fits one.
    const std::pair<const char*, std::uint64_t> sizes[] = {
        {"4096", 4096},
        {"512K", 512 << 10},
        {"512M", std::uint64_t{512} << 20},
        {"1G", std::uint64_t{1} << 30},
        {"1GiB", std::uint64_t{1} << 30},
        {"1GB", std::uint64_t{1} << 30},
        {"2T", std::uint64_t{2} << 40},
    };
    for (const auto& [text, bytes] : sizes) {
        const ParsedCommandLine parsed =
            ParseCommandLine(std::vector<std::string>{"--max-memory", text});
        EXPECT_EQ(parsed.error, "") << text;
        EXPECT_EQ(parsed.options.maxMemory, bytes) << text;
    }
    // Before --check it caps the check too.
    const ParsedCommandLine check =
        ParseCommandLine(std::vector<std::string>{"--max-memory", "1G", "--check", "m.dat"});
    // The error table refuses --steps in front of --check, so this pins down that --max-memory is
    // accepted there and that the mesh file still lands in the file list.
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(check.command, Command::CheckMeshes);
    EXPECT_EQ(check.files, std::vector<std::string>{"m.dat"});
    EXPECT_EQ(check.options.maxMemory, std::uint64_t{1} << 30);
}

// The output path is valid and comes first, while node 1000 lies outside the default 64 nodes.
// Opening the file while the arguments are still being read would leave states.csv behind, so the
// refusal has to come before the output is created.
TEST(SimOptions, ErrorCreatesNoOutputFile) {
    const ScratchDirectory dir("options-no-output");
    const std::string out = dir.File("states.csv");
    EXPECT_EQ(RunSim({"--out", out, "--steps", "1", "--fix", "1000"}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Physical values are compared with a default-constructed SimulationParameters, so changing a
// default there needs no edit here. The lattice size is written out as 4 because the error table
// relies on nodes 0 to 63. A typed --every 0 is refused, so the 0 below can only mean that the
// option was not given.
TEST(SimOptions, DefaultsAreTheParameterDefaults) {
    const ParsedCommandLine parsed = ParseCommandLine({});
    ASSERT_TRUE(parsed.error.empty());
    const SimOptions& options = parsed.options;
    const SimulationParameters defaults;
    EXPECT_EQ(options.parameters.sizeX, 4);
    EXPECT_EQ(options.parameters.sizeY, 4);
    EXPECT_EQ(options.parameters.sizeZ, 4);
    EXPECT_TRUE(options.parameters.diagonalSprings);
    EXPECT_EQ(options.parameters.nodeMass, defaults.nodeMass);
    EXPECT_EQ(options.parameters.timeIncrement, defaults.timeIncrement);
    EXPECT_EQ(options.parameters.minNodeForce, defaults.minNodeForce);
    EXPECT_EQ(options.steps, 0);
    EXPECT_EQ(options.every, 0);
    EXPECT_EQ(options.format, OutputFormat::Csv);
    // Both are empty when the option is absent, which keeps "no floor" apart from a floor at
    // height 0.
    EXPECT_FALSE(options.floorHeight);
    EXPECT_FALSE(options.rotationDegrees);
}

// The three lattice sizes differ, so swapped axes would fail. The arguments also cover accepted
// spellings: a leading plus, an exponent, and negative numbers, which must be taken as values and
// not as the next option. --force and --fix appear twice because they add to a list where other
// options set one field.
TEST(SimOptions, EveryOptionReachesItsField) {
    const std::vector<std::string> args = {"--lattice",
                                           "3",
                                           "2",
                                           "+5",
                                           "--no-diagonals",
                                           "--mass",
                                           "0.5",
                                           "--spring-constant",
                                           "2.5",
                                           "--damping",
                                           "-0.25",
                                           "--pre-tension",
                                           "0.1",
                                           "--time-increment",
                                           "1e-2",
                                           "--min-node-force",
                                           "-1",
                                           "--rotate",
                                           "30",
                                           "-45",
                                           "90.5",
                                           "--force",
                                           "3",
                                           "0.1",
                                           "-0.2",
                                           "0.3",
                                           "--force",
                                           "4",
                                           "1",
                                           "2",
                                           "3",
                                           "--fix",
                                           "0",
                                           "--fix",
                                           "5",
                                           "--floor",
                                           "-2",
                                           "--steps",
                                           "7",
                                           "--every",
                                           "3",
                                           "--format",
                                           "vtk",
                                           "--out",
                                           "s%d.vtk"};
    const ParsedCommandLine parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const SimOptions& o = parsed.options;
    EXPECT_EQ(o.parameters.sizeX, 3);
    EXPECT_EQ(o.parameters.sizeY, 2);
    EXPECT_EQ(o.parameters.sizeZ, 5);
    EXPECT_FALSE(o.parameters.diagonalSprings);
    EXPECT_EQ(o.parameters.nodeMass, 0.5f);
    EXPECT_EQ(o.parameters.springConstant, 2.5f);
    EXPECT_EQ(o.parameters.damping, -0.25f);
    EXPECT_EQ(o.parameters.preTension, 0.1f);
    // Exact comparison works because the text 1e-2 and the literal 0.01f both round to the same
    // nearest float; a parser that rounded differently would fail here.
    EXPECT_EQ(o.parameters.timeIncrement, 0.01f);
    EXPECT_EQ(o.parameters.minNodeForce, -1.0f);
    ASSERT_TRUE(o.rotationDegrees);
    EXPECT_EQ(*o.rotationDegrees, (std::array<float, 3>{30.0f, -45.0f, 90.5f}));
    // The size is asserted first because the lines below index both entries. Forces keep the order
    // of the command line.
    ASSERT_EQ(o.forces.size(), 2u);
    EXPECT_EQ(o.forces[0].node, 3);
    EXPECT_EQ(o.forces[0].x, 0.1f);
    EXPECT_EQ(o.forces[0].y, -0.2f);
    EXPECT_EQ(o.forces[0].z, 0.3f);
    EXPECT_EQ(o.forces[1].node, 4);
    EXPECT_EQ(o.fixedNodes, (std::vector<std::int64_t>{0, 5}));
    // An empty optional never equals a number, so a lost --floor fails this check without being
    // dereferenced.
    EXPECT_EQ(o.floorHeight, -2.0f);
    EXPECT_EQ(o.steps, 7);
    EXPECT_EQ(o.every, 3);
    EXPECT_EQ(o.format, OutputFormat::Vtk);
    EXPECT_EQ(o.outPath, "s%d.vtk");
}

TEST(SimOptions, ElasticMaterialOptionsReachTheirFields) {
    const std::vector<std::string> args = {"--material",
                                           "fem",
                                           "--young",
                                           "2e9",
                                           "--poisson",
                                           "0.25",
                                           "--density",
                                           "2500",
                                           "--mass-damping",
                                           "0.1",
                                           "--stiffness-damping",
                                           "0.002",
                                           "--spacing",
                                           "0.05",
                                           "--fix-box",
                                           "-1",
                                           "-2",
                                           "-3",
                                           "1",
                                           "2",
                                           "3"};
    const ParsedCommandLine parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const SimulationParameters& p = parsed.options.parameters;
    EXPECT_EQ(p.material, fem::MaterialKind::Elastic);
    EXPECT_EQ(p.elastic.young, 2e9);
    EXPECT_EQ(p.elastic.poisson, 0.25);
    EXPECT_EQ(p.elastic.density, 2500.0);
    // The expected value is a float widened to double, so it is not the double 0.1 but about
    // 0.1000000015, and comparing with plain 0.1 would fail. The values 2e9, 0.25 and 2500 above
    // need no such care, since a float holds them exactly.
    EXPECT_EQ(p.elastic.massDamping, double(0.1f));
    EXPECT_EQ(p.elastic.stiffnessDamping, double(0.002f));
    EXPECT_EQ(p.latticeSpacing, 0.05f);
    // One --fix-box makes one entry, its six numbers kept in the order they were typed.
    EXPECT_EQ(parsed.options.fixBoxes,
              (std::vector<std::array<float, 6>>{{-1.0f, -2.0f, -3.0f, 1.0f, 2.0f, 3.0f}}));
}

// A failed write must turn an otherwise successful command into status 1, distinct from the 2 of a
// bad command line. A stream without a buffer starts out in the bad state, so no real full disk is
// needed.
TEST(SimOptions, FailedWriteOfStandardOutputExitsOne) {
    const ScratchDirectory dir("options-full");
    // The temporary stream closes at the end of this statement, so the mesh is completely on disk
    // before --check opens it.
    std::ofstream(dir.File("m.dat")) << "MESH_DEFINITION\nNODES 1\n1:(0,0,0) 1\nSPRINGS\n";
    const std::vector<std::string> commands[] = {{"--help"}, {"--check", dir.File("m.dat")}};
    for (const auto& args : commands) {
        std::ostream full(nullptr); // every write fails, as on a full disk
        std::ostringstream err;
        EXPECT_EQ(RunCommandLine(args, full, err, {}), 1) << args[0];
        EXPECT_EQ(err.str(), "gelvora-sim: cannot write standard output\n");
    }
}

// --help wins over the valid option before it and the unknown one after it: --bogus alone would
// exit with 2, but here nothing is reported.
TEST(SimOptions, HelpPrintsUsageAndSucceeds) {
    const SimRun run = RunSim({"--steps", "3", "--help", "--bogus"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: gelvora-sim"), std::string::npos);
    EXPECT_TRUE(run.err.empty());
}

// Standard error never passes a control byte from a file to the terminal;
// the line ends and the progress line's return do pass.
TEST(SimOptions, ControlBytesReachStandardErrorEscaped) {
    std::ostringstream terminal;
    // Text written to err passes through the safe buffer into the string buffer of terminal. The
    // order of declaration matters, because each object uses the one before it and they are
    // destroyed in reverse.
    CTerminalSafeBuffer safe(terminal.rdbuf());
    std::ostream err(&safe);
    // The escape byte must arrive as the four characters \x1b, while newline, return and tab pass
    // unchanged. The zero byte is streamed as a char because inside the literal it would end the
    // text. Nothing flushes err before the comparison, so the buffer has to hand its characters on
    // without waiting.
    err << "x.stl: error: \x1b[31mred\x07\x7f" << '\n' << "\rstep 1/2\t" << char(0);
    EXPECT_EQ(terminal.str(),
              std::string("x.stl: error: \\x1b[31mred\\x07\\x7f\n\rstep 1/2\t\\x00"));
}

} // namespace

// Every name of the demonstrations' table sets up its own demonstration.
TEST(SimOptionsDemo, EveryNameOfTheTableChoosesItsDemonstration) {
    // Looping over the table itself means a new demonstration is covered as soon as it is added,
    // with no list to keep in step here.
    for (const DemonstrationName& entry : kDemonstrationNames) {
        const std::vector<std::string> args = {"--demo", std::string(entry.name)};
        const ParsedCommandLine parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        EXPECT_EQ(parsed.options.demo, entry.demonstration) << entry.name;
    }
}
