#include "win32/MApplication.h"

#include "host/input.h"
#include "host/instance.h"
#include "win32/AppTimer.h"
#include "win32/BOptions.h"
#include "win32/BWindow.h"
#include "win32/MRegistry.h"

MApplication* g_pApplication = nullptr;
BOptions* g_pOptions = nullptr;

namespace {
// The host provides the 9.0c graphics, sound and music services.
constexpr uint32_t kRuntimeVersion = 0x00040009;
}  // namespace

int MApplication::Init()
{
    bMouseButtonsSwapped = AreMouseButtonsSwapped();
    return 1;
}

void MApplication::Idle()
{
    if (pScreen)
        pScreen->Tick();
}

// While the window is active the loop spins, one frame per empty queue;
// while it is inactive it sleeps in get_message and no frame runs.
int MApplication::Run()
{
    host::Msg msg;
    host::peek_message(msg, false);
    if (msg.message == host::WM_QUIT)
        return static_cast<int>(msg.wparam);
    while (msg.message != host::WM_QUIT) {
        const int taken = pScreen->bActive ? (host::peek_message(msg, true) ? 1 : 0) : host::get_message(msg);
        if (taken > 0) {
            if (!host::translate_accelerator(pScreen->hWnd, hAccel, msg)) {
                host::translate_message(msg);
                host::dispatch_message(msg);
            }
        } else {
            Idle();
        }
    }
    return static_cast<int>(msg.wparam);
}

void MApplication::Quit(int code) { host::post_quit_message(code); }

int MApplication::LoadString(int id, char* buf, int size) { return host::load_string(id, buf, size); }

host::IconId MApplication::LoadIcon(int id) { return host::load_icon(id); }

// The program has no cursor resources.
host::CursorId MApplication::LoadCursor(int) { return 0; }

// The program has no menu resources.
void* MApplication::LoadMenu(int) { return nullptr; }

MApplication::~MApplication()
{
    delete pScreen;
    pScreen = nullptr;
    delete g_pOptions;
    g_pOptions = nullptr;
}

void MApplication::SetTitle(const char* text)
{
    if (pScreen)
        pScreen->SetTitle(text);
}

void MApplication::RequestQuit() {}

const char* MApplication::GetProductName() { return szProductName; }

const char* MApplication::GetCompanyName() { return ""; }

const char* MApplication::EmptyHookA() { return ""; }

void MApplication::EmptyHookB() {}

const char* MApplication::GetRootPath() { return "c:\\"; }

host::AccelTable MApplication::LoadAccelerators(int id)
{
    if (!hAccel)
        hAccel = host::load_accelerators(id);
    return hAccel;
}

void MApplication::OpenRegistryKey()
{
    // One level at a time, for reading; a missing level leaves the key 0 and
    // every later read gives its default.
    MRegistry* registry = MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
    host::HKey software = 0, company = 0;
    registry->OpenKey(registry->GetRoot(), &software, "Software");
    registry->OpenKey(software, &company, GetCompanyName());
    registry->OpenKey(company, &hAppKey, GetProductName());
    MRegistry::SetApplicationKey(hAppKey);
}

int MApplication::IsAlreadyRunning()
{
    return host::acquire_instance_lock(GetProductName()) == host::InstanceLock::AlreadyHeld ? 1 : 0;
}

uint32_t MApplication::GetDirectXVersion() { return kRuntimeVersion; }
