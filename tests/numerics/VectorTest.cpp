/*
 * Checks a float vector's length rules, storage and arithmetic, then a view that applies the same
 * operators to three floats it does not own. Operands are built from literals, and results are
 * copied into a std::vector, so one comparison covers both length and contents. The binary
 * operators run from a table because their result length follows one operand's side, not the
 * longer operand. Most expected values are compared exactly, so a change in rounding fails as
 * surely as a wrong element.
 */
#include "numerics/Vector.h"

#include "numerics/VectorView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
// The return has to elide or move the local: copy construction keeps three elements, which would
// cut a longer list short.
CVector Make(std::initializer_list<float> values) {
    CVector v;
    v.SetSize(static_cast<int>(values.size()));
    int i = 0;
    for (float value : values) {
        v[i++] = value;
    }
    return v;
}

// An empty vector has null data and count 0, which is still a valid empty range here.
std::vector<float> Elements(const CVector& v) {
    return std::vector<float>(v.Data(), v.Data() + v.Count());
}
} // namespace

TEST(VectorTest, DefaultIsEmptyWithZeroNorm) {
    const CVector v;
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.Data(), nullptr);
    EXPECT_EQ(v.Norm(), 0.0);
}

TEST(VectorTest, NormIsEuclideanInDouble) {
    // 9 + 16 = 25 has an exact root, so no tolerance is needed.
    EXPECT_EQ(Make({3, 4, 0}).Norm(), 5.0);
    // Evaluated in double: 1e30^2 overflows float but not double.
    EXPECT_DOUBLE_EQ(Make({1e30f, 1e30f}).Norm(), std::sqrt(2.0) * double(1e30f));
    // Unrounded: the norm of (1, 1) is not a float value.
    EXPECT_EQ(Make({1, 1}).Norm(), std::sqrt(2.0));
}

TEST(VectorTest, SetSizeBelowOneEmptiesTheVector) {
    for (int n : {0, -2}) {
        CVector v = Make({1, 2, 3});
        v.SetSize(n);
        EXPECT_EQ(v.Count(), 0) << n;
        EXPECT_EQ(v.Data(), nullptr) << n;
    }
}

TEST(VectorTest, FillReturnsTheCount) {
    CVector v;
    v.SetSize(4);
    EXPECT_EQ(v.Fill(1.0f), 4);
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 1, 1, 1}));
    CVector empty;
    EXPECT_EQ(empty.Fill(2.0f), 0);
}

TEST(VectorTest, CopyConstructionKeepsThreeElements) {
    const CVector four = Make({1, 2, 3, 4});
    const CVector copy(four); // NOLINT(performance-unnecessary-copy-initialization): under test
    // The fourth element is dropped: the copy has length three whatever the source's length.
    EXPECT_EQ(Elements(copy), (std::vector<float>{1, 2, 3}));
    EXPECT_NE(copy.Data(), four.Data());

    // A shorter source is completed with zeros instead of being read past its end.
    const CVector shortSource = Make({7});
    EXPECT_EQ(Elements(CVector(shortSource)), (std::vector<float>{7, 0, 0}));
}

