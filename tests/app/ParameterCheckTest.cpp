#include "app/ParameterCheck.h"

#include "app/DialogControlIds.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace ParameterDlgId;

TEST(FindParameterProblem, AcceptsUsableSets) {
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
        EXPECT_FALSE(FindParameterProblem(p).has_value());
    }
}

TEST(FindParameterProblem, NamesTheFieldToCorrect) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        std::function<void(SimulationParameters&)> change;
        int controlId;
        const char* messagePart;
    };
    const Case cases[] = {
        {[](SimulationParameters& p) { p.sizeX = 0; }, kSizeX, "mindestens 1"},
        {[](SimulationParameters& p) { p.sizeY = 0; }, kSizeY, "mindestens 1"},
        {[](SimulationParameters& p) { p.sizeZ = -2; }, kSizeZ, "mindestens 1"},
        {[](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = 47; }, kSizeX,
         "x · y · z ergibt 103823"},
        {[](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = 2147483647; }, kSizeX,
         "höchstens 100000 Knoten"},
        {[](SimulationParameters& p) { p.nodeMass = 0.0f; }, kNodeMass, "größer als 0"},
        {[](SimulationParameters& p) { p.nodeMass = -0.2f; }, kNodeMass, "größer als 0"},
        {[](SimulationParameters& p) { p.timeIncrement = 0.0f; }, kTimeIncrement, "größer als 0"},
        {[](SimulationParameters& p) { p.timeIncrement = -0.1f; }, kTimeIncrement, "größer als 0"},
        {[](SimulationParameters& p) { p.springConstant = kInf; }, kSpringConstant,
         "„Federkonstante“"},
        {[](SimulationParameters& p) { p.nodeSize = -kInf; }, kNodeSize, "„Knotengröße“"},
        {[](SimulationParameters& p) { p.nodeMass = kInf; }, kNodeMass, "Zahlenbereich"},
    };
    for (const Case& c : cases) {
        SimulationParameters p;
        c.change(p);
        const auto problem = FindParameterProblem(p);
        ASSERT_TRUE(problem.has_value()) << c.messagePart;
        EXPECT_EQ(problem->controlId, c.controlId) << c.messagePart;
        EXPECT_NE(problem->message.find(c.messagePart), std::string::npos) << problem->message;
    }
}

} // namespace
