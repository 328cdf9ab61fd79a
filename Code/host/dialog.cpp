// Message boxes and the file chooser, on top of the back end: the button
// rules of the box styles, and the checks on a chosen path.
#include <cstdio>
#include <sys/stat.h>

#include "host/dialog.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/shell_internal.h"

namespace host {
namespace {

// Built on first use and returned by reference, so message_box, reset_dialogs and the test
// accessor all work on one list.
std::vector<test::ShownBox>& shown() {
    static std::vector<test::ShownBox> boxes;
    return boxes;
}

std::vector<FileDialogRequest>& requests()
{
    static std::vector<FileDialogRequest> r;
    return r;
}

int icon_of(uint32_t style)
{
    // The icon is a number in bits 4 to 7, not a set of flags: the warning value 0x30 contains the
    // stop value 0x10, so the field is compared whole.
    switch (style & 0xF0) {
    case MB_ICONSTOP: return 1;
    case MB_ICONWARNING: return 2;
    case MB_ICONINFORMATION: return 3;
    default: return 0;
    }
}

detail::MessageBoxSpec box_spec(const char* text, const char* caption, uint32_t style)
{
    detail::MessageBoxSpec spec;
    spec.text = detail::cp1252_to_utf8(text ? text : "");
    spec.caption = detail::cp1252_to_utf8(caption ? caption : "");
    spec.icon = icon_of(style);
    // The low four bits are a number too. A set without a case here, MB_OK included, gets the
    // single OK button.
    switch (style & 0xF) {
    case MB_OKCANCEL:
        spec.buttons[0] = {IDOK, "OK"};
        spec.buttons[1] = {IDCANCEL, "Cancel"};
        spec.button_count = 2;
        spec.escape_id = IDCANCEL;
        break;
    case MB_YESNO:
        spec.buttons[0] = {IDYES, "Yes"};
        spec.buttons[1] = {IDNO, "No"};
        spec.button_count = 2;
        spec.escape_id = IDNO;
        break;
    default:
        spec.buttons[0] = {IDOK, "OK"};
        spec.button_count = 1;
        spec.escape_id = IDOK;
        break;
    }
    // With one button the flag is ignored, so return_id never names an unfilled slot: MB_YESNO
    // with MB_DEFBUTTON2 gives IDNO, MB_OK with it still gives IDOK.
    const bool second = (style & MB_DEFBUTTON2) && spec.button_count == 2;
    spec.return_id = spec.buttons[second ? 1 : 0].id;
    return spec;
}

// The box as one line of standard error.
void report(const detail::MessageBoxSpec& spec)
{
    std::string line = "vellquorrant: " + spec.caption + ": " + spec.text;
    // Replacing single bytes is harmless in UTF-8, whose multi-byte sequences hold no byte below
    // 0x80.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool is_directory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Why the path cannot be used, or null.
const char* path_problem(const std::string& path, uint32_t flags)
{
    // Counted in bytes, so an accented letter takes two or more. The limit also keeps the offsets
    // of file_dialog within 16 bits.
    if (path.size() >= 256)
        return "The path of the chosen file is too long (255 characters at most).";
    // From here on a slash is certain to be found, which the rfind calls below and in file_dialog
    // rely on.
    if (path.empty() || path[0] != '/')
        return "The file chooser did not give a full path.";
    // Read as unsigned, or the bytes of UTF-8 letters could be negative and count as control
    // characters.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return "The path of the chosen file contains control characters.";
    // The slash is kept, so "/a.puz" gives the root "/" and not an empty string.
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !is_directory(dir))
        return "The folder of the chosen file does not exist.";
    if ((flags & OFN_FILEMUSTEXIST) && !is_file(path))
        return "The chosen file does not exist.";
    return nullptr;
}

}  // namespace

namespace detail {

void reset_dialogs()
{
    // The lists are emptied, not replaced, so references handed out by the test accessors stay
    // valid.
    shown().clear();
    requests().clear();
}

}  // namespace detail

int message_box(Hwnd owner, const char* text, const char* caption, uint32_t mb_style)
{
    // Built before the termination check, because the answer of a box closed at once is its
    // escape_id.
    const detail::MessageBoxSpec spec = box_spec(text, caption, mb_style);
    // A box would hold up a pending termination: it is closed at once.
    int answer = detail::termination_pending() ? spec.escape_id : detail::shell().show_message_box(owner, spec);
    // Headless nobody sees the box; the log says why a run ended.
    if (answer < 0 || is_headless())
        report(spec);
    // A negative answer means that no box was shown. It is replaced after the report, whose
    // condition still needs it.
    if (answer < 0)
        answer = spec.return_id;
    // Records the caller's own CP1252 text and the final answer, not the UTF-8 copy in spec.
    if (is_headless())
        shown().push_back(test::ShownBox{text ? text : "", caption ? caption : "", mb_style, answer});
    return answer;
}

FileDialogResult file_dialog(Hwnd owner, bool save, const std::vector<FileFilter>& filters, int filter_index,
                             const char* initial_name, uint32_t ofn_flags)
{
    FileDialogResult result;
    if (detail::termination_pending())
        return result;
    const FileDialogRequest request{save, filters, filter_index, initial_name ? initial_name : "", ofn_flags};
    // Recorded before the chooser runs, so cancelled and refused requests are listed too.
    if (is_headless())
        requests().push_back(request);
    const std::optional<std::string> path = detail::shell().choose_file(owner, request);
    if (!path)
        return result;
    if (const char* problem = path_problem(*path, ofn_flags)) {
        message_box(owner, problem, "Warning", MB_ICONWARNING | MB_OK | MB_TASKMODAL);
        return result;
    }
    result.chosen = true;
    result.path = *path;
    // For "/tmp/a.puz" the name starts at 5 and the extension at 7. In "/tmp.d/save" the last dot,
    // at 4, lies before the name at 7, so it belongs to a folder and ext_offset is 0.
    const size_t name = path->rfind('/') + 1;
    const size_t dot = path->rfind('.');
    result.name_offset = static_cast<uint16_t>(name);
    result.ext_offset = dot != std::string::npos && dot >= name ? static_cast<uint16_t>(dot + 1) : 0;
    return result;
}

namespace test {
const std::vector<ShownBox>& shown_boxes() { return shown(); }
const std::vector<FileDialogRequest>& file_dialogs_shown() { return requests(); }
}  // namespace test

}  // namespace host
