#pragma once
// The engine's stand-in application until the game's exists: one empty
// window of the product, windowed, that quits with 0 when it is closed.
#include "win32/MApplication.h"

class CShellApp : public MApplication {
public:
    CShellApp();
    ~CShellApp() override;

    int Init() override;
    void Shutdown() override;
    COptions* GetOptions() override;
};
