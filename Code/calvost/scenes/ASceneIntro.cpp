/*
 * Plays a timed title animation: letters rise from below the screen one after another, words then
 * cross from the left, and the finished title stands until a countdown fades it out and ends the
 * scene. Update drives it by polling positions, so one piece passing a mark starts the next. Load
 * reads pictures, music and sounds into file-level tables and Build makes the actors; Start then
 * sets the volumes and begins the music. A key or click can jump to the final layout through
 * Finish, the same end the animation reaches by itself.
 */
#include "calvost/scenes/ASceneIntro.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "calvost/scenes/AGameCalvost.h"
#include "common/CActorAnim.h"
#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

namespace {

constexpr int kAssetEntry = 0;
// CFixed counts 256 raw steps to the unit, so 2304 / 256 = 9.
const CFixed kIntroTime = CFixed::FromRaw(2304);  // 9.0 s
const CFixed kSkipTime = CFixed::FromRaw(768);    // 3.0 s
const CFixed kRiseSpeed = CFixed(-500);
const CFixed kCrossSpeed = CFixed(500);
const CFixed kPlateSpeed = CFixed(586);
constexpr int kPieceDepth = 200;
constexpr int kBackgroundDepth = 32767;
// A is started only while it still waits below the screen.
constexpr int kScreenBottom = 600;

// Where the pieces come to rest (layout pixels): the letters' y, the
// words' x. A letter lands once it is within a pixel of its place.
constexpr int kRestA = 87, kRestB = 179, kRestM1 = 271, kRestC = 363, kRestD = 455;
constexpr int kRestE = 83, kRestF = 444;

// The pictures of entry 0 in load order; the crossing's strip is read
// between B and C.
enum Picture : int { kBackground, kH, kA, kB, kC, kD, kE, kF, kG, kI, kJ, kPictureCount };

CSprite* s_rgpPicture[kPictureCount] = {};
CSpriteArray* s_pCrossing = nullptr;
MSound* s_rgpSound[ASceneIntro::kSoundCount] = {};

// The crossing plates show one frame of their strip and only move.
const CAnimParams kCrossingParams{0, MIRROR_NONE, 8.0f};

void FreeAssets()
{
    for (MSound*& sound : s_rgpSound)
        DeleteAndClear(sound);
    for (CSprite*& picture : s_rgpPicture)
        DeleteAndClear(picture);
    DeleteAndClear(s_pCrossing);
}

void LoadPictures(CFileMM* assets)
{
    s_rgpPicture[kBackground] = LoadSprite(assets, 0);
    // The entry is read in sequence, so the enum order must match the data; a moved picture would
    // shift what the later calls read.
    for (int picture = kH; picture < kPictureCount; ++picture) {
        if (picture == kC)
            s_pCrossing = LoadSpriteArray(assets, 1);
        s_rgpPicture[picture] = LoadSprite(assets, 1);
    }
}

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

// Turns an option percentage into a factor from 0 to 1: 50 gives 0.5, and 150 is clamped to 100
// and gives 1.
float Volume(int percent) { return std::clamp(percent, 0, 100) * 0.01f; }

void Rise(CActor* actor)
{
    actor->SetVelocityY(kRiseSpeed);
    actor->Go();
}

void Cross(CActor* actor)
{
    actor->SetVelocityX(kCrossSpeed);
    actor->Go();
}

// Stops a rising piece at its place once it is there; whether it is.
bool Land(CActor* actor, int restY)
{
    // Y grows downwards, so a rising piece arrives from larger values. With restY 87, a piece at
    // 89 is still on its way, while one at 88, or past its place at 80, is set to 87.
    if (actor->GetY() > CFixed(restY + 1))
        return false;
    actor->Stop();
    actor->SetY(CFixed(restY));
    return true;
}

// Stays silent for a sound that did not load. The caller must keep the number within 1 to
// kSoundCount.
void Play(int number)
{
    if (MSound* sound = s_rgpSound[number - 1])
        sound->Play(0);
}

}  // namespace

ASceneIntro::ASceneIntro(CScreen* screen, CFixed originX, CFixed originY, int dirtyMode, int onTop,
                         int userValue, int collisionOrder)
    : CScene(screen, originX, originY, dirtyMode, onTop, userValue, collisionOrder)
{
    InitFields();
}

ASceneIntro::~ASceneIntro() { ASceneIntro::Unload(); }

void ASceneIntro::InitFields()
{
    bPiecesLanded = bFinished = 0;
    bSound1Played = bSound2Played = bSound3Played = 0;
    nIntroTime = kIntroTime;
    ForgetActors();
    bPausable = 0;
    nKind = SCENE_INTRO;
}

