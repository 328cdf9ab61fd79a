/*
 * Collects a style, a caption and a text, then shows them as a system message box and keeps the
 * button pressed. Icon and button kinds are turned into style bits through two tables; a kind
 * found in neither entry of its table returns MERR_DIALOG and leaves the style as it was.
 */
#include "win32/MMessageDialog.h"

#include "host/dialog.h"
#include "win32/MApplication.h"
#include "win32/MStrings.h"

namespace {

struct StyleOfKind {
    int kind;
    uint32_t style;
};
constexpr StyleOfKind kIcons[] = {
    {MSGICON_STOP, host::MB_ICONSTOP},
    {MSGICON_WARNING, host::MB_ICONWARNING},
    {MSGICON_INFO, host::MB_ICONINFORMATION},
};
constexpr StyleOfKind kButtons[] = {
    {MSGBUTTONS_OKCANCEL, host::MB_OKCANCEL},
    {MSGBUTTONS_OK, host::MB_OK},
    {MSGBUTTONS_YESNO, host::MB_YESNO | host::MB_DEFBUTTON2},
};

template <size_t N>
MResult AddStyle(uint32_t& style, const StyleOfKind (&table)[N], int kind)
{
    for (const StyleOfKind& entry : table) {
        if (entry.kind == kind) {
            style |= entry.style;
            return MRES_OK;
        }
    }
    return MERR_DIALOG;
}

}  // namespace

MMessageDialog::MMessageDialog() : dwStyle(host::MB_TASKMODAL), szCaption("Message"), szText(), nResult(host::IDOK) {}

int MMessageDialog::Show(host::Hwnd owner)
{
    nResult = host::message_box(owner, szText, szCaption, dwStyle);
    return nResult;
}

MResult MMessageDialog::SetIcon(int kind) { return AddStyle(dwStyle, kIcons, kind); }

MResult MMessageDialog::SetButtons(int kind) { return AddStyle(dwStyle, kButtons, kind); }

MResult MMessageDialog::SetTextFromResource(int id)
{
    // Loads into a local buffer so that a failed or empty load leaves the current text in place.
    char text[sizeof szText];
    if (!g_pApplication || g_pApplication->LoadString(id, text, sizeof text) <= 0)
        return MERR_DIALOG;
    MStrings().Copy(szText, text);
    return MRES_OK;
}

MResult MMessageDialog::SetText(const char* text)
{
    MStrings().Copy(szText, text ? text : "");
    return MRES_OK;
}

MResult MMessageDialog::SetCaption(const char* text)
{
    MStrings().Copy(szCaption, text ? text : "");
    return MRES_OK;
}
