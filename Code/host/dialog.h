#pragma once
// Modal dialogs: message boxes and the open/save file chooser.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/winapi.h"

namespace host {

// Shows a modal box (texts in CP1252) with the MB_* icon and buttons of the
// style; returns IDOK, IDCANCEL, IDYES or IDNO. Return picks the default
// button (the second with MB_DEFBUTTON2); Escape or closing picks Cancel,
// else No, else OK. A SIGINT or SIGTERM closes the box (not SDL's own box,
// shown without zenity), and one pending closes every later box at once.
// Headless, and when no box can be shown, the box is one line on stderr
// ("vellquorrant: caption: text"); without a display the default button is
// the answer.
int message_box(Hwnd owner, const char* text, const char* caption, uint32_t mb_style);

// Display text and pattern (e.g. "Puzzle", "*.puz").
using FileFilter = std::pair<std::string, std::string>;

// What the file chooser is asked for.
struct FileDialogRequest {
    bool save = false;
    std::vector<FileFilter> filters;
    int filter_index = 0;
    std::string initial_name;
    uint32_t flags = 0;
};

struct FileDialogResult {
    bool chosen = false;
    std::string path;          // absolute, shorter than 256 bytes
    uint16_t name_offset = 0;  // where the name starts in path
    uint16_t ext_offset = 0;   // where the extension starts after the dot; 0: none
};

// Asks the user for a file (zenity; headless: the scripted answer). The
// chosen path is checked: absolute, no control characters, shorter than
// 256 bytes, and existing as OFN_PATHMUSTEXIST / OFN_FILEMUSTEXIST ask; a
// path that fails is a cancel after a warning box. Without zenity the user
// is told how to install it and the answer is cancel. A SIGINT or SIGTERM
// ends the chooser and is a cancel (one pending: no chooser opens).
FileDialogResult file_dialog(Hwnd owner, bool save, const std::vector<FileFilter>& filters, int filter_index,
                             const char* initial_name, uint32_t ofn_flags);

}  // namespace host