void ASceneIntro::ForgetActors()
{
    pasBackground = pasA = pasB = pasC = pasD = pasE = pasF = nullptr;
    pasG = pasH = pasI = pasJ = nullptr;
    paaM1 = paaM2 = nullptr;
}

BSound* ASceneIntro::GetSound(int number)
{
    // A number in range still gives null before the first Load.
    return number >= 1 && number <= kSoundCount ? s_rgpSound[number - 1] : nullptr;
}

// --- loading ---------------------------------------------------------------

int ASceneIntro::Load()
{
    Unload();
    FadeIn();
    CFileMM* assets = pScreen->pAssetMMFile;
    assets->SeekEntry(kAssetEntry);
    LoadPictures(assets);

    // Music or a sound that cannot be made leaves the title without it; the
    // rest still loads, so the title still runs and hands over.
    int result = 0;
    if (pScreen->LoadMusic(assets) != 0)
        result = kMusicFailed;
    // LoadSound stands first in the condition, so each sound is tried even after a failure. The
    // first code is kept: a music failure is not replaced by a sound failure.
    for (MSound*& sound : s_rgpSound)
        if (pScreen->LoadSound(&sound, assets) != 0 && !result)
            result = kSoundFailed;
    Build();
    return result;
}

int ASceneIntro::Unload()
{
    pScreen->StopMusic();
    // The actors draw the pictures, so they go first.
    bRunning = 0;
    DeleteAllActors();
    ForgetActors();
    FreeAssets();
    return 0;
}

void ASceneIntro::SetSfxVolume(float volume)
{
    for (MSound* sound : s_rgpSound)
        if (sound)
            sound->SetVolume(volume);
}

void ASceneIntro::Build()
{
    auto sprite = [this](Picture picture, int x, int y, int z = kPieceDepth) {
        return new CActorSprite(this, At(x, y, z), s_rgpPicture[picture], 0);
    };
    auto plate = [this](int x, int y) {
        auto* actor = new CActorAnim(this, At(x, y, kPieceDepth), s_pCrossing, &kCrossingParams, 0, 0);
        actor->bFinished = 1;  // never steps through its strip
        return actor;
    };
    pasBackground = sprite(kBackground, 0, 0, kBackgroundDepth);
    // The letters and the first plate wait at y 650, below the 600-pixel screen. The words and the
    // second plate wait left of x 0, at one height and spaced apart, and later cross as a row at
    // one speed.
    pasA = sprite(kA, 369, 650);
    pasB = sprite(kB, 333, 650);
    paaM1 = plate(364, 650);
    pasC = sprite(kC, 365, 650);
    pasD = sprite(kD, 333, 650);
    pasE = sprite(kE, -612, 270);
    paaM2 = plate(-340, 270);
    pasF = sprite(kF, -260, 270);
    pasG = sprite(kG, 691, 254);
    pasH = sprite(kH, 332, 240, 250);
    pasI = sprite(kI, 54, 406, 100);
    pasJ = sprite(kJ, 490, 465, 100);
    for (CActor* hidden : {pasG, pasH, pasI, pasJ})
        hidden->Hide();

    pScreen->StopMusic();
    bRunning = 0;
    Pause(0);
    bRunning = 1;
    ResetActors(0, 1);
    Resume();
}

// --- running ---------------------------------------------------------------

int ASceneIntro::Start()
{
    pScreen->ShowCursor(0);
    // Without options the volumes stay as they were.
    if (const COptions* options = GetOptions()) {
        pScreen->SetMusicVolume(Volume(options->nMusic));
        SetSfxVolume(Volume(options->nSfx));
    }
    pScreen->PlayMusic(1);
    return 0;
}

void ASceneIntro::Update()
{
    CScene::Update();
    // Unload clears bRunning before it drops the pieces, and the code below uses them without null
    // checks.
    if (!bRunning)
        return;
    if (!bFinished) {
        RiseLetters();
        CrossWords();
    }
    // Runs after the title is finished too: a skip puts D at its place, and the first sound is
    // then played from here.
    PlayLandingSound();
    CountDown();
    // Without a fade the fade-out counts as done at once: the time must be up too.
    if (nIntroTime <= CFixed() && IsFadeOutDone()) {
        bUseSystemCursor = 0;
        pScreen->EndScene(nullptr, 0, 1);
    }
}

