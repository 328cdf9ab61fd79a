#pragma once
// The open/save file dialog interface.
#include "win32/BDialog.h"
#include "win32/MResult.h"

class MFileSpec;

class BOpenDialog : public BDialog {
public:
    // 1 when a file was chosen, MERR_DIALOG when the user cancelled.
    int Show(host::Hwnd owner) override = 0;
    // The initial file name from string resource id.
    virtual MResult SetFileNameFromResource(int id) = 0;
    // The initial file name, cut to 255 characters.
    virtual MResult SetFileName(const char* text) = 0;
    // The filter from string resource id, split into its pairs;
    // MERR_DIALOG when there is none.
    virtual MResult SetFilterFromResource(int id) = 0;
    // The chosen file's name part into out (256 bytes).
    virtual void GetFileTitle(char* out) = 0;
    // The chosen file's directory (with its trailing separator) and name.
    virtual void GetFileSpec(MFileSpec* out) = 0;
    // "." and three characters of the extension, blank-padded, not
    // terminated; four zero bytes when there is none.
    virtual void GetExtension(char out[4]) = 0;

protected:
    ~BOpenDialog() = default;
};
