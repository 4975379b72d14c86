// The soak's judgement of its rows and turns.
#include <gtest/gtest.h>

#include "logic/soakstats.h"

namespace kova::soak {
namespace {

TEST(SoakStats, SlopePerHourOfMinuteValues) {
    EXPECT_DOUBLE_EQ(SlopePerHour({5, 5, 5, 5}), 0);
    // One more each minute: sixty an hour, whatever the offset.
    EXPECT_NEAR(SlopePerHour({10, 11, 12, 13, 14}), 60, 1e-9);
    // Noise around a flat line gives a small slope, a single value none.
    EXPECT_NEAR(SlopePerHour({100, 101, 99, 100, 101, 99}), -6.86, 0.01);
    EXPECT_DOUBLE_EQ(SlopePerHour({7}), 0);
    EXPECT_DOUBLE_EQ(SlopePerHour({}), 0);
}

TEST(SoakStats, ACountGrowsEveryRowOnlyWhenEachRiseIsAboveTheNoise) {
    struct Case {
        std::vector<double> values;
        double noise;
        bool grows;
    };
    const Case cases[] = {
        {{100, 101, 102, 103}, 0, true},
        {{100, 101, 101, 103}, 0, false},  // one minute flat
        {{100, 99, 102, 103}, 0, false},
        {{40.0, 40.5, 41.0, 41.5}, 1.0, false},  // the working set moving by less than its noise
        {{40.0, 41.5, 43.0, 44.5}, 1.0, true},
        {{100}, 0, false},  // one row shows no growth
        {{}, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GrowsEveryRow(c.values, c.noise), c.grows) << ::testing::PrintToString(c.values);
}

TEST(SoakStats, ATurnIsLateAfterOnePeriodAndFiftyMillisecondsOrWhenNeverActivated) {
    EXPECT_FALSE(IsLate(TTurnTiming{1000, 1250}, 200));
    EXPECT_TRUE(IsLate(TTurnTiming{1000, 1251}, 200));
    EXPECT_TRUE(IsLate(TTurnTiming{1000, 0}, 200));
    EXPECT_EQ(ActivationDelay(TTurnTiming{1000, 0}), std::nullopt);
    // Read before the client said it showed: no delay at all.
    EXPECT_EQ(ActivationDelay(TTurnTiming{1000, 990}), 0u);
    EXPECT_FALSE(IsLate(TTurnTiming{1000, 990}, 200));
    // Across the tick counter's wrap.
    EXPECT_EQ(ActivationDelay(TTurnTiming{0xFFFFFF00u, 0x40u}), 0x140u);
}

TEST(SoakStats, ARowPrintsUnderItsHeader) {
    TMinuteRow row;
    row.Minute = 7;
    row.Quiet = true;
    row.WorkingSetMb = 81.25;
    row.Gdi = 1234;
    row.Events = "skin Slate (internal), About";
    const std::string line = FormatRow(row);
    EXPECT_EQ(line.find("     7q"), 0u) << line;
    EXPECT_NE(line.find("81.2"), std::string::npos) << line;
    EXPECT_NE(line.find(" 1234 "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("skin Slate (internal), About")) << line;
    EXPECT_EQ(RowHeader().find("minute"), 0u);
}

}  // namespace
}  // namespace kova::soak
