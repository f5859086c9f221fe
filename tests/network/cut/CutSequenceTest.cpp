// The fuzzer's cut sequences over fixed random inputs, so that every run of
// the suite replays a few thousand of them.
#include "fuzz/cut_sequence.h"

#include <gtest/gtest.h>
#include <random>

namespace {
TEST(CutSequence, RandomCutsAndStepsMatchTheReference) {
    std::mt19937 random(21);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(1, 600);
    for (int input = 0; input < 3000; ++input) {
        std::vector<std::uint8_t> data(length(random));
        for (std::uint8_t& b : data) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        ASSERT_TRUE(cutfuzz::RunCutSequence(data.data(), data.size())) << "input " << input;
    }
}
} // namespace
