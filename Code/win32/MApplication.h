#pragma once
// The application object on the host's message queue: the message loop,
// the resources and the single-instance test. The game derives from it and
// supplies the start-up, the shutdown of the singletons and the options.
#include <cstdint>

#include "host/winapi.h"
#include "host/window.h"
#include "win32/BApplication.h"

class BOptions;
class BWindow;

class MApplication : public BApplication {
public:
    MApplication() = default;
    MApplication(const MApplication&) = delete;
    MApplication& operator=(const MApplication&) = delete;

    // Stores the mouse-button swap setting; returns 1.
    int Init() override;
    void Idle() override;
    int Run() override;
    void Quit(int code) override;
    int LoadString(int id, char* buf, int size) override;
    host::IconId LoadIcon(int id) override;
    host::CursorId LoadCursor(int id) override;
    void* LoadMenu(int id) override;
    // Deletes the main window, then the options object.
    ~MApplication() override;
    void SetTitle(const char* text) override;
    void RequestQuit() override;
    const char* GetProductName() override;
    const char* GetCompanyName() override;
    const char* EmptyHookA() override;
    void EmptyHookB() override;
    const char* GetRootPath() override;

    // Loads accelerator table id once; returns the held table.
    host::AccelTable LoadAccelerators(int id);
    // Opens HKLM\Software\<company>\<product> for reading into hAppKey;
    // a missing level leaves it empty (every read then gives its default).
    void OpenRegistryKey();
    // 1 when another instance of this user holds the product's lock.
    int IsAlreadyRunning();
    // The graphics runtime's version word: major << 16 | minor; 0 on failure.
    uint32_t GetDirectXVersion();

    void* hInstance = nullptr;
    host::AccelTable hAccel = 0;
    host::HKey hAppKey = 0;
    BWindow* pScreen = nullptr;
    char szProductName[64] = {};
    uint16_t wLargeIconId = 0;
    uint16_t wSmallIconId = 0;
    int bMouseButtonsSwapped = 0;
    int bFullscreen = 0;
};

// The one application object (set by WinMain).
extern MApplication* g_pApplication;
// The options object that MApplication::GetOptions made; deleted with the
// application.
extern BOptions* g_pOptions;
