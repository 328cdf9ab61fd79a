#pragma once
// The open-file (or save-file) dialog with a filter.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "win32/BOpenDialog.h"

class MOpenDialog : public BOpenDialog {
public:
    // kind 1: a save dialog; anything else: an open dialog.
    explicit MOpenDialog(int kind = 0);

    int Show(host::Hwnd owner) override;
    MResult SetFileNameFromResource(int id) override;
    MResult SetFileName(const char* text) override;
    MResult SetFilterFromResource(int id) override;
    void GetFileTitle(char* out) override;
    void GetFileSpec(MFileSpec* out) override;
    void GetExtension(char out[4]) override;

    // The filter text (cut to 63 characters), split into its pairs.
    MResult SetFilter(const char* text);
    // Turns every occurrence of the character at length - 1 into a zero
    // byte; the list of display text and pattern pairs ends with an empty
    // text. Nothing happens for a length of 0.
    static void SplitFilter(char* buffer, int length);

    // The parts of the system's open-file record that the dialog fills.
    struct OpenFileRecord {
        uint32_t lStructSize = 0;
        host::Hwnd hwndOwner = 0;
        uint32_t nFilterIndex = 0;
        uint32_t nMaxFile = 0;
        uint32_t Flags = 0;
        uint16_t nFileOffset = 0;
        uint16_t nFileExtension = 0;
    };

    int bSave;
    OpenFileRecord ofn;
    char szFileName[256];
    char szFilter[64];

private:
    // Where the chosen file's name starts, kept inside the path buffer.
    size_t NameOffset() const;
    // The pairs of the split filter, read within its buffer.
    std::vector<std::pair<std::string, std::string>> FilterPairs() const;
};
