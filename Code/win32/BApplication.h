#pragma once
// The application object's interface: the process-wide root of the
// platform layer, driven by the entry point.
#include "host/window.h"

class COptions;

class BApplication {
public:
    // Start-up; nonzero lets the message loop run.
    virtual int Init() = 0;
    // Deletes the platform singletons.
    virtual void Shutdown() = 0;
    // One frame: the main window's frame operation.
    virtual void Idle() = 0;
    // The message loop; returns the quit message's code.
    virtual int Run() = 0;
    // Asks the loop to end with the code.
    virtual void Quit(int code) = 0;
    // Copies string resource id into buf (size bytes, terminated); the count.
    virtual int LoadString(int id, char* buf, int size) = 0;
    // Icon resource id; 0 when there is none.
    virtual host::IconId LoadIcon(int id) = 0;
    // Cursor resource id; 0 when there is none.
    virtual host::CursorId LoadCursor(int id) = 0;
    // Menu resource id; null when there is none.
    virtual void* LoadMenu(int id) = 0;
    virtual ~BApplication() = default;
    virtual void SetTitle(const char* text) = 0;
    virtual void RequestQuit() = 0;
    virtual const char* GetProductName() = 0;
    virtual const char* GetCompanyName() = 0;
    virtual const char* EmptyHookA() = 0;
    // The one options object, made on first use.
    virtual COptions* GetOptions() = 0;
    virtual void EmptyHookB() = 0;
    virtual const char* GetRootPath() = 0;
};
