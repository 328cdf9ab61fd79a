// The launcher and its missiles on a running game scene: following the
// mouse with and without snapping, the keys, the firing window and the
// missile's flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "common/COptions.h"
#include "common/CScreen.h"

namespace {

using vqtest::BoardSession;
using vqtest::Missiles;

// Level 0: board x 199, y 174, pitch 58; full screen, so the mouse window
// is 10 < x < 640, 21 < y < 580.
constexpr int kBandY = 213;  // remainder 39: never snaps

struct FollowCase {
    const char* name;
    int mouseMoveMode;
    int x, y;
    int launcherX, launcherY;
    bool jumps;  // the cursor is moved to the launcher
};

// Each case starts with the launcher resting in cell (1, 6) at (586, 271).
TEST(Launcher, FollowsTheMouseAndSnapsAcrossTheRoads)
{
    const FollowCase cases[] = {
        {"in the band", 0, 199 + 58 + 39, kBandY, 296, kBandY, false},
        {"remainder 48 stays", 0, 199 + 58 + 48, kBandY, 305, kBandY, false},
        {"remainder 30 stays", 0, 199 + 58 + 30, kBandY, 287, kBandY, false},
        {"remainder 49 jumps to 31 of the next period", 0, 199 + 58 + 49, kBandY, 199 + 116 + 31, kBandY, true},
        {"remainder 29 jumps to 47 of the previous period", 0, 199 + 58 + 29, kBandY, 199 + 47, kBandY, true},
        {"just right of the board jumps to the left strip", 0, 199 + 10, kBandY, 199 - 58 + 47, kBandY, true},
        {"left of the board no jump back", 0, 199 - 58 + 10, kBandY, 151, kBandY, false},
        {"y remainder 49 jumps down", 0, 296, 174 + 58 + 49, 296, 174 + 116 + 31, true},
        {"y remainder 20 jumps up", 0, 296, 174 + 58 + 20, 296, 174 + 47, true},
        {"no jump near the bottom of the window", 0, 296, 174 + 6 * 58 + 49, 296, 571, false},
        {"x of 10 is outside the window", 0, 10, kBandY, 586, kBandY, false},
        {"x of 640 is outside the window", 0, 640, kBandY, 586, kBandY, false},
        {"y of 21 is outside the window", 0, 296, 21, 296, 271, false},
        {"free movement: no jumps", 1, 199 + 58 + 49, 174 + 58 + 20, 199 + 58 + 49, 174 + 58 + 20, false},
    };
    BoardSession s;
    ALauncher& launcher = s.Launcher();
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.Session().Options().nMouseMoveMode = c.mouseMoveMode;
        launcher.MoveTo(CFixed(586), CFixed(271), launcher.vPosition.z);
        s.Session().MouseMove(c.x, c.y);
        EXPECT_EQ(c.launcherX, launcher.GetX().ToInt());
        EXPECT_EQ(c.launcherY, launcher.GetY().ToInt());
        host::Point cursor{};
        s.Game().pScreen->GetCursorPos(&cursor);
        EXPECT_EQ(c.jumps ? c.launcherX : c.x, cursor.x);
        EXPECT_EQ(c.jumps ? c.launcherY : c.y, cursor.y);
    }
}

TEST(Launcher, ShownOverTheBoardHiddenOverThePanel)
{
    BoardSession s;
    ALauncher& launcher = s.Launcher();
    s.Session().MouseMove(300, kBandY);
    EXPECT_EQ(0, launcher.bHidden);
    s.Session().MouseMove(650, kBandY);
    EXPECT_EQ(1, launcher.bHidden);
    EXPECT_EQ(300, launcher.GetX().ToInt()) << "the panel does not move it";
    s.Session().MouseMove(649, kBandY);
    EXPECT_EQ(0, launcher.bHidden);
}

// Fired north from a channel, the missile starts 9 px above the launcher,
// one unit of depth behind it, and flies at 100 px/s.
TEST(Launcher, AMissileFliesAt100PixelsASecond)
{
    BoardSession s;
    s.Session().MouseMove(412, 387);  // cell (3, 3): no road above it until row 2
    s.Session().Press(vqtest::KEY_UP);
    std::vector<AMissle*> missiles = Missiles(s.Game());
    ASSERT_EQ(1u, missiles.size());
    AMissle* missile = missiles[0];
    EXPECT_EQ(412, missile->GetX().ToInt());
    EXPECT_EQ(387 - 9, missile->GetY().ToInt());
    EXPECT_EQ(CFixed(201), missile->vPosition.z);
    EXPECT_EQ(1, s.Launcher().nMissilesFired);
    s.Session().RunFor(CFixed::FromRaw(64));  // a quarter of a second
    EXPECT_EQ(CFixed(378 - 25), missile->GetY());
    EXPECT_EQ(412, missile->GetX().ToInt());
    EXPECT_EQ(0, missile->bExploded);
}

struct KeyCase {
    int key;
    int direction;  // 0: no missile
};

