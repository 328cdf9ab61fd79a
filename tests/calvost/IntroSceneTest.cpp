// The intro played headless from the generated asset container with the
// manual clock: the title assembling itself, its sounds, the fade-out at
// 9.0 s and the end request; the skip rules; a broken sound or music piece;
// and the chunks of entry 0 that it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/ASceneIntro.h"
#include "common/CActorAnim.h"
#include "common/CActorSprite.h"
#include "common/CFileIFF.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CSpriteA.h"
#include "support/OptionsFixture.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "win32/BSound.h"
#include "win32/MFileSpec.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"
#include "win32/MRegistry.h"
#include "win32/MSoundManager.h"

namespace {

using vqtest::TestScreen;

const CFixed kStep = CFixed::FromRaw(16);  // 1/16 s a frame
constexpr int kIntroTime = 2304;          // 9.0 s in 1/256 s
constexpr int kSkipTime = 768;            // 3.0 s
constexpr int kLimit = 12 * 256;
// Entry 0: twelve pictures and strips, the music, three sounds.
constexpr int kMusicChunk = 12;
constexpr int kFirstSoundChunk = 13;
constexpr int kIntroChunks = 16;

struct IntroSetup {
    int firstRun = 0;
    // Windowed: a 794 x 575 client area showing the layout from (3, 13).
    bool windowed = false;
    // Where the asset container is read from; empty: beside the program.
    std::string assetDir;
};

// The intro alone on a headless screen, made and loaded as the game screen
// does, started, and stepped at 1/16 s; every sound that starts playing is
// noted and stopped again, so each start counts once.
class IntroRun {
public:
    explicit IntroRun(const IntroSetup& setup = {})
    {
        bUseSystemCursor = 1;
        const int width = setup.windowed ? 794 : 800, height = setup.windowed ? 575 : 600;
        pEngine = std::make_unique<vqtest::HeadlessEngine>(width, height, 22,
                                                           vqtest::MakeTempDir("intro") + "/registry.txt");
        TestScreen& screen = Screen();
        pApp = std::make_unique<vqtest::OptionsApp>();
        pApp->OpenRegistryKey();
        g_pApplication = pApp.get();
        pApp->pOptions = &options;
        options.bFirstTimeRun = setup.firstRun;
        options.bFullscreen = !setup.windowed;
        options.nMusic = options.nSfx = 50;

        MSoundManager::GetInstance()->Init(screen.hWnd, 2, 2, 22050, 16);
        MMusicManager::GetInstance()->Init(screen.hWnd, MSoundManager::GetInstance()->GetDirectSound(), 64, 8);
        OpenAssets(setup.assetDir.empty() ? VQ_RUNTIME_DIR : setup.assetDir);

        const CFixed origin = setup.windowed ? CFixed(3) : CFixed(), originY = setup.windowed ? CFixed(13) : CFixed();
        pIntro = new ASceneIntro(&screen, origin, originY, 0, 0, 1, 1);
        screen.pScene = pIntro;
        nLoadResult = pIntro->Load();
        pIntro->Start();
    }
    ~IntroRun()
    {
        TestScreen& screen = Screen();
        screen.StopMusic();
        delete pIntro;
        screen.pScene = nullptr;
        delete screen.pMusic;
        screen.pMusic = nullptr;
        MMusicManager::DestroyInstance();
        MSoundManager::DestroyInstance();
        g_pApplication = nullptr;
        pApp.reset();
        delete MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
        MRegistry::SetApplicationKey(0);
        pEngine.reset();
        bUseSystemCursor = 1;
    }
    IntroRun(const IntroRun&) = delete;
    IntroRun& operator=(const IntroRun&) = delete;

    TestScreen& Screen() { return pEngine->Screen(); }
    ASceneIntro& Intro() { return *pIntro; }
    int LoadResult() const { return nLoadResult; }
    int Time() const { return nTime; }
    bool EndRequested() { return Screen().bSceneChangePending != 0; }

    void Step()
    {
        Screen().RunFrame(kStep);
        nTime += kStep.GetRaw();
        for (int n = 1; n <= ASceneIntro::kSoundCount; ++n) {
            BSound* sound = ASceneIntro::GetSound(n);
            if (sound && sound->IsPlaying()) {
                rgPlays[n - 1].push_back(nTime);
                sound->Stop();
            }
        }
        if (fadeOutAt < 0 && pIntro->IsFadingOut())
            fadeOutAt = nTime;
    }
    // Frames until `time` (1/256 s) has passed.
    void RunTo(int time)
    {
        while (nTime < time)
            Step();
    }
    // Frames until the intro asks to be ended; false when it does not
    // within 12 s.
    bool RunToEnd()
    {
        while (!EndRequested()) {
            if (nTime >= kLimit)
                return false;
            Step();
        }
        return true;
    }

