#include "common/CException.h"

#include <cstdio>

#include "win32/BWindow.h"
#include "win32/MMessageDialog.h"

namespace {
// Shared by every report; a long path is cut, never written past the end.
char g_szReport[512];
}  // namespace

void CException::Format() const
{
    std::snprintf(g_szReport, sizeof g_szReport, "file: %sline: %d", pszFile ? pszFile : "", nLine);
}

void CException::Report(const BWindow* owner) const
{
    MMessageDialog box;
    Format();
    box.SetIcon(MSGICON_STOP);
    box.SetButtons(MSGBUTTONS_OK);
    box.SetText(g_szReport);
    box.Show(owner ? owner->hWnd : 0);
}

const char* CException::Text() { return g_szReport; }
