/*
 * Starts the program and releases its managers at the end. Init loads the options, checks DirectX
 * and the video mode, then makes the window, device, fonts, sound and music before it opens and
 * starts the screen, so later steps can use what earlier ones made. A failure in the checks,
 * window, device, fonts, sound or opening makes Init return 0. The display mode and client size
 * must be settled before the window is created, and a device failure stores the opposite mode for
 * the next start.
 */
#include "common/CEngineApp.h"

#include "common/COptions.h"
#include "common/CScreen.h"
#include "win32/MDevice.h"
#include "win32/MFontManager.h"
#include "win32/MMessageDialog.h"
#include "win32/MMusicManager.h"
#include "win32/MRegistry.h"
#include "win32/MSoundManager.h"

namespace {
constexpr int kAcceleratorTable = 108;
constexpr int kProductNameString = 1;
constexpr uint32_t kFirstGoodVersion = 0x40008;
constexpr uint32_t kFullScreenStyle = MWS_POPUP | MWS_VISIBLE | MWS_SYSMENU;
constexpr uint32_t kWindowedStyle = MWS_CAPTION | MWS_BORDER | MWS_MINIMIZEBOX | MWS_SYSMENU | MWS_VISIBLE;

constexpr const char* kNoDirectX =
    "DirectX 8.1 or higher is not installed on this machine.  Please install using the CD or download from "
    "download.directx.example.";
constexpr const char* kCannotRunWindowed =
    "Vellquorrant has a problem running Direct3D in windowed mode with your current video settings.  To run "
    "windowed, the bitdepth must be set to 16 or 32 bits.  Vellquorrant will try to run full screen.";
constexpr const char* kDesktopTooSmall =
    "Your screen resolution must be set to 800 x 600 or higher.  Please adjust your settings.  Vellquorrant will "
    "exit.";
constexpr const char* kFullScreenFailed =
    "Vellquorrant has a problem running in full screen mode.  Next time it will start in windowed mode.  Please "
    "check your video drivers.  Vellquorrant will exit.";
constexpr const char* kWindowedFailed = "Vellquorrant encountered a fatal error and will exit.";
constexpr const char* kNoSound = "The sound card could not be initialized.  Vellquorrant will exit.";

// The seven fonts in the order that fixes their numbers 0 to 6.
struct FontSpec {
    const char* face;
    int points;
};
// New fonts belong at the end, because text descriptions choose a font by its number and an
// insertion would shift the later ones.
constexpr FontSpec kFonts[] = {
    {"Arial", 16}, {"Arial", 18}, {"Arial", 12}, {"Arial", 10}, {"Arial", 20}, {"Courier New", 18},
    {"Lucinda Console", 11},
};

// The owner is 0 while there is no main window yet; after that, callers pass the screen's window.
void ShowBox(host::Hwnd owner, const char* caption, int icon, const char* text)
{
    MMessageDialog box;
    box.SetCaption(caption);
    box.SetIcon(icon);
    box.SetButtons(MSGBUTTONS_OK);
    box.SetText(text);
    box.Show(owner);
}

void ShowError(host::Hwnd owner, const char* text) { ShowBox(owner, "Error", MSGICON_STOP, text); }
}  // namespace

CEngineApp::CEngineApp() { LoadString(kProductNameString, szProductName, sizeof szProductName); }

CEngineApp::~CEngineApp() { CEngineApp::Shutdown(); }