    // The game times at which sound n (1..3) started.
    const std::vector<int>& Plays(int n) const { return rgPlays[n - 1]; }
    int fadeOutAt = -1;

private:
    void OpenAssets(const std::string& dir)
    {
        MFileSpec spec;
        std::snprintf(spec.szDir, sizeof spec.szDir, "%s", dir.c_str());
        spec.SetName("vellquorrassets.mm");
        Screen().pAssetMMFile = new CFileMM;
        if (Screen().pAssetMMFile->Open(spec, BFILE_READ_EXISTING) != MRES_OK)
            throw std::runtime_error("the build leaves vellquorrassets.mm in " + dir);
    }

    std::unique_ptr<vqtest::HeadlessEngine> pEngine;
    std::unique_ptr<vqtest::OptionsApp> pApp;
    COptions options;
    ASceneIntro* pIntro = nullptr;
    int nLoadResult = -1;
    int nTime = 0;
    std::vector<int> rgPlays[ASceneIntro::kSoundCount];
};

int Y(CActor* actor) { return actor->GetY().ToInt(); }
int X(CActor* actor) { return actor->GetX().ToInt(); }

// The final picture: the letters and words at their places, the moving
// plates gone, the plate, the word's end and the subtitle shown, J hidden.
void ExpectFinalPicture(ASceneIntro& intro, const std::string& context)
{
    SCOPED_TRACE(context);
    EXPECT_EQ(1, intro.bFinished);
    EXPECT_EQ(87, Y(intro.pasA));
    EXPECT_EQ(179, Y(intro.pasB));
    EXPECT_EQ(363, Y(intro.pasC));
    EXPECT_EQ(455, Y(intro.pasD));
    EXPECT_EQ(83, X(intro.pasE));
    EXPECT_EQ(444, X(intro.pasF));
    for (CActor* piece : {intro.pasA, intro.pasB, intro.pasC, intro.pasD, intro.pasE, intro.pasF})
        EXPECT_EQ(0, piece->bMoving);
    EXPECT_EQ(1, intro.paaM1->bHidden);
    EXPECT_EQ(1, intro.paaM2->bHidden);
    EXPECT_EQ(0, intro.pasG->bHidden);
    EXPECT_EQ(0, intro.pasH->bHidden);
    EXPECT_EQ(0, intro.pasI->bHidden);
    EXPECT_EQ(1, intro.pasJ->bHidden);
}

void ExpectEndRequest(IntroRun& run)
{
    EXPECT_EQ(0, bUseSystemCursor);
    EXPECT_EQ(&run.Intro(), run.Screen().pEndScene);
    EXPECT_EQ(0, run.Screen().nEndCode);
    EXPECT_EQ(1, run.Screen().bEndFlag);
}

// A piece's track from frame to frame: it moves there step by step and
// ends at its place. A strict piece heads for its place without passing it
// and, once there, stays; E is not strict, as it crosses with F and reaches
// its place a few pixels before F does, which puts it back.
struct Track {
    Track(int from, int to, bool heads = true) : start(from), rest(to), strict(heads) {}
    int start;
    int rest;
    bool strict;
    std::vector<int> seen;
    void Expect(const char* name) const
    {
        SCOPED_TRACE(name);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(start, seen.front());
        EXPECT_EQ(rest, seen.back());
        const int direction = rest > start ? 1 : -1;
        int distinct = 1;
        for (size_t i = 1; i < seen.size(); ++i) {
            distinct += seen[i] != seen[i - 1];
            if (!strict)
                continue;
            EXPECT_GE((seen[i] - seen[i - 1]) * direction, 0) << "frame " << i;
            EXPECT_GE((rest - seen[i]) * direction, 0) << "frame " << i;
        }
        EXPECT_GT(distinct, 5) << "it moves there, it does not jump";
    }
};

TEST(Intro, TheTitleAssemblesItselfThenFadesOutAtNineSecondsAndAsksToEnd)
{
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        IntroSetup setup;
        setup.windowed = windowed;
        IntroRun run(setup);
        ASSERT_EQ(0, run.LoadResult());
        ASceneIntro& intro = run.Intro();
        EXPECT_EQ(SCENE_INTRO, intro.nKind);
        EXPECT_EQ(0, intro.bPausable);
        EXPECT_EQ(0, run.Screen().bCursorShown);

        Track a{650, 87}, b{650, 179}, c{650, 363}, d{650, 455}, e{-612, 83, false}, f{-260, 444};
        int finishedAt = -1, wordsMovedBeforeDLanded = 0, jShown = 0;
        while (!run.EndRequested() && run.Time() < kLimit) {
            for (auto [track, value] : {std::pair{&a, Y(intro.pasA)}, {&b, Y(intro.pasB)}, {&c, Y(intro.pasC)},
                                        {&d, Y(intro.pasD)}, {&e, X(intro.pasE)}, {&f, X(intro.pasF)}})
                track->seen.push_back(value);
            wordsMovedBeforeDLanded += Y(intro.pasD) != 455 && (X(intro.pasE) != -612 || X(intro.pasF) != -260);
            jShown += !intro.pasJ->bHidden;
            EXPECT_EQ(1, bUseSystemCursor) << "before the end request, at " << run.Time();
            run.Step();
            if (finishedAt < 0 && intro.bFinished)
                finishedAt = run.Time();
        }
        ASSERT_TRUE(run.EndRequested());

        a.Expect("A");
        b.Expect("B");
        c.Expect("C");
        d.Expect("D");
        e.Expect("E");
        f.Expect("F");
        EXPECT_EQ(0, wordsMovedBeforeDLanded) << "the words cross once the letters have landed";
        EXPECT_EQ(0, jShown);
        ASSERT_GT(finishedAt, 0);
        EXPECT_LT(finishedAt, kIntroTime) << "F arrives before the time is up";
        ExpectFinalPicture(intro, "after the run");

        for (int n = 1; n <= 3; ++n)
            ASSERT_EQ(1u, run.Plays(n).size()) << "sound " << n;
        EXPECT_LT(run.Plays(1)[0], run.Plays(2)[0]) << "D lands before the words cross";
        EXPECT_LT(run.Plays(2)[0], run.Plays(3)[0]);
        EXPECT_EQ(kIntroTime, run.fadeOutAt);
        EXPECT_GT(run.Time(), run.fadeOutAt) << "the end waits for the fade-out";
        EXPECT_EQ(1, intro.IsFadeOutDone());
        ExpectEndRequest(run);
    }
}

