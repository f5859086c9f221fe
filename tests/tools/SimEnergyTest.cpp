#include "SimCsv.h"
#include "SimTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct EnergyRow {
    std::int64_t step = 0;
    double time = 0.0;
    double kinetic = 0.0;
    double spring = 0.0;
    double total = 0.0;
};

// The rows after the header; empty when the header is wrong.
std::vector<EnergyRow> ReadEnergy(const std::string& path) {
    std::vector<EnergyRow> rows;
    for (const std::vector<std::string>& f :
         CsvRecords(ReadWholeFile(path), "step,time,kinetic,spring,total")) {
        rows.push_back({std::stoll(f[0]), std::strtod(f[1].c_str(), nullptr),
                        std::strtod(f[2].c_str(), nullptr), std::strtod(f[3].c_str(), nullptr),
                        std::strtod(f[4].c_str(), nullptr)});
    }
    return rows;
}

// A lattice whose springs start stretched by a tenth and no external force:
// the damped motion that follows must lose its energy.
TEST(SimEnergy, DampedRunLosesItsEnergy) {
    const ScratchDirectory dir("energy-damped");
    const std::string path = dir.File("energy.csv");
    const SimRun run = RunSim({"--pre-tension", "0.1", "--steps", "150", "--energy", path, "--out",
                               dir.File("states.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<EnergyRow> rows = ReadEnergy(path);
    ASSERT_EQ(rows.size(), 151u); // step 0 and every step after it
    for (std::size_t at = 0; at < rows.size(); ++at) {
        EXPECT_EQ(rows[at].step, static_cast<std::int64_t>(at));
        EXPECT_NEAR(rows[at].total, rows[at].kinetic + rows[at].spring, 1e-8 * rows[at].total);
    }
    // At rest in the start: all of it is spring energy.
    EXPECT_EQ(rows[0].kinetic, 0.0);
    EXPECT_GT(rows[0].spring, 0.5);
    EXPECT_NEAR(rows[150].time, 15.0, 1e-3);
    // Explicit Euler may gain a little within an oscillation, never over a stretch of them.
    for (std::size_t at = 25; at < rows.size(); at += 25) {
        EXPECT_LT(rows[at].total, 0.5 * rows[at - 25].total) << "step " << at;
    }
}

TEST(SimEnergy, UnstableRunEndsWithTheNonFiniteRow) {
    const ScratchDirectory dir("energy-unstable");
    const std::string path = dir.File("energy.csv");
    const SimRun run = RunSim({"--lattice", "1", "1", "1", "--force", "0", "3e38", "0", "0",
                               "--steps", "5", "--energy", path, "--out", dir.File("s.csv")});
    ASSERT_EQ(run.status, 3) << run.err;
    const std::vector<EnergyRow> rows = ReadEnergy(path);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(std::isfinite(rows.back().total));
    EXPECT_TRUE(std::isfinite(rows.front().total));
}

TEST(SimEnergy, EmptyOrUnwritableFileIsRefused) {
    EXPECT_EQ(RunSim({"--energy", "", "--steps", "1"}).status, 2);
    EXPECT_EQ(RunSim({"--energy", "/nonexistent-dir/e.csv", "--steps", "1"}).status, 1);
}

TEST(SimVtk, CollectionListsEachStateWithItsTime) {
    const ScratchDirectory dir("vtk-collection");
    const SimRun run =
        RunSim({"--lattice", "2", "2", "2", "--steps", "5", "--every", "2", "--time-increment",
                "0.25", "--format", "vtk", "--out", dir.File("run_%d.vtk")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(dir.File("run.pvd")),
              "<?xml version=\"1.0\"?>\n"
              "<VTKFile type=\"Collection\" version=\"0.1\">\n"
              "  <Collection>\n"
              "    <DataSet timestep=\"0\" part=\"0\" file=\"run_0.vtk\"/>\n"
              "    <DataSet timestep=\"0.5\" part=\"0\" file=\"run_2.vtk\"/>\n"
              "    <DataSet timestep=\"1\" part=\"0\" file=\"run_4.vtk\"/>\n"
              "    <DataSet timestep=\"1.25\" part=\"0\" file=\"run_5.vtk\"/>\n"
              "  </Collection>\n"
              "</VTKFile>\n");
}

} // namespace
