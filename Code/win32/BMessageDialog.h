#pragma once
// The message box interface.
#include "win32/BDialog.h"
#include "win32/MResult.h"

enum MessageIcon : int {
    MSGICON_STOP = 1,
    MSGICON_WARNING = 2,
    MSGICON_INFO = 3,
};

enum MessageButtons : int {
    MSGBUTTONS_OKCANCEL = 1,
    MSGBUTTONS_OK = 2,
    MSGBUTTONS_YESNO = 3,  // No is the default button
};

class BMessageDialog : public BDialog {
public:
    // Shows the box; the answer: 1 OK, 2 Cancel, 6 Yes, 7 No.
    int Show(host::Hwnd owner) override = 0;
    // Adds an icon (MessageIcon); MERR_DIALOG for another kind.
    virtual MResult SetIcon(int kind) = 0;
    // Adds a button set (MessageButtons); MERR_DIALOG for another kind.
    virtual MResult SetButtons(int kind) = 0;
    // The text from string resource id; MERR_DIALOG when there is none.
    virtual MResult SetTextFromResource(int id) = 0;
    // The text, cut to 511 characters.
    virtual MResult SetText(const char* text) = 0;

protected:
    ~BMessageDialog() = default;
};