enum class SkipInput { Key, LeftClick, RightClick };

struct SkipCase {
    const char* name;
    int firstRun;
    SkipInput input;
    int at;  // 1/256 s after the start
    int finished;
    int fadeOutAt;
    int plays[3];
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class IntroSkip : public testing::TestWithParam<SkipCase> {};

TEST_P(IntroSkip, AKeyOrALeftClickSkipsToTheFinalPictureExceptOnTheFirstRun)
{
    const SkipCase& c = GetParam();
    IntroSetup setup;
    setup.firstRun = c.firstRun;
    IntroRun run(setup);
    run.RunTo(c.at);
    TestScreen& screen = run.Screen();
    switch (c.input) {
    case SkipInput::Key:
        screen.OnKeyDown(' ');
        screen.OnKeyUp(' ');
        break;
    case SkipInput::LeftClick:
        screen.OnLButtonDown(400, 300);
        screen.OnLButtonUp(400, 300);
        break;
    case SkipInput::RightClick:
        screen.OnRButtonDown(400, 300);
        screen.OnRButtonUp(400, 300);
        break;
    }
    ASceneIntro& intro = run.Intro();
    EXPECT_EQ(c.finished, intro.bFinished) << "at once";
    if (c.finished)
        ExpectFinalPicture(intro, "at once");

    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(c.fadeOutAt, run.fadeOutAt);
    ExpectFinalPicture(intro, "at the end");
    ExpectEndRequest(run);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(size_t(c.plays[n - 1]), run.Plays(n).size()) << "sound " << n;
}

INSTANTIATE_TEST_SUITE_P(
    Intro, IntroSkip,
    testing::Values(SkipCase{"KeyOnTheFirstRun", 1, SkipInput::Key, 256, 0, kIntroTime, {1, 1, 1}},
                    SkipCase{"ClickOnTheFirstRun", 1, SkipInput::LeftClick, 256, 0, kIntroTime, {1, 1, 1}},
                    SkipCase{"RightClick", 0, SkipInput::RightClick, 256, 0, kIntroTime, {1, 1, 1}},
                    SkipCase{"KeyAtOneSecond", 0, SkipInput::Key, 256, 1, 256 + kSkipTime, {1, 0, 0}},
                    SkipCase{"ClickAtOneSecond", 0, SkipInput::LeftClick, 256, 1, 256 + kSkipTime, {1, 0, 0}},
                    SkipCase{"KeyAtSevenSeconds", 0, SkipInput::Key, 7 * 256, 1, kIntroTime, {1, 1, 1}}),
    [](const testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// Where the payload of each chunk of entry 0 begins in the generated
// asset container.
const std::vector<long>& IntroPayloads()
{
    static const std::vector<long> payloads = [] {
        std::vector<long> found;
        IntroRun run;  // a host to read the container's layout with
        CFileMM* assets = run.Screen().pAssetMMFile;
        assets->SeekEntry(0);
        for (int i = 0; i < kIntroChunks; ++i) {
            ChunkHeader header;
            assets->Descend(&header);
            found.push_back(assets->Tell());
            assets->Ascend();
        }
        return found;
    }();
    return payloads;
}

// A copy of the generated asset container in which the first four bytes of
// entry 0's chunks (numbered from 0), a MIDI or WAVE header, are spoilt.
std::string ContainerWithBrokenChunks(const std::vector<int>& chunks)
{
    std::ifstream in(std::string(VQ_RUNTIME_DIR) + "/vellquorrassets.mm", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    std::string bytes = read.str();
    for (int chunk : chunks) {
        const size_t at = size_t(IntroPayloads().at(size_t(chunk)));
        EXPECT_EQ(chunk == kMusicChunk ? "MThd" : "RIFF", bytes.substr(at, 4)) << "chunk " << chunk;
        std::memcpy(&bytes[at], "XXXX", 4);
    }
    const std::string dir = vqtest::MakeTempDir("brokenintro");
    std::ofstream(dir + "/vellquorrassets.mm", std::ios::binary) << bytes;
    return dir;
}

struct BrokenCase {
    const char* name;
    std::vector<int> broken;
    int result;
    int missingSound;  // 1..3, 0 for none
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class IntroBrokenPiece : public testing::TestWithParam<BrokenCase> {};

// Music or a sound that cannot be made is left out: the title still builds,
// plays its other sounds, fades and asks to end; Load names the first failure.
TEST_P(IntroBrokenPiece, StillRunsTheTitleToItsEnd)
{
    const BrokenCase& c = GetParam();
    IntroSetup setup;
    setup.assetDir = ContainerWithBrokenChunks(c.broken);
    IntroRun run(setup);
    EXPECT_EQ(c.result, run.LoadResult());
    const bool musicBroken = c.result == ASceneIntro::kMusicFailed;
    EXPECT_EQ(musicBroken, run.Screen().pMusic == nullptr);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(n == c.missingSound, ASceneIntro::GetSound(n) == nullptr) << "sound " << n;
    ASSERT_NE(nullptr, run.Intro().pasH) << "the title is built";

    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(kIntroTime, run.fadeOutAt);
    ExpectFinalPicture(run.Intro(), "at the end");
    ExpectEndRequest(run);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(n == c.missingSound ? 0u : 1u, run.Plays(n).size()) << "sound " << n;
}

INSTANTIATE_TEST_SUITE_P(
    Intro, IntroBrokenPiece,
    testing::Values(BrokenCase{"Music", {kMusicChunk}, ASceneIntro::kMusicFailed, 0},
                    BrokenCase{"Sound1", {kFirstSoundChunk}, ASceneIntro::kSoundFailed, 1},
                    BrokenCase{"Sound2", {kFirstSoundChunk + 1}, ASceneIntro::kSoundFailed, 2},
                    BrokenCase{"Sound3", {kFirstSoundChunk + 2}, ASceneIntro::kSoundFailed, 3},
                    BrokenCase{"MusicAndSound3", {kMusicChunk, kFirstSoundChunk + 2}, ASceneIntro::kMusicFailed,
                               3}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Load reads entry 0 front to back and stops at its end: the kinds of its
// chunks are the ones it asks for, and it leaves the container where the
// next entry begins.
TEST(Intro, LoadReadsExactlyItsAssetEntry)
{
    IntroRun run;
    ASSERT_EQ(0, run.LoadResult());
    CFileMM* assets = run.Screen().pAssetMMFile;
    const long after = assets->Tell();
    assets->SeekEntry(0);
    std::vector<uint32_t> kinds;
    for (int i = 0; i < kIntroChunks; ++i) {
        ChunkHeader header;
        assets->Descend(&header);
        kinds.push_back(header.nCode);
        assets->Ascend();
    }
    EXPECT_EQ(assets->Tell(), after);
    EXPECT_EQ(assets->rglEPOffset[2], after) << "the next entry in the file begins there";
    std::vector<uint32_t> expected(12, CODE_RGBA);
    expected[4] = CODE_ANIM;  // the crossing's strip, between B and C
    expected.push_back(CODE_MIDI);
    expected.insert(expected.end(), 3, CODE_WAVE);
    EXPECT_EQ(expected, kinds);
    EXPECT_EQ(2, run.Intro().paaM1->pStrip->nCount) << "the plate still and on the move";
}

TEST(Intro, OverTheWindowFrameTheSystemCursorReturnsOnlyWhenWindowed)
{
    for (bool windowed : {false, true}) {
        IntroSetup setup;
        setup.windowed = windowed;
        IntroRun run(setup);
        ASSERT_EQ(0, run.Screen().bCursorShown) << "the intro hides it";
        run.Screen().OnNcMouseMove(10, 5);
        EXPECT_EQ(windowed ? 1 : 0, run.Screen().bCursorShown) << (windowed ? "windowed" : "full screen");
    }
}

}  // namespace
