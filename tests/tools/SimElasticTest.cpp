// The runner with the elastic material: what a person sees dropping a body,
// holding it by a box, and the cantilever read from a tetrahedral mesh.
#include "SimCsv.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// The rows of the last step written.
std::vector<CsvRow> LastState(const std::string& out) {
    std::vector<CsvRow> rows = ParseCsv(out);
    const std::int64_t last = rows.empty() ? 0 : rows.back().step;
    std::erase_if(rows, [&](const CsvRow& r) { return r.step != last; });
    return rows;
}

float Extent(const std::vector<CsvRow>& rows, int axis) {
    const auto [low, high] =
        std::minmax_element(rows.begin(), rows.end(), [&](const CsvRow& a, const CsvRow& b) {
            return a.values[axis] < b.values[axis];
        });
    return high->values[axis] - low->values[axis];
}

// The default lattice dropped onto the floor under 9.81 m/s^2 rests on it
// keeping its shape; the energy names the elastic column.
TEST(SimElastic, DefaultLatticeRestsOnTheFloorKeepingItsShape) {
    ScratchDirectory dir("elastic-drop");
    const SimRun run =
        RunSim({"--material", "fem", "--gravity", "9.81", "--integrator", "implicit", "--floor",
                "-2", "--steps", "60", "--energy", dir.File("energy.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRow> rows = LastState(run.out);
    ASSERT_EQ(rows.size(), 64u);
    constexpr float kSag = 0.05f; // of the 1.5 m height
    EXPECT_GT(Extent(rows, 1), 1.5f * (1.0f - kSag));
    EXPECT_LT(Extent(rows, 0), 1.5f * (1.0f + kSag));
    for (const CsvRow& r : rows) {
        EXPECT_GE(r.values[1], -2.0f);
        EXPECT_LT(std::abs(r.values[4]), 1e-3f) << "node " << r.node << " still moves";
    }
    const std::vector<std::string> energy = Lines(ReadWholeFile(dir.File("energy.csv")));
    ASSERT_FALSE(energy.empty());
    EXPECT_EQ(energy[0], "step,time,kinetic,elastic,total,gravitational");
}

// --fix-box holds the nodes inside it, springs or elements alike.
TEST(SimElastic, FixBoxHoldsTheNodesInside) {
    for (const char* material : {"springs", "fem"}) {
        const SimRun run = RunSim({"--material", material, "--fix-box", "-2", "-2", "-2", "-0.9",
                                   "2", "2", "--steps", "1", "--integrator", "implicit"});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const CsvRow& r : LastState(run.out)) {
            EXPECT_EQ(r.fixed, r.node % 4 == 0) << material << " node " << r.node;
        }
    }
}

// The 4 m cantilever of 0.4 m x 0.4 m section imported from tetrahedra with
// its units, under its weight: the tip within 5 % of Euler-Bernoulli's
// q L^4 / (8 E I) with q = rho g A and I = b h^3 / 12.
TEST(SimElastic, ImportedCantileverMeetsTheBeamFormula) {
    const SimRun run = RunSim({"--mesh",
                               GELVORA_BEAM_MESH,
                               "--keep-units",
                               "--material",
                               "fem",
                               "--young",
                               "1e9",
                               "--poisson",
                               "0.3",
                               "--density",
                               "1000",
                               "--gravity",
                               "9.81",
                               "--integrator",
                               "implicit",
                               "--time-increment",
                               "0.05",
                               "--fix-box",
                               "-1",
                               "-1",
                               "-1",
                               "0.001",
                               "1",
                               "1",
                               "--steps",
                               "20",
                               "--every",
                               "20",
                               "--threads",
                               "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRow> rows = ParseCsv(run.out);
    std::map<int, float> startY;
    double sag = 0.0;
    int tip = 0;
    for (const CsvRow& r : rows) {
        if (r.step == 0) {
            startY[r.node] = r.values[1];
        }
    }
    for (const CsvRow& r : LastState(run.out)) {
        if (startY.count(r.node) == 1 && r.values[0] > 3.99f) {
            sag += startY[r.node] - r.values[1];
            ++tip;
        }
    }
    ASSERT_EQ(tip, 81);
    sag /= tip;
    const double q = 1000.0 * 9.81 * 0.16, inertia = 0.4 * 0.4 * 0.4 * 0.4 / 12.0;
    const double beam = q * 4.0 * 4.0 * 4.0 * 4.0 / (8.0 * 1e9 * inertia);
    constexpr double kBeamTolerance = 0.05;
    EXPECT_NEAR(sag / beam, 1.0, kBeamTolerance);
}

} // namespace
