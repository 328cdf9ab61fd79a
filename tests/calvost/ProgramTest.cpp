// The game's program headless, run as the entry point runs it: the intro
// hands over to the game scene, the first start opens the help scene, the
// overlays open by their keys and close again, the quit dialog is answered
// both ways, a quit with scenes open ends them one per idle step, and the
// options survive a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calvost/app/AAppCalvost.h"
#include "calvost/app/AScreenCalvost.h"
#include "calvost/board/AMudMgr.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "common/COptions.h"
#include "host/host.h"
#include "host/host_test.h"
#include "support/TestEnv.h"
#include "support/session/Replay.h"

namespace {

namespace fs = std::filesystem;

// One idle step of the program: its number and the screen.
using Hook = std::function<void(int frame, AScreenCalvost& screen)>;

class ProbeScreen : public AScreenCalvost {
public:
    explicit ProbeScreen(Hook hook) : onFrame(std::move(hook)) {}
    void Tick() override
    {
        onFrame(nFrames++, *this);
        AScreenCalvost::Tick();
    }
    Hook onFrame;
    int nFrames = 0;
};

class ProbeApp : public AAppCalvost {
public:
    explicit ProbeApp(Hook hook) : onFrame(std::move(hook)) {}

protected:
    CScreen* MakeScreen() override { return new ProbeScreen(onFrame); }

private:
    Hook onFrame;
};

constexpr int kLastFrame = 1200;  // 75 s of program time

int TopKind() { return pTopScene ? pTopScene->nKind : 0; }
AGameCalvost* GameOf(AScreenCalvost& screen)
{
    return screen.pScene && screen.pScene->nKind == SCENE_GAME ? static_cast<AGameCalvost*>(screen.pScene) : nullptr;
}

// A click skips the intro (after the first run) and does the game no harm.
void SkipIntro(int frame, AScreenCalvost& screen)
{
    if (frame > 4 && TopKind() == SCENE_INTRO) {
        host::test::inject_mouse_button(screen.hWnd, 1, true, 300, 300);
        host::test::inject_mouse_button(screen.hWnd, 1, false, 300, 300);
    }
}

void Key(host::Hwnd window, int key)
{
    host::test::inject_key(window, key, true);
    host::test::inject_key(window, key, false);
}

class Program : public testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = fs::current_path();
        fs::current_path(vqtest::MakeTempDir("elsewhere"));
        store = vqtest::MakeTempDir("store") + "/registry.txt";
    }
    void TearDown() override { fs::current_path(oldCwd); }

    // A new process on the same store: the host starts afresh.
    void StartHost(bool firstRun)
    {
        COptions::bFullscreenLatched = 0;
        COptions::bFullscreenAtStart = 0;
        host::Config config = vqtest::HeadlessConfig();
        config.store_path = store;
        ASSERT_TRUE(host::init(config));
        ASSERT_TRUE(vqtest::StoreConfigValue("Fullscreen", 0));
        if (!firstRun) {
            ASSERT_TRUE(vqtest::StoreConfigValue("FirstTimeRun", 0));
        }
    }

    // Runs the program as the entry point does; each idle step advances the
    // clock by 1/16 s. A program still running at the last step fails.
    int Run(bool firstRun, Hook script)
    {
        StartHost(firstRun);
        auto* app = new ProbeApp([script](int frame, AScreenCalvost& screen) {
            host::test::advance_clock(62'500'000);
            script(frame, screen);
            if (frame == kLastFrame) {
                ADD_FAILURE() << "still running";
                g_pApplication->Quit(99);
            }
        });
        g_pApplication = app;
        app->hInstance = host::module_instance();
        const int code = app->Init() ? app->Run() : -1;
        delete app;
        g_pApplication = nullptr;
        host::shutdown();
        return code;
    }

    static uint32_t Stored(const char* name)
    {
        uint32_t value = 0xFFFFFFFF;
        vqtest::ReadConfigValue(name, &value);
        return value;
    }

    fs::path oldCwd;
    std::string store;
};

