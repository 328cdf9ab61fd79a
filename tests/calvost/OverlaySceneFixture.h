#pragma once
// An overlay scene opened over the paused game of a headless session, as
// the game opens it: made on top, loaded, started. The scene is deleted
// before the session, and its end request is read from the screen.
#include <gtest/gtest.h>

#include <memory>

#include "common/CActorFade.h"
#include "common/CScreen.h"
#include "support/session/GameSession.h"

template <typename Scene>
class OverlaySceneTest : public testing::Test {
protected:
    OverlaySceneTest() { session.Game().Pause(0); }

    ~OverlaySceneTest() override
    {
        pScene.reset();
        Screen().bSceneChangePending = 0;
        Screen().pEndScene = nullptr;
    }

    template <typename... Args>
    Scene& Open(Args... args)
    {
        pScene.reset();  // one at a time: the scenes share their pictures
        pScene = std::make_unique<Scene>(&Screen(), args...);
        pScene->Load();
        pScene->Start();
        return *pScene;
    }

    CScreen& Screen() { return *session.Game().pScreen; }

    // The screen holds this scene's end: code 0, resume flag 1.
    bool EndRequested()
    {
        CScreen& screen = Screen();
        return screen.bSceneChangePending && screen.pEndScene == pScene.get() && screen.nEndCode == 0 &&
               screen.bEndFlag == 1;
    }

    bool FadingOut() { return CActorFade::Instance() && CActorFade::Instance()->bFadingOut; }

    // Frames until the end is requested (the screen then runs no more
    // frames): their number, or -1 when none came within `limit` frames.
    int FramesToEnd(int limit)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            session.Step();
            if (Screen().bSceneChangePending) {
                EXPECT_TRUE(EndRequested()) << "the request is not this scene's end with code 0 and flag 1";
                EXPECT_TRUE(CActorFade::Instance()->bFadeOutDone) << "ended before its fade-out finished";
                return frame;
            }
        }
        return -1;
    }

    vqtest::GameSession session;
    std::unique_ptr<Scene> pScene;
};
