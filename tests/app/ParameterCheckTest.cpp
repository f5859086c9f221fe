/*
 * Runs FindParameterProblem over two tables of small edits, applied one at a time to a freshly
 * built default SimulationParameters, so that a single edit decides the outcome. One table holds
 * edits that must yield no problem; the other pairs an edit with the control id and a part of the
 * message expected back. The node size is handed over beside the set, since it is no member of it.
 */
#include "app/dialogs/ParameterCheck.h"

#include "res/CommandIds.h"
#include "session/frame/Frame.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

TEST(FindParameterProblem, AcceptsUsableSets) {
    // The edges that must stay usable: a single node, exactly 100 · 100 · 10 = 100000 nodes,
    // negative damping, and a mass that is tiny but above 0.
    const std::function<void(SimulationParameters&)> changes[] = {
        [](SimulationParameters&) {},
        [](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = 1; },
        [](SimulationParameters& p) { p.sizeX = 100, p.sizeY = 100, p.sizeZ = 10; },
        [](SimulationParameters& p) { p.damping = -0.5f; },
        [](SimulationParameters& p) { p.minNodeForce = -1.0f; },
        [](SimulationParameters& p) { p.preTension = 1.0f; },
        [](SimulationParameters& p) { p.nodeMass = 1e-30f; },
    };
    for (const auto& change : changes) {
        SimulationParameters p;
        change(p);
        EXPECT_FALSE(FindParameterProblem(p, kDefaultNodeSize).has_value());
    }
}

TEST(FindParameterProblem, NamesTheFieldToCorrect) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        std::function<void(SimulationParameters&)> change;
        int controlId;
        const char* messagePart;
        float nodeSize = kDefaultNodeSize;
    };
    // 47 · 47 · 47 = 103823 is too many although no single size is, so x is named; z = 100001 is
    // too large by itself and is named. Three times 2147483647 overflows 64 bits and must still be
    // refused, and 100000³ overflows 32 bits but must be printed whole.
    const Case cases[] = {
        {[](SimulationParameters& p) { p.sizeX = 0; }, res::IDC_PARAM_SIZE_X, "mindestens 1"},
        {[](SimulationParameters& p) { p.sizeY = 0; }, res::IDC_PARAM_SIZE_Y, "mindestens 1"},
        {[](SimulationParameters& p) { p.sizeZ = -2; }, res::IDC_PARAM_SIZE_Z, "mindestens 1"},
        {[](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = 47; }, res::IDC_PARAM_SIZE_X,
         "x · y · z ergibt 103823"},
        {[](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = 2147483647; },
         res::IDC_PARAM_SIZE_X, "höchstens 100000 Knoten haben."},
        {[](SimulationParameters& p) { p.sizeZ = 100001; }, res::IDC_PARAM_SIZE_Z,
         "höchstens 100000 Knoten haben."},
        {[](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = 100000; },
         res::IDC_PARAM_SIZE_X, "ergibt 1000000000000000."},
        {[](SimulationParameters& p) { p.nodeMass = 0.0f; }, res::IDC_PARAM_NODE_MASS,
         "größer als 0"},
        {[](SimulationParameters& p) { p.nodeMass = -0.2f; }, res::IDC_PARAM_NODE_MASS,
         "größer als 0"},
        {[](SimulationParameters& p) { p.timeIncrement = 0.0f; }, res::IDC_PARAM_TIME_INCREMENT,
         "größer als 0"},
        {[](SimulationParameters& p) { p.timeIncrement = -0.1f; }, res::IDC_PARAM_TIME_INCREMENT,
         "größer als 0"},
        {[](SimulationParameters& p) { p.springConstant = kInf; }, res::IDC_PARAM_SPRING_CONSTANT,
         "„Federkonstante“"},
        {[](SimulationParameters&) {}, res::IDC_PARAM_NODE_SIZE, "„Knotengröße“", -kInf},
        {[](SimulationParameters& p) { p.nodeMass = kInf; }, res::IDC_PARAM_NODE_MASS,
         "Zahlenbereich"},
    };
    for (const Case& c : cases) {
        SimulationParameters p;
        c.change(p);
        const auto problem = FindParameterProblem(p, c.nodeSize);
        // ASSERT ends the test at the first case without a problem, since the lines below
        // dereference the optional.
        ASSERT_TRUE(problem.has_value()) << c.messagePart;
        EXPECT_EQ(problem->controlId, c.controlId) << c.messagePart;
        EXPECT_NE(problem->message.find(c.messagePart), std::string::npos) << problem->message;
    }
}

} // namespace
