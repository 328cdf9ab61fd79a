#pragma once
// A modal message box with a caption, a text, an icon and a button set.
#include <cstdint>

#include "win32/BMessageDialog.h"

class MMessageDialog : public BMessageDialog {
public:
    MMessageDialog();

    int Show(host::Hwnd owner) override;
    MResult SetIcon(int kind) override;
    MResult SetButtons(int kind) override;
    MResult SetTextFromResource(int id) override;
    MResult SetText(const char* text) override;
    // The caption, cut to 63 characters.
    MResult SetCaption(const char* text);

    uint32_t dwStyle;
    char szCaption[64];
    char szText[512];
    int nResult;
};