int CEngineApp::Init()
{
    LoadAccelerators(kAcceleratorTable);
    OpenRegistryKey();
    COptions* options = GetOptions();
    options->Load();
    // Has to happen before the window is created, since its size and style are taken from what
    // SetFullScreen sets.
    if (options->bFullscreen)
        SetFullScreen();
    if (GetDirectXVersion() < kFirstGoodVersion) {
        ShowError(0, kNoDirectX);
        return 0;
    }
    if (!CheckVideo())
        return 0;
    // The checks made the device manager without a window; it is made again
    // for the main window.
    delete MDevice::GetInstance();

    wLargeIconId = 101;
    wSmallIconId = 107;
    CScreen* screen = MakeScreen();
    pScreen = screen;
    // Without a window there is no device to blame: the stored display
    // choice stays as it is.
    if (screen->Create(hInstance, GetProductName(), nClientWidth, nClientHeight,
                       bFullscreen ? kFullScreenStyle : kWindowedStyle) != MRES_OK) {
        // No screen->Shutdown here, unlike the failures further down, which come after the window
        // exists.
        ShowError(0, kWindowedFailed);
        return 0;
    }
    screen->Show();
    // On failure CreateDevice has already shown the message and shut the screen down, so only the
    // return is left.
    if (!CreateDevice(screen))
        return 0;
    // The font manager is built on the Direct3D device, so this cannot move above CreateDevice.
    if (!MFontManager::CreateInstance(MDevice::GetInstance()->GetDevice())) {
        screen->Shutdown();
        return 0;
    }
    AddFonts();
    MSoundManager* sound = MSoundManager::GetInstance();
    // Sound is required and a negative result ends the start. It also comes before the music
    // manager, which is given its DirectSound object.
    if (sound->Init(screen->hWnd, 2, 2, 22050, 16) < 0) {
        ShowError(screen->hWnd, kNoSound);
        screen->Shutdown();
        return 0;
    }
    // Without music the program goes on silently.
    MMusicManager::GetInstance()->Init(screen->hWnd, sound->GetDirectSound(), 64, 8);
    // Nonzero means the screen did not open; Start is called only after a successful Open.
    if (screen->Open() != 0) {
        screen->Shutdown();
        return 0;
    }
    screen->Start();
    return MApplication::Init();
}

int CEngineApp::CheckVideo()
{
    COptions* options = GetOptions();
    if (!options->bFullscreen && !MDevice::GetInstance()->CanRunWindowed()) {
        ShowBox(0, "Warning", MSGICON_WARNING, kCannotRunWindowed);
        // Storing the change also makes the desktop size test below pass over this case, as it
        // applies to windowed mode only.
        options->bFullscreen = 1;
        options->Save();
        SetFullScreen();
    }
    if (!options->bFullscreen && !MDevice::GetInstance()->DesktopAtLeast(800, 600)) {
        ShowError(0, kDesktopTooSmall);
        return 0;
    }
    return 1;
}

int CEngineApp::CreateDevice(CScreen* screen)
{
    // This instance is tied to the main window, unlike the one CheckVideo may have used.
    MDevice* device = MDevice::CreateInstance(screen->hWnd);
    if (device->CreateDevice(bFullscreen, uint16_t(nClientWidth), uint16_t(nClientHeight)) == MRES_OK)
        return 1;
    COptions* options = GetOptions();
    // The next start tries the other mode.
    options->bFullscreen = bFullscreen ? 0 : 1;
    options->Save();
    // Shown before Shutdown, while the window can still own the box.
    ShowError(screen->hWnd, bFullscreen ? kFullScreenFailed : kWindowedFailed);
    screen->Shutdown();
    return 0;
}

void CEngineApp::AddFonts()
{
    MFontManager* fonts = MFontManager::GetInstance();
    for (const FontSpec& font : kFonts)
        fonts->AddFont(font.face, font.points, MFONT_BOLD);
}

void CEngineApp::Shutdown()
{
    delete MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
    // Music goes before sound because it was set up with the sound manager's DirectSound object,
    // and the fonts go before the device they were built on.
    MMusicManager::DestroyInstance();
    MSoundManager::DestroyInstance();
    delete MFontManager::GetInstance();
    delete MDevice::GetInstance();
}

void CEngineApp::RequestQuit()
{
    // Does nothing before Init has made the screen. The cast relies on pScreen holding a CScreen,
    // which is what Init stores.
    if (pScreen)
        static_cast<CScreen*>(pScreen)->EndScene(nullptr, SCENE_END_QUIT, 1);
}

const char* CEngineApp::GetCompanyName() { return "Orlisca"; }

COptions* CEngineApp::GetOptions()
{
    // Made on first use with its initial values; the stored ones arrive when Init calls Load. An
    // object already in g_pOptions is used as it is and must be a COptions for the cast to hold.
    if (!g_pOptions)
        g_pOptions = new COptions;
    return static_cast<COptions*>(g_pOptions);
}

void CEngineApp::SetFullScreen()
{
    // Only sets fields and does not touch an existing window or device, so it has an effect only
    // before they are made.
    bFullscreen = 1;
    nClientWidth = 800;
    nClientHeight = 600;
}
