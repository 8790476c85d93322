// The time left of a run: the steady part of every size, and the growing part doubling from
// the last size done.
#include "platform/terminal/timeleft.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *what;
    layer::RunPace pace;
    double intoSize;
    double left;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.what; }

class TimeLeft : public ::testing::TestWithParam<Case> {};

TEST_P(TimeLeft, FollowsTheSizesDone)
{
    EXPECT_DOUBLE_EQ(layer::SecondsLeft(GetParam().pace, GetParam().intoSize), GetParam().left);
}

// RunPace: sizes, done, steady seconds per size, seconds of the last size done.
INSTANTIATE_TEST_SUITE_P(
    Runs, TimeLeft,
    ::testing::Values(Case{"NothingDoneYet", {8, 0, 3, 0}, 2, -1}, Case{"AllDone", {8, 8, 3, 9}, 5, 0},
                      // 3 s steady, 1 s growing: the next sizes grow 2, 4 and 8 s.
                      Case{"DoublesTheGrowingPart", {4, 1, 3, 4}, 0, (3 + 2) + (3 + 4) + (3 + 8)},
                      Case{"CountsTheTimeSpentOnTheSizeUnderWay", {4, 1, 3, 4}, 1.5, (3 + 2 - 1.5) + 7 + 11},
                      // 9 s into a size estimated at 5: it takes 6 s to grow, the next 12.
                      Case{"AnOverrunRaisesTheLaterSizes", {3, 1, 3, 4}, 9, 0 + (3 + 12)},
                      Case{"SteadyOnlyWhenNothingGrows", {5, 2, 3, 2.5}, 0, 3 * 3},
                      Case{"AllGrowingWithoutASteadyPart", {3, 1, 0, 1}, 0, 2 + 4}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(ClockText, ShowsMinutesAndSecondsAndHoursOnceThereAreAny)
{
    const struct {
        double seconds;
        const char *text;
    } cases[] = {{0, "0:00"},       {0.99, "0:00"}, {7.6, "0:07"},       {59, "0:59"},
                 {60, "1:00"},      {754, "12:34"}, {3599, "59:59"},     {3600, "1:00:00"},
                 {3723, "1:02:03"}, {-5, "0:00"},   {1e300, "999:59:59"}};
    for (const auto &c : cases)
        EXPECT_EQ(layer::ClockText(c.seconds), c.text) << c.seconds;
}

}  // namespace
