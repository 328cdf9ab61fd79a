/*
 * Connects window messages to the scene list and keeps the music in step with the window's state.
 * Mouse and key messages go straight to CScene's routing, while Tick and Render do nothing without
 * a main scene or with a change pending. EndScene merely records a change, which halts those
 * frames until bSceneChangePending is cleared. bMusicPaused says that the music is held, and
 * bMusicPausedBySwitch that the window did it, so that only such music restarts by itself.
 */
#include "common/CScreen.h"

#include "common/CException.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "host/file.h"
#include "host/input.h"
#include "win32/AppTimer.h"
#include "win32/MApplication.h"
#include "win32/MDevice.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"
#include "win32/MSound.h"
#include "win32/MSoundManager.h"

namespace {
constexpr const char* kFile = "Code/common/CScreen";
// Report codes: the fixed number each failure is reported by.
constexpr int kNotASound = 490;        // the next chunk is not a sound
constexpr int kNotMusic = 545;         // the next chunk is not a piece of music
constexpr int kLoadFailed = 62;
constexpr int kMusicFailed = 71;
constexpr uint32_t kSoundVolumeControl = 128;
constexpr uint32_t kSegmentBeat = 4096;
constexpr uint32_t kSegmentSecondary = 128;
constexpr int kOptionOff = -1;

bool StartedFullScreen() { return COptions::bFullscreenAtStart != 0; }

// Whether the music or effects option is off; off when there are no options.
bool OptionOff(int COptions::*option)
{
    const COptions* options = GetOptions();
    return !options || options->*option == kOptionOff;
}

bool MusicOff() { return OptionOff(&COptions::nMusic); }
}  // namespace

CScreen::~CScreen()
{
    // Only this class's version can run here, since the derived part is already destroyed.
    CScreen::ReleaseAll();
    delete pMusic;
    pMusic = nullptr;
}

int CScreen::Start() { return 0; }

void CScreen::ReleaseAll()
{
    // Unload comes first, while the containers are still open. They go before the scene, so a
    // scene's destructor must not read from them. The pointers are cleared so that a second call
    // finds nothing to delete.
    if (pScene)
        pScene->Unload();
    delete pAssetMMFile;
    delete pDataMMFile;
    delete pScene;
    pAssetMMFile = pDataMMFile = nullptr;
    pScene = nullptr;
}

CScene* CScreen::EndScene(CScene* scene, int code, int flag)
{
    // A quit on its way is never replaced by a later request.
    if (bSceneChangePending && nEndCode == SCENE_END_QUIT)
        return pEndScene;
    nEndCode = code;
    bSceneChangePending = 1;
    bEndFlag = flag;
    pEndScene = scene ? scene : pScene;
    return pEndScene;
}

int CScreen::IsMusicOff() { return MusicOff(); }
int CScreen::IsSfxOff() { return OptionOff(&COptions::nSfx); }
void CScreen::EmptyHookA() {}
void CScreen::EmptyHookB() {}

void CScreen::Tick()
{
    if (!pScene || bSceneChangePending)
        return;
    CScene::RunFrame();
}

MResult CScreen::Render()
{
    if (!pScene || bSceneChangePending || !pBottomScene)
        return MRES_OK;
    return CScene::DrawAll();
}

void CScreen::Shutdown()
{
    // The containers are not touched here; ReleaseAll deletes them. Clearing both pointers keeps
    // the destructor from deleting the same objects again.
    delete pScene;
    pScene = nullptr;
    delete pMusic;
    pMusic = nullptr;
    if (g_pApplication)
        g_pApplication->Quit(0);
}

int CScreen::OnSetCursor()
{
    if (!StartedFullScreen())
        return 0;
    host::show_system_cursor(false);
    MDevice::GetInstance()->ShowCursor(1);
    return 1;
}

void CScreen::OnClose() { EndScene(pScene, SCENE_END_QUIT, 1); }