TEST(Launcher, EachDirectionKeyFiresItsWay)
{
    const KeyCase cases[] = {
        {38, DIR_N}, {'W', DIR_N}, {104, DIR_N}, {39, DIR_E}, {'D', DIR_E}, {102, DIR_E},
        {40, DIR_S}, {'S', DIR_S}, {98, DIR_S},  {37, DIR_W}, {'A', DIR_W}, {100, DIR_W},
        {101, 0},    {97, 0},
    };
    BoardSession s;
    ALauncher& launcher = s.Launcher();
    s.Session().MouseMove(296, 271);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.direction ? 0 : 1, launcher.KeyDown(c.key));
        EXPECT_EQ(c.direction ? 0 : 1, ALauncher::KeyUp(c.key));
        std::vector<AMissle*> missiles = Missiles(s.Game());
        ASSERT_EQ(c.direction ? 1u : 0u, missiles.size());
        if (c.direction) {
            EXPECT_EQ(uint32_t(c.direction), missiles[0]->nDirection);
            missiles[0]->Kill();
        }
    }
}

// One missile per press, only while the round runs and the cursor is over
// the play area; a held key fires again only after its release.
TEST(Launcher, TheFiringWindow)
{
    BoardSession s;
    vqtest::GameSession& session = s.Session();
    ALauncher& launcher = s.Launcher();
    session.MouseMove(296, 271);
    session.KeyDown(vqtest::KEY_UP);
    session.KeyDown(vqtest::KEY_UP);  // held: the latch holds
    EXPECT_EQ(1, launcher.nMissilesFired);
    session.KeyUp(vqtest::KEY_UP);
    session.Press(vqtest::KEY_UP);
    EXPECT_EQ(2, launcher.nMissilesFired);
    EXPECT_EQ(2, s.Game().GetMissilesFired());

    // Over the panel no missile, though the latch is set.
    session.MouseMove(700, 271);
    session.KeyDown(vqtest::KEY_LEFT);
    session.MouseMove(296, 271);
    session.KeyDown(vqtest::KEY_LEFT);
    EXPECT_EQ(2, launcher.nMissilesFired);
    session.KeyUp(vqtest::KEY_LEFT);

    // Paused: nothing.
    s.Game().Pause(0);
    session.Press(vqtest::KEY_DOWN);
    s.Game().Resume();
    EXPECT_EQ(2, launcher.nMissilesFired);

    // A key pressed in the countdown does not fire when the round begins.
    s.Game().StartLevel(0);
    EXPECT_EQ(0, launcher.nMissilesFired) << "counted per round";
    session.MouseMove(296, 271);
    session.KeyDown(vqtest::KEY_RIGHT);
    ASSERT_TRUE(session.RunUntilPhase(vqtest::RoundPhase::Running, vqtest::kBoardLimit));
    session.Step(4);
    EXPECT_EQ(0, launcher.nMissilesFired);
    session.KeyUp(vqtest::KEY_RIGHT);
    session.Press(vqtest::KEY_RIGHT);
    EXPECT_EQ(1, launcher.nMissilesFired);
}

// Started in a window, the cursor must also lie inside the client area's
// rows 1 to 575 for a missile to be fired.
TEST(Launcher, InAWindowTheCursorMustBeOverTheClientArea)
{
    struct WindowCase {
        int x, y;
        bool fires;
    };
    const WindowCase cases[] = {{300, 0, false}, {300, 1, true},    {300, 575, true},
                                {300, 576, false}, {649, 300, true}, {650, 300, false}};
    BoardSession s;
    s.Session().Options().nMouseMoveMode = 1;  // no jump moves the cursor
    const int32_t fullscreen = COptions::bFullscreenAtStart;
    COptions::bFullscreenAtStart = 0;
    ALauncher& launcher = s.Launcher();
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const int fired = launcher.nMissilesFired;
        s.Session().MouseMove(c.x, c.y);
        launcher.KeyDown(vqtest::KEY_LEFT);
        ALauncher::KeyUp(vqtest::KEY_LEFT);
        EXPECT_EQ(fired + (c.fires ? 1 : 0), launcher.nMissilesFired);
    }
    COptions::bFullscreenAtStart = fullscreen;
}

// A missile that leaves the board area is removed in that frame.
TEST(Launcher, AMissileLeavingTheBoardIsRemoved)
{
    BoardSession s;
    s.Session().Options().nMouseMoveMode = 1;
    s.Session().MouseMove(630, 30);  // above the board: nothing in the way east
    s.Session().Press(vqtest::KEY_RIGHT);
    ASSERT_EQ(1u, Missiles(s.Game()).size());
    CFixed farthest;
    const bool gone = s.Session().RunUntil(
        [&] {
            const std::vector<AMissle*> missiles = Missiles(s.Game());
            if (!missiles.empty())
                farthest = missiles[0]->GetX();
            return missiles.empty();
        },
        CFixed(1));
    EXPECT_TRUE(gone);
    EXPECT_LE(farthest, CFixed(660));
    EXPECT_GT(farthest, CFixed(660) - CFixed::FromRaw(800)) << "it flew on to the edge";
}

}  // namespace
