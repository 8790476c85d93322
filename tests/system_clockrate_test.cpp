// The clock-rate rule: rounding of one pass, the best of ten, and the interval timer it uses.
#include "system/clockrate.h"
#include "system/intervaltimer.h"

#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(PassMhzTest, RoundsHalfUpOverTheUnsignedDifference)
{
    struct Case {
        uint32_t start, end;
        double seconds;
        uint32_t mhz;
    } cases[] = {
        {0, 9996000, 0.01, 1000},               // 999.6 MHz
        {0, 9994000, 0.01, 999},                // 999.4 MHz
        {0xFFFFFF00u, 0x00000100u, 1e-6, 512},  // the low half wrapped between the readings
        {0x80000000u, 0x7FFFFFFFu, 2.0, 2147},  // a difference above 2^31 stays positive
        {500, 500, 0.01, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PassMhz(c.start, c.end, c.seconds), c.mhz) << c.start << " " << c.end << " " << c.seconds;
}

// A counter and a timer under the test's control: per pass, the first counter reading is the
// start and every later one start + ticks; the timer reads the listed times in turn.
struct FakeClocks {
    std::vector<uint32_t> starts;
    std::vector<uint32_t> ticks;
    std::vector<double> elapsed;  // the same readings in every pass but those below
    std::map<int, std::vector<double>> elapsedInPass;
    int pass = -1;
    int counterReads = 0;
    size_t timerReads = 0;
};
FakeClocks Fake;

void FakeStart()
{
    ++Fake.pass;
    Fake.counterReads = 0;
    Fake.timerReads = 0;
}

double FakeElapsed()
{
    auto own = Fake.elapsedInPass.find(Fake.pass);
    const std::vector<double> &readings = own != Fake.elapsedInPass.end() ? own->second : Fake.elapsed;
    size_t i = Fake.timerReads < readings.size() ? Fake.timerReads : readings.size() - 1;
    ++Fake.timerReads;
    return readings[i];
}

uint32_t FakeCounter()
{
    uint32_t start = Fake.starts[Fake.pass];
    return Fake.counterReads++ == 0 ? start : start + Fake.ticks[Fake.pass];
}

const ClockReaders FakeReaders = {FakeStart, FakeElapsed, FakeCounter};

TEST(BestOfTenMhzTest, TheBestOfTenPassesWins)
{
    Fake = FakeClocks{};
    Fake.starts.assign(10, 7);
    Fake.ticks.assign(10, 5000000);  // 500 MHz
    Fake.ticks[6] = 9996000;         // 999.6 MHz in one pass only
    Fake.ticks[9] = 4000000;
    Fake.elapsed = {0.0, 0.01};
    EXPECT_EQ(BestOfTenMhz(FakeReaders), 1000u);
    EXPECT_EQ(Fake.pass, 9);  // ten passes
}

TEST(BestOfTenMhzTest, UsesTheLastTimerReadingOfEachPass)
{
    Fake = FakeClocks{};
    Fake.starts.assign(10, 0xFFFF0000u);  // every pass wraps the low half
    Fake.ticks.assign(10, 20000000);
    Fake.elapsed = {0.0, 0.004, 0.008, 0.02};
    EXPECT_EQ(BestOfTenMhz(FakeReaders), 1000u);
    EXPECT_EQ(Fake.timerReads, 4u);
}

// A pass that is past its window at the first reading has no end reading of its own, and one
// the scheduler stopped may pair readings of different moments: neither may win.
TEST(BestOfTenMhzTest, PassesWithoutASoundEndReadingAreNotCounted)
{
    Fake = FakeClocks{};
    for (uint32_t pass = 0; pass < 10; ++pass)
        Fake.starts.push_back(7 + pass * 100000000u);
    Fake.ticks.assign(10, 5000000);  // 500 MHz in every sound pass
    Fake.elapsed = {0.0, 0.01};
    Fake.elapsedInPass[0] = {0.02};   // before any end reading exists
    Fake.elapsedInPass[4] = {0.015};  // the last pass's end reading is still held
    Fake.ticks[7] = 3000000000u;
    Fake.elapsedInPass[7] = {0.0, 0.004, 0.5};  // 6000 MHz over a pass stopped for half a second
    EXPECT_EQ(BestOfTenMhz(FakeReaders), 500u);
    EXPECT_EQ(Fake.pass, 9);

    Fake = FakeClocks{};
    Fake.starts.assign(10, 7);
    Fake.ticks.assign(10, 5000000);
    Fake.elapsed = {0.03};  // no pass is sound: nothing is measured
    EXPECT_EQ(BestOfTenMhz(FakeReaders), 0u);
}

TEST(IntervalTimerTest, ReadingDoesNotRestartTheClock)
{
    IntervalTimer::Start();
    Sleep(20);
    double first = IntervalTimer::ElapsedSeconds();
    EXPECT_EQ(LastElapsed, first);
    double second = IntervalTimer::ElapsedSeconds();
    EXPECT_GE(first, 0.02);
    EXPECT_GE(second, first);
    IntervalTimer::Start();
    EXPECT_LT(IntervalTimer::ElapsedSeconds(), first);
}

}  // namespace