void CScreen::OnSize(int width, int height)
{
    const bool minimised = width == 0 && height == 0;
    if (pScene && pTopScene) {
        if (minimised) {
            // Music that is already paused gets no mark, so restoring the window does not start
            // it. bMinimised still holds the previous state here and is updated last.
            if (!bMusicPaused && !bMinimised) {
                PauseMusic();
                bMusicPausedBySwitch = 1;
            }
            pTopScene->Pause(0);
        } else if (pTopScene->CanResume()) {
            ResumeSwitchedMusic();
            pTopScene->Resume();
        }
    }
    bMinimised = minimised ? 1 : 0;
}

void CScreen::OnMove(int x, int y)
{
    Render();
    MWindow::OnMove(x, y);
}

void CScreen::SendMouse(int type, int x, int y)
{
    evMouse.nType = type;
    // The narrowing restores the sign of a 16-bit coordinate: 65535 becomes -1.
    evMouse.nX = int16_t(x);
    evMouse.nY = int16_t(y);
    CScene::DispatchMouse(&evMouse);
}

void CScreen::OnMouseMove(int x, int y)
{
    SetDeviceCursorPos(x, y);
    SendMouse(EV_MOUSEMOVE, x, y);
}

void CScreen::OnNcMouseMove(int x, int y) { SendMouse(EV_NCMOUSEMOVE, x, y); }

void CScreen::OnLButtonDown(int x, int y)
{
    // The flag changes before the event is sent, so a scene's handler already sees the new button
    // state.
    bLButtonDown = 1;
    SendMouse(EV_LBUTTONDOWN, x, y);
}

void CScreen::OnLButtonDblClk(int x, int y) { SendMouse(EV_LBUTTONDBLCLK, x, y); }

void CScreen::OnRButtonDown(int x, int y)
{
    bRButtonDown = 1;
    SendMouse(EV_RBUTTONDOWN, x, y);
}

void CScreen::OnRButtonDblClk(int x, int y) { SendMouse(EV_RBUTTONDBLCLK, x, y); }

void CScreen::OnLButtonUp(int x, int y)
{
    bLButtonDown = 0;
    SendMouse(EV_LBUTTONUP, x, y);
}

void CScreen::OnRButtonUp(int x, int y)
{
    bRButtonDown = 0;
    SendMouse(EV_RBUTTONUP, x, y);
}

int CScreen::OnKeyDown(int key) { return pTopScene ? CScene::SendKeyDown(key) : 1; }
int CScreen::OnKeyUp(int key) { return pTopScene ? CScene::SendKeyUp(key) : 1; }
int CScreen::OnSysKeyDown(int key) { return pTopScene ? CScene::SendSysKeyDown(key) : 1; }
int CScreen::OnSysKeyUp(int key) { return pTopScene ? CScene::SendSysKeyUp(key) : 1; }

void CScreen::InvalidateAll() { CScene::InvalidateAll(); }

void CScreen::OnActivate(uintptr_t state)
{
    bActive = (state & 0xFFFF) != 0;
    if (!pScene || !pTopScene)
        return;
    // The low word is the activation state and the high word the minimised flag: 0x10001 is active
    // but minimised, and takes the pausing branch.
    const bool minimised = (state >> 16 & 0xFFFF) != 0 || bMinimised;
    if (!bActive || minimised) {
        // Music that was already silent gets no mark here, so reactivation does not start it.
        if (pMusic && pMusic->IsPlaying()) {
            PauseMusic();
            bMusicPausedBySwitch = 1;
        }
        AppTimer(TIMERCMD_STOP);
        return;
    }
    AppTimer(TIMERCMD_START);
    pTopScene->Invalidate(nullptr);
    if (pTopScene->CanResume())
        ResumeSwitchedMusic();
}

void CScreen::OnEnterSizeMove()
{
    if (pTopScene)
        pTopScene->SuspendTime();
    Render();
}

void CScreen::OnExitSizeMove()
{
    if (pTopScene)
        pTopScene->ResumeTime();
}