TEST_F(Program, FirstStartPlaysTheIntroThenOpensHelpOverTheGame)
{
    std::vector<int> mainKinds;
    bool helpOverGame = false;
    const int code = Run(true, [&](int, AScreenCalvost& screen) {
        if (screen.pScene && (mainKinds.empty() || mainKinds.back() != screen.pScene->nKind))
            mainKinds.push_back(screen.pScene->nKind);
        if (GameOf(screen) && TopKind() == SCENE_HELP && !helpOverGame) {
            helpOverGame = true;
            host::test::inject_close(screen.hWnd);
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ((std::vector<int>{SCENE_INTRO, SCENE_GAME}), mainKinds);
    EXPECT_TRUE(helpOverGame);
    host::Config config = vqtest::HeadlessConfig();
    config.store_path = store;
    ASSERT_TRUE(host::init(config));
    EXPECT_EQ(0u, Stored("FirstTimeRun"));
    EXPECT_EQ(0u, Stored("RoundEasy")) << "the level reached is stored at the end";
    host::shutdown();
}

// Escape opens the quit dialog; N resumes, Y quits.
TEST_F(Program, QuitDialogAnsweredBothWays)
{
    enum { kWaitGame, kFirstAsk, kResumed, kSecondAsk, kQuitting } step = kWaitGame;
    int since = 0;
    const int code = Run(false, [&](int frame, AScreenCalvost& screen) {
        AGameCalvost* game = GameOf(screen);
        switch (step) {
        case kWaitGame:
            SkipIntro(frame, screen);
            if (game && game->bSlidersLive) {
                Key(screen.hWnd, host::VK_ESCAPE);
                step = kFirstAsk;
            }
            break;
        case kFirstAsk:
            if (TopKind() == SCENE_DIALOG && game->bPaused) {
                Key(screen.hWnd, 'N');
                step = kResumed;
                since = frame;
            }
            break;
        case kResumed:
            if (TopKind() == SCENE_GAME && frame > since + 2) {
                EXPECT_EQ(0, game->bPaused);
                EXPECT_EQ(nullptr, game->pQuitDialog);
                Key(screen.hWnd, host::VK_ESCAPE);
                step = kSecondAsk;
            }
            break;
        case kSecondAsk:
            if (TopKind() == SCENE_DIALOG) {
                Key(screen.hWnd, 'Y');
                step = kQuitting;
            }
            break;
        case kQuitting:
            break;
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ(kQuitting, step);
}

// Each overlay opens by its key over the paused game and closes again.
TEST_F(Program, OverlaysOpenByTheirKeysAndClose)
{
    struct Overlay {
        int key, kind, closeKey;
    };
    const std::vector<Overlay> overlays = {
        {'H', SCENE_HELP, host::VK_ESCAPE}, {'O', SCENE_OPTIONS, host::VK_ESCAPE}, {'N', SCENE_STATS, host::VK_RETURN}};
    size_t next = 0;
    bool open = false, closing = false;
    std::vector<int> seen;
    const int code = Run(false, [&](int frame, AScreenCalvost& screen) {
        AGameCalvost* game = GameOf(screen);
        if (!game) {
            SkipIntro(frame, screen);
            return;
        }
        if (frame % 8)
            return;  // let fades run
        if (next == overlays.size()) {
            host::test::inject_close(screen.hWnd);
            return;
        }
        const Overlay& overlay = overlays[next];
        if (!open && TopKind() == SCENE_GAME && game->bSlidersLive && !game->bPaused) {
            Key(screen.hWnd, overlay.key);
            open = true;
        } else if (open && !closing && TopKind() == overlay.kind) {
            seen.push_back(overlay.kind);
            EXPECT_EQ(1, game->bPaused);
            Key(screen.hWnd, overlay.closeKey);  // once: a second press restarts the fade
            closing = true;
        } else if (closing && TopKind() == SCENE_GAME) {
            open = closing = false;
            ++next;
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ((std::vector<int>{SCENE_HELP, SCENE_OPTIONS, SCENE_STATS}), seen);
}

// Distractions switched off in the options reach the board and the panel:
// the level starts again with its mud hidden, and the panel's count drops
// at once.
TEST_F(Program, DistractionsChosenInTheOptionsReachTheBoardAndThePanel)
{
    const auto names = vqtest::LevelSourceNames();
    int level = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].find("slippery-loops") != std::string::npos)
            level = int(i);
    ASSERT_GT(level, 0);
    enum Step { kWaitRound, kOpened, kChosen, kClosed, kDone } step = kWaitRound;
    int panelAfterClose = -1, mudHidden = -1;
    const int code = Run(false, [&](int frame, AScreenCalvost& screen) {
        if (frame == 0) {
            vqtest::StoreConfigValue("Distractions", 1);
            vqtest::StoreConfigValue("Difficulty", 0);
            vqtest::StoreConfigValue("RoundEasy", uint32_t(level));
            g_pApplication->GetOptions()->Load();
        }
        AGameCalvost* game = GameOf(screen);
        if (!game) {
            SkipIntro(frame, screen);
            return;
        }
        if (frame % 8)
            return;  // let fades run
        AMudMgr* mud = game->pMudMgr;
        switch (step) {
        case kWaitRound:
            if (TopKind() == SCENE_GAME && game->bSlidersLive && !game->bPaused && mud->AllPlaced()) {
                EXPECT_EQ(0, mud->rgpItem[0]->bHidden);
                EXPECT_EQ(1, game->Panel()->GetDistractions());
                Key(screen.hWnd, 'O');
                step = kOpened;
            }
            break;
        case kOpened:
            if (TopKind() == SCENE_OPTIONS) {
                Key(screen.hWnd, 'D');
                Key(screen.hWnd, host::VK_RETURN);
                step = kChosen;
            }
            break;
        case kChosen:
            if (TopKind() == SCENE_GAME) {
                panelAfterClose = game->Panel()->GetDistractions();
                step = kClosed;
            }
            break;
        case kClosed:
            if (mud->AllPlaced()) {
                mudHidden = mud->rgpItem[0]->bHidden;
                step = kDone;
            }
            break;
        case kDone:
            host::test::inject_close(screen.hWnd);
            break;
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ(kDone, step);
    EXPECT_EQ(0, panelAfterClose);
    EXPECT_EQ(1, mudHidden);
}

// With [game, help, dialog] the close box ends the dialog on one idle
// step, help on the next, then the program.
TEST_F(Program, QuitEndsTheScenesAboveTheGameOnePerStep)
{
    std::vector<int> topAtStep;
    bool closing = false;
    const int code = Run(false, [&](int frame, AScreenCalvost& screen) {
        AGameCalvost* game = GameOf(screen);
        if (closing) {
            topAtStep.push_back(TopKind());
            return;
        }
        if (!game) {
            SkipIntro(frame, screen);
            return;
        }
        if (TopKind() == SCENE_GAME && game->bSlidersLive && !game->bHelpRequested)
            Key(screen.hWnd, 'H');
        if (TopKind() == SCENE_HELP) {
            game->ShowQuitDialog();
            host::test::inject_close(screen.hWnd);
            closing = true;
        }
    });
    EXPECT_EQ(0, code);
    // The close arrives with the next messages; then one scene goes a step.
    ASSERT_GE(topAtStep.size(), 2u);
    EXPECT_EQ(SCENE_DIALOG, topAtStep[0]);
    EXPECT_EQ(SCENE_HELP, topAtStep[1]);
}

TEST_F(Program, OptionsSurviveARestart)
{
    EXPECT_EQ(0, Run(false, [](int frame, AScreenCalvost& screen) {
        if (frame == 2) {
            COptions* options = g_pApplication->GetOptions();
            options->nDistractions = 2;
            options->nMouseMoveMode = 1;
            options->nEffBonusMode = 0;
            options->Save();
            host::test::inject_close(screen.hWnd);
        }
    }));
    int distractions = -1, mouseMode = -1, effBonus = -1;
    EXPECT_EQ(0, Run(false, [&](int frame, AScreenCalvost& screen) {
        if (frame == 2) {
            const COptions* options = g_pApplication->GetOptions();
            distractions = options->nDistractions;
            mouseMode = options->nMouseMoveMode;
            effBonus = options->nEffBonusMode;
            host::test::inject_close(screen.hWnd);
        }
    }));
    EXPECT_EQ(2, distractions);
    EXPECT_EQ(1, mouseMode);
    EXPECT_EQ(0, effBonus);
}

}  // namespace