TEST(VectorTest, AssignmentTakesTheSourceLength) {
    CVector target = Make({1, 2, 3});
    // Taken before the assignment, so that a reallocation would show as a changed pointer.
    const float* storage = target.Data();
    target = Make({4, 5, 6});
    EXPECT_EQ(target.Data(), storage) << "equal lengths keep the storage";
    EXPECT_EQ(Elements(target), (std::vector<float>{4, 5, 6}));

    target = CVector();
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(target.Data(), nullptr);

    // Six elements exceed the inline capacity, so the target grows from empty to separate storage;
    // the next assignment shrinks it from there to two.
    target = Make({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Elements(target), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(target.IsInline());

    const CVector source = Make({9, 8});
    target = source;
    EXPECT_EQ(Elements(target), (std::vector<float>{9, 8}));
    EXPECT_NE(target.Data(), source.Data());
    // Self-assignment through an alias: clearing or releasing the target before reading the source
    // would lose 9 and 8.
    const CVector& self = target;
    target = self;
    EXPECT_EQ(Elements(target), (std::vector<float>{9, 8}));
}

TEST(VectorTest, UpToFourElementsLiveInline) {
    CVector v;
    for (int n = 1; n <= CVector::kInlineCapacity; ++n) {
        v.SetSize(n);
        EXPECT_TRUE(v.IsInline()) << n;
    }
    v.SetSize(5);
    EXPECT_FALSE(v.IsInline());
}

// One table row. The length of `expected` is checked along with its elements, and an `op` other
// than '+' or '*' means subtraction.
struct BinaryCase {
    const char* name;
    std::vector<float> left;
    std::vector<float> right;
    char op;
    std::vector<float> expected;
};

class VectorBinaryTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(VectorBinaryTest, ResultLengthAndElements) {
    const BinaryCase& c = GetParam();
    CVector left;
    left.SetSize(static_cast<int>(c.left.size()));
    // Copies through the raw pointer, so the size must be set first.
    std::copy(c.left.begin(), c.left.end(), left.Data());
    CVector right;
    right.SetSize(static_cast<int>(c.right.size()));
    std::copy(c.right.begin(), c.right.end(), right.Data());

    const CVector result = c.op == '+' ? left + right : c.op == '*' ? left * right : left - right;
    EXPECT_EQ(Elements(result), c.expected);
    EXPECT_EQ(Elements(left), c.left) << "operands stay unchanged";
    EXPECT_EQ(Elements(right), c.right);
}

// Where the operand that sets the length is the longer one, its extra elements pass through
// unchanged: {2, 3} * {4, 5, 6} ends in 6, not 0, and {5, 6, 7} - {1} gives {4, 6, 7}. Where it is
// the shorter, the other's surplus is dropped.
INSTANTIATE_TEST_SUITE_P(
    Operators, VectorBinaryTest,
    ::testing::Values(
        BinaryCase{"SumTakesRightLength", {1, 2, 3}, {10, 20, 30, 40}, '+', {11, 22, 33, 40}},
        BinaryCase{"ProductTakesRightLength", {2, 3}, {4, 5, 6}, '*', {8, 15, 6}},
        BinaryCase{"DifferenceTakesLeftLength", {1, 2, 3, 4}, {1, 1, 1, 1}, '-', {0, 1, 2, 3}},
        BinaryCase{"SumWithLongerLeftDropsExtra", {1, 2, 3}, {1}, '+', {2}},
        BinaryCase{"DifferenceWithShorterRight", {5, 6, 7}, {1}, '-', {4, 6, 7}},
        BinaryCase{"LongVectors", {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}, '+', {2, 3, 4, 5, 6, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(VectorTest, ScalingAndDivisionKeepLeftLength) {
    EXPECT_EQ(Elements(Make({1, 2, 3}) * 2.0f), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(Elements(2.0f * Make({1, 2, 3, 4})), (std::vector<float>{2, 4, 6, 8}));
    EXPECT_EQ(Elements(Make({2, 4}) / 2.0f), (std::vector<float>{1, 2}));
    // Positive elements over zero follow IEEE arithmetic to +infinity; the length stays three.
    const CVector divided = Make({1, 2, 3}) / 0.0f;
    ASSERT_EQ(divided.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(divided[i], std::numeric_limits<float>::infinity());
    }
    EXPECT_EQ((CVector() * 3.0f).Count(), 0);
}

TEST(VectorTest, OperatorsRoundOnceToFloat) {
    // 1 + 2^-30 is not a float: the stored sum is 1.
    const float tiny = std::ldexp(1.0f, -30);
    // Floats just above 1 are 2^-23 apart, so adding 2^-30 rounds back to 1.
    EXPECT_EQ((Make({1, 0, 0}) + Make({tiny, 0, 0}))[0], 1.0f);
    const float third = (Make({1, 0, 0}) / 3.0f)[0];
    EXPECT_EQ(third, static_cast<float>(1.0 / 3.0));
}

TEST(VectorTest, SetWritesFirstThree) {
    CVector v;
    v.SetSize(4);
    // The 9 marks the element that Set must leave alone.
    v.Fill(9.0f);
    v.Set(1, 2, 3);
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2, 3, 9}));
    CVector two;
    two.SetSize(2);
    two.Set(1, 2, 3); // only the existing elements are written
    EXPECT_EQ(Elements(two), (std::vector<float>{1, 2}));
}

// A view shows someone else's state: it keeps its length, refuses another one
// where it is asked for and writes through otherwise.
TEST(VectorTest, ViewKeepsItsLength) {
    // The view covers the first three floats; the 7 behind them reveals a write past its end.
    float state[4] = {1, 2, 3, 7};
    CVectorView v(state);
    EXPECT_THROW(v.SetSize(4), std::length_error);
    EXPECT_THROW(v.SetSize(0), std::length_error);
    EXPECT_THROW(v = Make({1, 2, 3, 4}), std::length_error);
    EXPECT_THROW(v = Make({1, 2}), std::length_error);
    // After four refused calls the contents are intact, so a refusal comes before any write.
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(v.Data(), state);

    // Assigning an equal length writes into the array itself: 4 + 1, 5 + 1, 6 + 1, with the 7
    // untouched.
    v = Make({4, 5, 6}) + Make({1, 1, 1});
    EXPECT_EQ((std::vector<float>(state, state + 4)), (std::vector<float>{5, 6, 7, 7}));
    v.SetSize(3); // the same length: zeros, in place
    v[1] = 8.0f;
    EXPECT_EQ((std::vector<float>(state, state + 4)), (std::vector<float>{0, 8, 0, 7}));
}

// A view computes as a vector of its three elements does, with the same
// result lengths and bits.
TEST(VectorTest, ViewComputesAsItsElementsInAVector) {
    // The first three values have no exact binary form, so a different rounding path would change
    // bits. The 9 lies outside the view: in `v + longer` the fourth element is 4, and reading the
    // 9 would make it 13.
    float state[4] = {0.1f, -0.7f, 3.3f, 9.0f};
    const CVectorView v(state);
    const CVector same = Make({0.1f, -0.7f, 3.3f});
    const CVector longer = Make({0.3f, 0.2f, -1.9f, 4.0f});
    const std::pair<CVector, CVector> results[] = {
        {v * 0.3f, same * 0.3f},     {v / 0.3f, same / 0.3f},     {v * longer, same * longer},
        {v + longer, same + longer}, {v - longer, same - longer}, {longer - v, longer - same},
        {0.3f * v, 0.3f * same},
    };
    for (const auto& [fromView, fromVector] : results) {
        EXPECT_EQ(Elements(fromView), Elements(fromVector));
    }
    EXPECT_EQ(v.Norm(), same.Norm());
    // Constructing a vector from a view yields the view's three elements.
    EXPECT_EQ(Elements(CVector(v)), Elements(same));
}
