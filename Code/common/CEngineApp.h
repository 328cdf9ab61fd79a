#pragma once
// An application of the engine: the game's start-up of the platform
// services in the game's order (accelerators, settings key, options, the
// version and video checks, window, device, seven fonts, sound, music),
// then the screen opens and starts its first scene. Subclasses make the
// screen. Until the game's application exists, the program and the screen
// demo run on it.
#include <cstdint>

#include "win32/MApplication.h"

class COptions;
class CScreen;

class CEngineApp : public MApplication {
public:
    // Product name from string 1, client area 794 x 575.
    CEngineApp();
    // Shutdown, then the application's own end (window, options).
    ~CEngineApp() override;

    // The start-up; 1 when the program can run, 0 after a failure (with its
    // message, except for fonts and the screen's containers).
    int Init() override;
    // Deletes the settings holder, music, sound, fonts and device, in that
    // order.
    void Shutdown() override;
    // Asks the screen to end its scene with 99 (quit).
    void RequestQuit() override;
    // "Orlisca": the middle of the settings key path.
    const char* GetCompanyName() override;
    // The engine's options, made on first use.
    COptions* GetOptions() override;

    // Full screen at 800 x 600 from now on; only during Init.
    void SetFullScreen();
    // The seven fonts of the game, in the order their indexes name them.
    static void AddFonts();

    int32_t nClientWidth = 794;
    int32_t nClientHeight = 575;

protected:
    // The main window (not yet created); the application owns it.
    virtual CScreen* MakeScreen() = 0;

private:
    // The checks before the window: 1 to go on, 0 after an error box.
    int CheckVideo();
    // 1 when the device is made; else its box, the full-screen choice flipped
    // for the next start, and 0.
    int CreateDevice(CScreen* screen);
};
