#pragma once
// Helpers of the board and launcher suites: a game session on a starter
// level with the board revealed, the board read back as map rows, the
// missiles in flight and the sounds the pieces play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calvost/board/ACorner.h"
#include "calvost/board/AVellquorr.h"
#include "calvost/board/AVellquorrMgr.h"
#include "calvost/vehicles/ALauncher.h"
#include "calvost/vehicles/AMissle.h"
#include "support/session/GameSession.h"
#include "support/session/Replay.h"
#include "win32/BSound.h"

namespace vqtest {

inline const CFixed kBoardLimit = CFixed(30);

// Key codes of the launcher.
enum LauncherKey : int { KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40 };

// The shown links as map rows: "B" east, "C" south, "D" both, "0" none.
inline std::vector<std::string> Layout(const AVellquorrMgr& board)
{
    std::vector<std::string> rows;
    for (int r = 0; r < board.nRows; ++r) {
        std::string row;
        for (int c = 0; c < board.nCols; ++c) {
            const AVellquorr* east = board.GetLink(r, c, AVellquorrMgr::kHorizontal);
            const AVellquorr* south = board.GetLink(r, c, AVellquorrMgr::kVertical);
            const bool e = east && !east->bHidden, s = south && !south->bHidden;
            row += e && s ? 'D' : e ? 'B' : s ? 'C' : '0';
        }
        rows.push_back(row);
    }
    return rows;
}

// Live missiles of the scene, front first.
inline std::vector<AMissle*> Missiles(CScene& scene)
{
    std::vector<AMissle*> found;
    for (CActor* actor = scene.pFirstActor; actor; actor = actor->pNext)
        if (actor->nKind == KIND_MISSILE && !actor->bDead)
            found.push_back(static_cast<AMissle*>(actor));
    return found;
}

inline bool Playing(BSound* sound) { return sound && sound->IsPlaying(); }

inline void StopBoardSounds()
{
    for (BSound* sound : {AVellquorrMgr::GetMoveSound(), AVellquorr::GetBlockedSound()})
        if (sound)
            sound->Stop();
}

// A session on `level` with its board revealed and the round running.
class BoardSession {
public:
    explicit BoardSession(int level = 0, SessionSetup setup = {})
        : session(std::make_unique<GameSession>(setup))
    {
        Game().StartLevel(level);
        Reveal();
    }

    // Runs until the round runs and the map is shown.
    void Reveal()
    {
        EXPECT_TRUE(session->RunUntil([&] { return Board().bRevealed != 0; }, kBoardLimit));
        EXPECT_TRUE(session->RunUntilPhase(RoundPhase::Running, kBoardLimit));
        StopBoardSounds();
    }

    // The launcher moved to client (x, y), a press of the key towards
    // `direction`, then frames until the missile is gone.
    void Fire(int x, int y, char direction)
    {
        session->MouseMove(x, y);
        session->Press(KeyOf(direction));
        EXPECT_TRUE(session->RunUntil([&] { return Missiles(Game()).empty(); }, CFixed(2)));
    }

    GameSession& Session() { return *session; }
    AGameCalvost& Game() { return session->Game(); }
    AVellquorrMgr& Board() { return *session->Game().pVellquorrMgr; }
    ALauncher& Launcher() { return *session->Game().pLauncher; }

private:
    std::unique_ptr<GameSession> session;
};

}  // namespace vqtest