// Each rule that starts a piece comes before the one that stops it, so a
// piece that has reached its place stays there.
void ASceneIntro::RiseLetters()
{
    if (IsFadeInDone() && pasA->GetY() > CFixed(kScreenBottom))
        Rise(pasA);
    // A stays past this mark after landing, so B is started anew each frame and Land stops it
    // again in the same frame once it has arrived.
    if (pasA->GetY() < CFixed(288))
        Rise(pasB);
    Land(pasA, kRestA);
    Land(pasB, kRestB);
    // The bMoving test limits this rule to B's own rise. Without it the plate would get its upward
    // speed again while it crosses sideways later.
    if (pasB->GetY() < CFixed(380) && pasB->bMoving)
        Rise(paaM1);
    if (paaM1->GetY() < CFixed(472))
        Rise(pasC);
    // Once the letters are down, CrossWords sends this plate sideways a single time; Land would
    // stop it again on the next frame.
    if (!bPiecesLanded)
        Land(paaM1, kRestM1);
    if (pasC->GetY() < CFixed(464))
        Rise(pasD);
    Land(pasC, kRestC);
    // Land stays true once D is down, so the words get the same speed again each frame until
    // Finish ends this phase.
    if (Land(pasD, kRestD)) {
        for (CActor* piece : std::initializer_list<CActor*>{pasF, paaM2, pasE})
            Cross(piece);
        bPiecesLanded = 1;
    }
}

void ASceneIntro::CrossWords()
{
    // F's x is the clock of this phase. From -260 at 500 pixels a second it passes -200 after
    // about 0.12 s, 100 after 0.72 s and reaches 443 after 1.4 s. While F still waits, none of the
    // marks is met.
    const CFixed x = pasF->GetX();
    if (x > CFixed(-200) && !bSound2Played) {
        if (!paaM2->bHidden)
            Play(2);
        // Set even when no sound was played, so the mark is acted on once.
        bSound2Played = 1;
    }
    if (x > CFixed(100) && !bSound3Played) {
        if (!paaM2->bHidden)
            Play(3);
        paaM1->SetVelocity(kPlateSpeed, CFixed(), CFixed());
        paaM1->Go();
        paaM1->ShowFrame(1);
        bSound3Played = 1;
    }
    if (x >= CFixed(kRestF - 1))
        Finish();
}

void ASceneIntro::PlayLandingSound()
{
    if (pasD->GetY() <= CFixed(kRestD + 1) && s_rgpSound[0] && !bSound1Played) {
        Play(1);
        bSound1Played = 1;
    }
}

void ASceneIntro::CountDown()
{
    // The time is not counted further once used up, so the fade-out is asked for here at most
    // once. With 0.02 s left and 0.05 s elapsed, the time becomes -0.03 and the fade starts.
    if (nIntroTime <= CFixed())
        return;
    nIntroTime = nIntroTime - nElapsed;
    if (nIntroTime <= CFixed() && !IsFadingOut())
        FadeOut(0, 0);
}

void ASceneIntro::Finish()
{
    if (bFinished)
        return;
    // A skip can come while the pieces are anywhere, so each is set to its place outright: an A
    // still waiting at 650 jumps to 87.
    for (auto [letter, restY] : {std::pair{pasA, kRestA}, {pasB, kRestB}, {pasC, kRestC}, {pasD, kRestD}}) {
        letter->SetY(CFixed(restY));
        letter->Stop();
    }
    for (auto [word, restX] : {std::pair{pasE, kRestE}, {pasF, kRestF}}) {
        word->SetX(CFixed(restX));
        word->Stop();
    }
    paaM1->Hide();
    paaM2->Hide();
    for (CActor* shown : {pasH, pasG, pasI})
        shown->Show();
    bFinished = 1;
}

void ASceneIntro::SkipToEnd()
{
    Finish();
    // The time is only ever shortened: 7 s left becomes 3, but 2 s left stays 2, so repeated keys
    // or clicks do not hold the title longer.
    if (nIntroTime > kSkipTime)
        nIntroTime = kSkipTime;
}

// --- input -----------------------------------------------------------------

int ASceneIntro::MaySkip() const
{
    const COptions* options = GetOptions();
    // The pasH test keeps Finish from running before Build has made the pieces or after Unload. On
    // a first run, or without options, the animation plays to its end.
    return pasH && options && !options->bFirstTimeRun;
}

int ASceneIntro::OnKeyDown(int key)
{
    if (MaySkip())
        SkipToEnd();
    return CScene::OnKeyDown(key);
}

void ASceneIntro::OnLButtonDown(int, int)
{
    if (MaySkip())
        SkipToEnd();
}

void ASceneIntro::OnNcMouseMove(int, int)
{
    // Start hid the cursor. In a window it comes back once the mouse moves over the frame, outside
    // the client area; in fullscreen it stays hidden.
    const COptions* options = GetOptions();
    if (!pScreen->bCursorShown && options && !options->bFullscreen)
        pScreen->ShowCursor(1);
}