void CScreen::InitCursor()
{
    if (StartedFullScreen()) {
        host::show_system_cursor(false);
        MDevice::GetInstance()->InitHardwareCursor();
    }
    ShowCursor(1);
}

CFixed CScreen::GetOriginX() const { return StartedFullScreen() ? CFixed() : CFixed(3); }
CFixed CScreen::GetOriginY() const { return StartedFullScreen() ? CFixed() : CFixed(13); }

int CScreen::LoadSound(MSound** sound, CFileMM* container)
{
    ChunkHeader chunk;
    container->Descend(&chunk);
    if (chunk.nCode != CODE_WAVE)
        throw CFileException(kFile, kNotASound);
    // The form inside may not claim the next chunk's bytes as its own.
    host::File* handle = container->GetHandle();
    // The limit is the current position plus the chunk size: data at 1000 with size 500 ends at
    // 1500. It has to be lifted before Ascend, or later reads would still stop there.
    host::file_set_read_end(handle, container->Tell() + long(chunk.nSize));
    const host::HResult made =
        MSoundManager::GetInstance()->CreateSound(sound, handle, kSoundVolumeControl, host::GUID_NULL, 1);
    host::file_set_read_end(handle, -1);
    // Done on failure too, so that the container is ready for its next chunk.
    container->Ascend();
    return made != 0 ? kLoadFailed : 0;
}

int CScreen::LoadMusic(CFileMM* container)
{
    if (pMusic) {
        // Sets bMusicPaused, without which PlayMusic would not start the new piece. The old one is
        // gone even when loading then fails.
        PauseMusic();
        delete pMusic;
        pMusic = nullptr;
    }
    ChunkHeader chunk;
    container->Descend(&chunk);
    if (chunk.nCode != CODE_MIDI)
        throw CFileException(kFile, kNotMusic);
    const MResult made = MMusicManager::GetInstance()->LoadSegment(&pMusic, container, 1, 1);
    container->Ascend();
    return made != 0 ? kLoadFailed : 0;
}

int CScreen::PlayMusic(int loop)
{
    if (!pMusic || MusicOff() || !bMusicPaused)
        return 0;
    // -1 repeats for ever, 0 plays once. On failure bMusicPaused stays set, so a later call can
    // try again.
    if (host::Failed(pMusic->SetRepeats(loop ? -1 : 0)) || host::Failed(pMusic->Play(kSegmentBeat)))
        return kMusicFailed;
    bMusicPaused = 0;
    bMusicPausedBySwitch = 0;
    return 0;
}

void CScreen::PauseMusic()
{
    if (!pMusic)
        return;
    // bMusicPausedBySwitch is left alone; a caller that pauses for the window sets it afterwards.
    bMusicPaused = 1;
    pMusic->Stop(0);
}

void CScreen::ResumeMusic()
{
    if (!pMusic || MusicOff() || pMusic->IsPlaying())
        return;
    pMusic->Play(kSegmentSecondary);
    bMusicPaused = 0;
    bMusicPausedBySwitch = 0;
}

void CScreen::ResumeSwitchedMusic()
{
    if (bMusicPausedBySwitch)
        ResumeMusic();
}

void CScreen::ToggleMusic()
{
    if (!pMusic)
        return;
    if (!bMusicPaused) {
        pMusic->Stop(0);
        bMusicPaused = 1;
    } else if (!MusicOff()) {
        pMusic->Play(kSegmentSecondary);
        bMusicPaused = 0;
    }
    // The user's choice replaces the window's, so reactivation does not undo it.
    bMusicPausedBySwitch = 0;
}

void CScreen::StopMusic()
{
    if (pMusic)
        pMusic->Stop(kSegmentBeat);
    // Set without a piece too, because PlayMusic starts only music that counts as paused.
    bMusicPaused = 1;
    bMusicPausedBySwitch = 0;
}

void CScreen::SetMusicVolume(float volume)
{
    // Without a piece the volume is dropped, not kept for the next one.
    if (pMusic)
        pMusic->SetVolume(volume);
}
