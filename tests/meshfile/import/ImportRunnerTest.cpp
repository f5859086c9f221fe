// gelvora-sim with imported bodies: --check's report, --mesh, the options and
// the error conventions.
#include "SimTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// File names are appended straight to this path, so the macro has to end in a path separator.
const std::string kSamples = GELVORA_IMPORT_SAMPLES;

TEST(ImportRunner, CheckReportsAnImportedBody) {
    const std::string cube = kSamples + "cube-4.1.msh";
    const SimRun text = RunSim({"--check", cube, kSamples + "open-cylinder.ply"});
    EXPECT_EQ(text.status, 0) << text.err;
    // The volume stays 1 although the body is scaled by 3, so the report gives it in the file's
    // units, not the simulation's.
    EXPECT_EQ(Lines(text.out).at(0), cube + ": ok, 8 nodes, 19 springs, 6 tetrahedra, "
                                            "12 surface triangles, volume 1, scale 3");
    // 24 nodes on each of 6 rings make 144. Each of the 384 edges has a spring, and the 336 edges
    // shared by two triangles have a bending spring as well: 720.
    EXPECT_EQ(Lines(text.out).at(1), kSamples + "open-cylinder.ply: ok, 144 nodes, 720 springs, "
                                                "0 tetrahedra, 240 surface triangles, volume 0, "
                                                "scale 0.75");
    EXPECT_NE(text.err.find("note: 1 elements of type 2 left out"), std::string::npos);

    const SimRun json = RunSim({"--check", cube, "--format", "json", "--keep-units"});
    EXPECT_EQ(json.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and leaves the fields after the scale open.
    EXPECT_EQ(json.out.rfind("{\"file\":\"" + cube +
                                 "\",\"ok\":true,\"nodes\":8,\"springs\":19,\"tetrahedra\":6,"
                                 "\"surfaceTriangles\":12,\"volume\":1,\"scale\":1,",
                             0),
              0u)
        << json.out;
}

TEST(ImportRunner, ReadErrorsFollowTheRunnersConventions) {
    const std::string broken = kSamples + "broken-count.vtk";
    const SimRun check = RunSim({"--check", broken, "--format", "json"});
    EXPECT_EQ(check.status, 1);
    // The message with file and line goes to standard error, while standard output still carries a
    // JSON record with ok false.
    EXPECT_EQ(check.err, broken + ":5: error: the file announces 800000000 points, more than the "
                                  "rest of the file can hold\n");
    EXPECT_EQ(check.out.rfind("{\"file\":\"" + broken + "\",\"ok\":false,", 0), 0u);

    const SimRun run = RunSim({"--mesh", kSamples + "broken-empty.stl", "--steps", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken-empty.stl: error: the file is empty"), std::string::npos);
}

TEST(ImportRunner, ImportOptionsApplyToImportedBodiesOnly) {
    // Status 2 stands for a refused command line, 1 for a file that cannot be read; these calls
    // must fail on their options alone.
    EXPECT_EQ(RunSim({"--lattice", "3", "3", "3", "--density", "5"}).status, 2);
    EXPECT_EQ(RunSim({"--mesh", kSamples + "cube.vtk", "--mass", "1"}).status, 2);
    EXPECT_EQ(RunSim({"--mesh", kSamples + "cube.vtk", "--damping", "1"}).status, 2);
    EXPECT_EQ(RunSim({"--mesh", kSamples + "cube.vtk", "--mesh-size", "0"}).status, 2);
    EXPECT_EQ(RunSim({"--check", kSamples + "cube.vtk", "--format", "vtk"}).status, 2);
    EXPECT_EQ(RunSim({"--check", kSamples + "cube.vtk", "--density"}).status, 2);

    const SimRun run =
        RunSim({"--mesh", kSamples + "cube.vtk", "--density", "50", "--stiffness", "10",
                "--keep-units", "--force", "7", "0", "0.1", "0", "--steps", "20"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Node 7 is the corner (1, 1, 1), kept in the file's units; it has moved.
    const std::vector<std::string> lines = Lines(run.out);
    // The cube has eight nodes, so nine lines are one per node and one more; the last must carry
    // step 20.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8].rfind("20,", 0), 0u) << lines[8];
}

} // namespace
