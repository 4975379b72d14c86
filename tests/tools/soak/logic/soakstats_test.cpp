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

TEST(SoakStats, TheTimeOfASpanCoveredByOthersCountsOverlapsOnceAndCrossesTheClocksWrap) {
    struct Case {
        const char* name;
        TSpan span;
        std::vector<TSpan> others;
        uint32_t covered;
    } cases[] = {
        {"none", {1000, 1500}, {}, 0},
        {"inside", {1000, 1500}, {{1100, 1200}}, 100},
        {"over both ends", {1000, 1500}, {{900, 1600}}, 500},
        {"overlapping others once", {1000, 1500}, {{1100, 1300}, {1200, 1400}, {1450, 1700}}, 350},
        {"before and after", {1000, 1500}, {{500, 900}, {1500, 1800}}, 0},
        {"across the wrap", {0xFFFFFF00u, 0x100}, {{0xFFFFFFF0u, 0x10}}, 0x20},
    };
    for (const Case& c : cases) EXPECT_EQ(CoveredMs(c.span, c.others), c.covered) << c.name;
}

TEST(SoakStats, AWaitIsNeverExcusedByTheProgramsOwnWorkAndOnlyByTheModalLoopsTimeOtherwise) {
    const TSpan wait{10000, 10600};  // 600 ms, three periods of 200 ms
    struct Case {
        const char* name;
        std::vector<TSpan> own, modal;
        TWaitVerdict verdict;
    } cases[] = {
        {"nothing", {}, {}, TWaitVerdict::Unexcused},
        {"a dialog open all along", {}, {{9000, 11000}}, TWaitVerdict::Excused},
        {"a menu for the wait's last 200 ms", {}, {{10400, 10700}}, TWaitVerdict::Excused},
        {"a menu for only 150 ms of it", {}, {{10450, 10600}}, TWaitVerdict::Unexcused},
        {"a skin change in a dialog", {{10100, 10300}}, {{9000, 11000}}, TWaitVerdict::OwnWork},
        {"a panel made at its very start", {{10000, 10000}}, {}, TWaitVerdict::OwnWork},
        {"own work before it", {{9000, 9999}}, {}, TWaitVerdict::Unexcused},
    };
    for (const Case& c : cases) EXPECT_EQ(JudgeWait(wait, 200, c.own, c.modal), c.verdict) << c.name;
}

}  // namespace
}  // namespace kova::soak
