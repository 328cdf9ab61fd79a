/*
 * Pins the displayed text and the arithmetic of the number widgets, from the two formatting
 * functions up to CNumber, CScore and CClock. The fixtures build on each other: NumberTest
 * prepares the label description, ScoreTest adds a recording status panel and a score, and
 * ClockTest adds a clock. Tests drive the widgets by hand through Refresh, Update or Tick, so each
 * expected value belongs to a known number of steps. Calls made on the panel land in
 * RecordingStatus, where they are counted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/CClock.h"
#include "common/CNumber.h"
#include "common/CScore.h"
#include "common/CStatus.h"
#include "WidgetFixture.h"

namespace {

using vqtest::At;

std::string Digits(int value, int count, int leadingZeros)
{
    char text[16];
    FormatDigits(text, value, count, leadingZeros);
    return text;
}

std::string Seconds(int seconds)
{
    char text[16];
    FormatSeconds(text, seconds);
    return text;
}

TEST(FormatDigits, WritesCountDigitsClampedToWhatTheyCanShow)
{
    // A count of n caps the value at n nines, so 1234 in 3 digits gives 999. Ten nines exceed an
    // int, so INT_MAX passes unchanged. A count of zero or less gives an empty text.
    struct Case {
        int value, count, zeros;
        const char* text;
    } cases[] = {
        {42, 5, 1, "00042"}, {42, 5, 0, "42"},   {0, 3, 0, "0"},     {0, 3, 1, "000"},
        {105, 3, 0, "105"},  {7, 1, 0, "7"},     {42, 0, 1, ""},     {42, -2, 0, ""},
        {1234, 3, 0, "999"}, {-5, 3, 1, "000"},  {INT_MAX, 10, 0, "2147483647"},
        {12, 12, 1, "000000000012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Digits(c.value, c.count, c.zeros)) << c.value << " in " << c.count;
}

TEST(FormatSeconds, ShowsHoursAndMinutesOnlyWhenNeededAndClamps)
{
    // The cap is 99 * 3600 + 59 * 60 + 59 = 359999 seconds. Below a minute the text keeps its
    // colon, as in :05.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {
        {0, ":00"},        {5, ":05"},           {59, ":59"},          {60, "01:00"},
        {75, "01:15"},     {3599, "59:59"},      {3600, "01:00:00"},   {3675, "01:01:15"},
        {359999, "99:59:59"}, {400000, "99:59:59"}, {-5, ":00"},      {INT_MIN, ":00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Seconds(c.seconds)) << c.seconds;
}

class NumberTest : public vqtest::WidgetTest {
protected:
    ButtonTextDesc text;
    ButtonBehaviourDesc behaviour;

    NumberTest()
    {
        text.nMaxLength = 11;
        text.nHAlign = 2;
    }
};

TEST_F(NumberTest, NumberClampsToItsDigitsAndSaturates)
{
    CNumber eight(scene, At(10, 10), text, behaviour, 8, nullptr);
    eight.Set(123456789);
    EXPECT_EQ(99999999, eight.GetValue());
    eight.Set(-3);
    EXPECT_EQ(0, eight.GetValue());

    CNumber ten(scene, At(10, 40), text, behaviour, 10, nullptr);
    ten.Set(INT_MAX - 10);
    ten.Add(100);
    EXPECT_EQ(INT_MAX, ten.GetValue()) << "saturates, never wraps negative";
    // INT_MAX + INT_MIN is -1, which is clamped to 0.
    ten.Add(INT_MIN);
    EXPECT_EQ(0, ten.GetValue());

    // The digit count itself is held between 1 and 10: 25 becomes 10, and 0 becomes one digit with
    // 9 as the largest value.
    CNumber clamped(scene, At(10, 70), text, behaviour, 25, nullptr);
    EXPECT_EQ(10, clamped.nDigits);
    CNumber none(scene, At(10, 100), text, behaviour, 0, nullptr);
    EXPECT_EQ(9, none.nMax);
}

TEST_F(NumberTest, TextChangesOnlyOnRefreshOfADirtyValue)
{
    CNumber number(scene, At(10, 10), text, behaviour, 5, nullptr);
    EXPECT_STREQ("0", number.pButton->GetText());
    EXPECT_TRUE(number.pButton->bPinned);
    number.Add(42);
    EXPECT_STREQ("0", number.pButton->GetText());
    number.Refresh();
    EXPECT_STREQ("42", number.pButton->GetText());
    number.nValue = 7;  // not dirty: the display stays
    number.Refresh();
    EXPECT_STREQ("42", number.pButton->GetText());
}

// Records the panel calls the score and the clock make.
class RecordingStatus : public CStatus {
public:
    RecordingStatus() : CStatus(nullptr) {}
    // Forwards to the base class so that its own threshold handling still runs. The three handlers
    // below replace theirs and only count.
    void CheckBonusThreshold(int score) override
    {
        checked.push_back(score);
        CStatus::CheckBonusThreshold(score);
    }
    void OnTimeOut() override { ++nTimeOuts; }
    void OnScoreCounted() override { ++nCounted; }
    void OnClockInterval() override { ++nIntervals; }

    std::vector<int> checked;
    int nTimeOuts = 0;
    int nCounted = 0;
    int nIntervals = 0;
};

class ScoreTest : public NumberTest {
protected:
    RecordingStatus status;
    // The status must be declared before the score, because members are built in that order and
    // the score takes its address. The destructor body deletes the score while the status still
    // exists.
    CScore* score = new CScore(scene, &status, At(10, 10), text, behaviour, 8);
    ~ScoreTest() override { delete score; }

    std::vector<int> Steps(int updates)
    {
        std::vector<int> values;
        for (int i = 0; i < updates; ++i) {
            score->Update();
            values.push_back(score->GetValue());
        }
        return values;
    }
};

TEST_F(ScoreTest, QueueCountsInSlicesAndANegativeRemainderIsCountedBack)
{
    EXPECT_EQ((std::vector<int>{1000, 1000}), (score->Set(1000), Steps(2))) << "1000 queued with slice 0 adds nothing";
    // Four slices of 25 leave 10, so the fifth update adds just 10 and the sixth nothing.
    score->AddPoints(110, 1, 25);
    EXPECT_EQ((std::vector<int>{1025, 1050, 1075, 1100, 1110, 1110}), Steps(6));
    // A negative queue is taken in full slices: -110 becomes -85, -60, -35, -10 and then +15. The
    // fifth update therefore overshoots to 985, and the sixth adds the 15 back.
    score->AddPoints(-110, 1, 25);
    EXPECT_EQ((std::vector<int>{1085, 1060, 1035, 1010, 985, 1000, 1000}), Steps(7));
    EXPECT_STREQ("1000", score->pButton->GetText());
}

TEST_F(ScoreTest, ASecondQueuedAmountReplacesTheFirst)
{
    score->AddPoints(100, 1, 10);
    Steps(1);
    // The 90 points still queued are dropped: 10 + 30 gives 40, where a joined queue would reach
    // 60 after five more slices of 10.
    score->AddPoints(30, 1, 10);
    Steps(5);
    EXPECT_EQ(40, score->GetValue());
}

TEST_F(ScoreTest, EveryAdditionRunsTheThresholdCheck)
{
    score->AddPoints(50, 1, 25);
    Steps(3);
    EXPECT_EQ((std::vector<int>{25, 50}), status.checked) << "an empty queue adds nothing";
}

TEST_F(ScoreTest, LevelBonusIsAddedOnceWhenAllowed)
{
    score->RequestLevelBonus();
    Steps(2);
    EXPECT_EQ(10000, score->GetValue()) << "level number 1 without a game scene";
    status.bLevelBonusEnabled = 0;
    score->RequestLevelBonus();
    Steps(1);
    EXPECT_EQ(10000, score->GetValue());
}

TEST_F(ScoreTest, CountUpAddsTheQueuePerStepAndReportsOnce)
{
    status.bCountUpFromClock = 0;
    score->StartCountUp();
    EXPECT_EQ(25, score->nCountLength);
    // 25 steps of 1000 empty the queue, but the report comes only in an update after the last
    // addition.
    Steps(25);
    EXPECT_EQ(25000, score->GetValue());
    EXPECT_EQ(0, status.nCounted);
    Steps(2);
    EXPECT_EQ(1, status.nCounted);

    score->StartCountUp();
    score->bQuickCount = 1;
    Steps(1);
    EXPECT_EQ(50000, score->GetValue());
}

class ClockTest : public ScoreTest {
protected:
    // Call this once per test, since the destructor deletes only the clock stored last. It runs
    // before the ScoreTest destructor, so the clock goes while the status is alive.
    CClock* Clock(int digits, int countUp, int start)
    {
        clock = new CClock(scene, &status, At(10, 60), text, behaviour, digits, nullptr, countUp, start);
        return clock;
    }
    ~ClockTest() override { delete clock; }
    CClock* clock = nullptr;
};

TEST_F(ClockTest, FormatsByDigits)
{
    // The digit count picks the layout whatever the value: 1 and 2 show seconds, 3 and 4 add
    // minutes, 5, 6 and 9 add hours. It also caps the value, so 75 seconds shows as :09 with one
    // digit.
    struct Case {
        int digits, seconds;
        const char* text;
    } cases[] = {
        {1, 75, ":09"},     {2, 75, ":59"},       {3, 75, "01:15"},      {4, 3599, "59:59"},
        {4, 4000, "59:59"}, {5, 3675, "01:01:15"}, {6, 400000, "99:59:59"}, {9, 5, "00:00:05"},
    };
    for (const Case& c : cases) {
        CClock made(scene, &status, At(10, 60), text, behaviour, c.digits, nullptr, 1, c.seconds);
        EXPECT_STREQ(c.text, made.pButton->GetText()) << c.digits << " digits, " << c.seconds << " s";
    }
}

TEST_F(ClockTest, CountsAtMostOneSecondPerFrameAndCatchesUp)
{
    Clock(4, 1, 0);
    clock->Tick(CFixed(5));
    EXPECT_EQ(0, clock->GetValue()) << "a stopped clock ignores ticks";
    clock->Start();
    // One second is 256 raw units, so 255 falls just short and one more unit completes it.
    clock->Tick(CFixed::FromRaw(255));
    EXPECT_EQ(0, clock->GetValue());
    clock->Tick(CFixed::FromRaw(1));
    EXPECT_EQ(1, clock->GetValue());
    // Three seconds arrive but one is counted. The other two stay pending, and the two empty ticks
    // below count them, 3 and then 4.
    clock->Tick(CFixed(3));
    EXPECT_EQ(2, clock->GetValue());
    clock->Tick(CFixed());
    clock->Tick(CFixed());
    EXPECT_EQ(4, clock->GetValue());
    EXPECT_STREQ("00:04", clock->pButton->GetText());
    clock->Tick(CFixed());
    EXPECT_EQ(4, clock->GetValue());
}

TEST_F(ClockTest, CountDownReportsTheTimeOutOnceAndStaysAtZero)
{
    Clock(4, 0, 3);
    clock->Start();
    for (int i = 0; i < 6; ++i)
        clock->Tick(CFixed(1));
    EXPECT_EQ(0, clock->GetValue());
    EXPECT_EQ(1, status.nTimeOuts);
    EXPECT_STREQ("00:00", clock->pButton->GetText());
}

TEST_F(ClockTest, StopsAtItsLargestValue)
{
    Clock(4, 1, 3598);
    clock->Start();
    for (int i = 0; i < 3; ++i)
        clock->Tick(CFixed(1));
    EXPECT_EQ(3599, clock->GetValue());
    EXPECT_STREQ("59:59", clock->pButton->GetText());
}

TEST_F(ClockTest, ResetGoesBackToTheStartOnlyWhenAsked)
{
    Clock(4, 1, 10);
    clock->Start();
    clock->Tick(CFixed(1));
    clock->bResetToStart = 0;
    // Even with the flag off, Reset stops the clock; only the value of 11 is kept.
    clock->Reset(0, 0);
    EXPECT_EQ(11, clock->GetValue());
    EXPECT_FALSE(clock->bRunning);
    clock->bResetToStart = 1;
    clock->Reset(0, 0);
    EXPECT_EQ(10, clock->GetValue());
}

TEST_F(ClockTest, AddShowsAtTheNextTickWithoutCountingAndIntervalsReport)
{
    Clock(4, 1, 0);
    clock->Start();
    clock->Add(30);
    clock->Tick(CFixed());
    EXPECT_EQ(30, clock->GetValue());
    EXPECT_STREQ("00:30", clock->pButton->GetText());
    clock->nInterval = 2;
    // An interval set while the clock runs reports at the first counted second, 31, and again two
    // seconds later at 33, but not at 32.
    clock->Tick(CFixed(1));
    EXPECT_EQ(1, status.nIntervals);
    clock->Tick(CFixed(1));
    EXPECT_EQ(1, status.nIntervals);
    clock->Tick(CFixed(1));
    EXPECT_EQ(2, status.nIntervals);
}

}  // namespace
