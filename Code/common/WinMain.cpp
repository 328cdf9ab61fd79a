#include "common/WinMain.h"

#include "common/CException.h"
#include "win32/MApplication.h"

namespace {

int EndWith(int code)
{
    delete g_pApplication;
    g_pApplication = nullptr;
    return code;
}

}  // namespace

// The command line is ignored.
int WinMain(void* instance, void*, char*, int)
{
    try {
        g_pApplication = CreateApplication();
        if (!g_pApplication)
            return 0;
        if (g_pApplication->IsAlreadyRunning())
            return EndWith(0);
        g_pApplication->hInstance = instance;
        if (!g_pApplication->Init())
            return EndWith(0);
        return EndWith(g_pApplication->Run());
    } catch (const CException& e) {
        e.Report(nullptr);
        // The application goes too: its destructors only free memory.
        return EndWith(1);
    }
}
