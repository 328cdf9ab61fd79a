/*
 * Fills in the product name and icon ids on construction; Init then creates and shows the window
 * under that name and returns the result of the base class's Init.
 */
#include "common/CShellApp.h"

#include "common/CShellWindow.h"

namespace {
constexpr int kAcceleratorTable = 108;
constexpr int kProductNameString = 1;
constexpr int kClientWidth = 794;
constexpr int kClientHeight = 575;
constexpr uint32_t kWindowedStyle = MWS_CAPTION | MWS_BORDER | MWS_MINIMIZEBOX | MWS_SYSMENU | MWS_VISIBLE;
}  // namespace

CShellApp::CShellApp()
{
    LoadString(kProductNameString, szProductName, sizeof szProductName);
    wLargeIconId = 101;
    wSmallIconId = 107;
}

// Inside a destructor this call reaches this class's own Shutdown, even if a derived class
// overrides it.
CShellApp::~CShellApp() { Shutdown(); }

int CShellApp::Init()
{
    LoadAccelerators(kAcceleratorTable);
    auto* window = new CShellWindow;
    pScreen = window;
    window->Create(hInstance, GetProductName(), kClientWidth, kClientHeight, kWindowedStyle);
    window->Show();
    return MApplication::Init();
}

// No platform singletons exist yet.
void CShellApp::Shutdown() {}

COptions* CShellApp::GetOptions() { return nullptr; }
