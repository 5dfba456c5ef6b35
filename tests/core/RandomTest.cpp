// Random numbers in a game's ranges, from the engine's one generator.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

constexpr int DRAWS = 20000;

TEST(RandomInt, StaysInItsRangeAndReachesBothEnds) {
    struct Range {
        int low, high;
        int first, last; // the range as drawn
    };
    const Range ranges[] = {
        {1, 6, 1, 6},   // a die
        {-3, 3, -3, 3}, // across zero
        {6, 1, 1, 6},   // given high first
        {0, 1, 0, 1},   // a coin
    };
    std::srand(7);
    for (const Range& range : ranges) {
        std::set<int> seen;
        for (int i = 0; i < DRAWS; i++) {
            const int value = randomInt(range.low, range.high);
            ASSERT_GE(value, range.first) << range.low << ".." << range.high;
            ASSERT_LE(value, range.last) << range.low << ".." << range.high;
            seen.insert(value);
        }
        EXPECT_EQ(*seen.begin(), range.first) << range.low << ".." << range.high;
        EXPECT_EQ(*seen.rbegin(), range.last) << range.low << ".." << range.high;
    }
}

TEST(RandomInt, OneValueRangeGivesIt) {
    EXPECT_EQ(randomInt(5, 5), 5);
    EXPECT_EQ(randomInt(INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(randomInt(INT_MAX, INT_MAX), INT_MAX);
}

// One draw holds 15 bits: a wider range needs more of them, or its upper
// values never come.
TEST(RandomInt, WideRangesAreCoveredEvenly) {
    std::srand(11);
    constexpr int HIGH = 999999;
    double sum = 0;
    int above_one_draw = 0;
    for (int i = 0; i < DRAWS; i++) {
        const int value = randomInt(0, HIGH);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, HIGH);
        sum += value;
        if (value > RANDOM_MAX) above_one_draw++;
    }
    EXPECT_NEAR(sum / DRAWS, HIGH / 2.0, HIGH * 0.02);
    EXPECT_GT(above_one_draw, DRAWS * 9 / 10);

    bool negative = false, positive = false;
    for (int i = 0; i < 100; i++) {
        const int value = randomInt(INT_MIN, INT_MAX);
        negative = negative || value < -(1 << 30);
        positive = positive || value > (1 << 30);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomFloat, StaysFromLowUpToButNotIncludingHigh) {
    struct Range {
        float low, high;
        float first, last;
    };
    const Range ranges[] = {
        {0.0f, 1.0f, 0.0f, 1.0f},
        {-2.5f, 2.5f, -2.5f, 2.5f},
        {10.0f, -10.0f, -10.0f, 10.0f},   // given high first
        {1e6f, 1e6f + 1, 1e6f, 1e6f + 1}, // steps finer than the float
    };
    std::srand(3);
    for (const Range& range : ranges) {
        float lowest = range.last, highest = range.first;
        for (int i = 0; i < DRAWS; i++) {
            const float value = randomFloat(range.low, range.high);
            ASSERT_GE(value, range.first) << range.low << ".." << range.high;
            ASSERT_LT(value, range.last) << range.low << ".." << range.high;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // Near both ends; by 1e6 a float's steps are a sixteenth apart.
        const float near = (range.last - range.first) / 10;
        EXPECT_LT(lowest - range.first, near) << range.low << ".." << range.high;
        EXPECT_LT(range.last - highest, near) << range.low << ".." << range.high;
    }
    EXPECT_EQ(randomFloat(4.0f, 4.0f), 4.0f);
}

// Replays depend on it: the same seed gives the same numbers, and every
// draw is the engine's own, so the check for foreign draws stays quiet.
TEST(RandomRanges, DrawOnlyFromTheEnginesSeededGenerator) {
    const auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 100; i++) {
            values.push_back(static_cast<float>(randomInt(-100, 100)));
            values.push_back(randomFloat(0, 1));
            values.push_back(static_cast<float>(randomInt(0, 5000000)));
        }
        return values;
    };
    test::LogCapture log;
    std::srand(42);
    watchRandomDraws(42);
    const std::vector<float> first = draw();
    stopWatchingRandomDraws();
    std::srand(42);
    EXPECT_EQ(draw(), first);
    EXPECT_FALSE(log.mentions("rand() was drawn outside")) << log.text();
}

} // namespace
} // namespace zv
