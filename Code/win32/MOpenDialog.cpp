/*
 * Runs the file dialog and keeps the chosen path in szFileName, with the offsets of its name and
 * extension in ofn; the getters cut their parts out of the path by those offsets. The filter is
 * stored as texts separated by zero bytes and turned into pairs for each Show. Set the name and
 * filter before Show, and use the getters after it has returned 1.
 */
#include "win32/MOpenDialog.h"

#include <algorithm>
#include <cstring>

#include "host/dialog.h"
#include "win32/MApplication.h"
#include "win32/MFileSpec.h"
#include "win32/MStrings.h"

namespace {

constexpr uint32_t kRecordSize = 76;

// The text starting at pos, up to its zero byte or the buffer's end.
std::string TextAt(const char* buffer, size_t size, size_t pos)
{
    // pos must lie below size, or the subtraction wraps around.
    return std::string(buffer + pos, strnlen(buffer + pos, size - pos));
}

}  // namespace

MOpenDialog::MOpenDialog(int kind) : bSave(kind == 1 ? 1 : 0), ofn(), szFileName(), szFilter() {}

int MOpenDialog::Show(host::Hwnd owner)
{
    // A fresh record clears the offsets of an earlier choice, so a cancelled dialog leaves them at
    // 0.
    ofn = OpenFileRecord{};
    ofn.lStructSize = kRecordSize;
    ofn.hwndOwner = owner;
    ofn.nFilterIndex = 1;
    ofn.nMaxFile = sizeof szFileName;
    ofn.Flags = host::OFN_PATHMUSTEXIST | (bSave ? 0 : host::OFN_FILEMUSTEXIST);
    const host::FileDialogResult chosen = host::file_dialog(owner, bSave != 0, FilterPairs(),
                                                            static_cast<int>(ofn.nFilterIndex), szFileName, ofn.Flags);
    // A path of 255 characters still fits with its terminator; a longer one counts as a failure
    // and leaves szFileName as it was.
    if (!chosen.chosen || chosen.path.size() >= sizeof szFileName)
        return MERR_DIALOG;
    MStrings().Copy(szFileName, chosen.path.c_str());
    ofn.nFileOffset = chosen.name_offset;
    ofn.nFileExtension = chosen.ext_offset;
    return 1;
}

MResult MOpenDialog::SetFileNameFromResource(int id)
{
    if (g_pApplication)
        g_pApplication->LoadString(id, szFileName, sizeof szFileName);
    return MRES_OK;
}

MResult MOpenDialog::SetFileName(const char* text)
{
    MStrings().Copy(szFileName, text ? text : "");
    return MRES_OK;
}

MResult MOpenDialog::SetFilterFromResource(int id)
{
    // Loaded into a zeroed copy, so a failed load keeps the present filter and the bytes after the
    // text form the empty text that ends the list.
    char text[sizeof szFilter] = {};
    const int length = g_pApplication ? g_pApplication->LoadString(id, text, sizeof text) : 0;
    if (length <= 0)
        return MERR_DIALOG;
    std::memcpy(szFilter, text, sizeof szFilter);
    SplitFilter(szFilter, length);
    return MRES_OK;
}

MResult MOpenDialog::SetFilter(const char* text)
{
    // Copy counts the terminator; the split runs over the characters.
    SplitFilter(szFilter, MStrings().Copy(szFilter, text ? text : "") - 1);
    return MRES_OK;
}

void MOpenDialog::SplitFilter(char* buffer, int length)
{
    if (!buffer || length <= 0)
        return;
    // The text names its own separator by its last character: "Maps|*.map|" has length 11, and
    // both bars become zero bytes.
    const char separator = buffer[length - 1];
    std::replace(buffer, buffer + length, separator, '\0');
}

std::vector<std::pair<std::string, std::string>> MOpenDialog::FilterPairs() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t pos = 0;
    // With that filter, pos goes from 0 (Maps) to 5 (*.map) to 11, where the empty text ends the
    // loop. A text that fills the buffer moves pos past the end, hence the range check before each
    // read.
    while (pos < sizeof szFilter && szFilter[pos]) {
        std::string display = TextAt(szFilter, sizeof szFilter, pos);
        pos += display.size() + 1;
        if (pos >= sizeof szFilter || !szFilter[pos])
            break;  // a display text without its pattern
        std::string pattern = TextAt(szFilter, sizeof szFilter, pos);
        pos += pattern.size() + 1;
        pairs.emplace_back(std::move(display), std::move(pattern));
    }
    return pairs;
}

size_t MOpenDialog::NameOffset() const { return std::min<size_t>(ofn.nFileOffset, sizeof szFileName - 1); }

void MOpenDialog::GetFileTitle(char* out)
{
    // out holds 256 bytes, as the path does.
    MStrings().Copy(out, sizeof szFileName, szFileName + NameOffset());
}

void MOpenDialog::GetFileSpec(MFileSpec* out)
{
    // The directory keeps its trailing separator: a name offset of 5 in "C:\a\b.txt" copies
    // "C:\a\".
    const size_t dirLength = std::min<size_t>(ofn.nFileOffset, sizeof out->szDir - 1);
    std::memcpy(out->szDir, szFileName, dirLength);
    out->szDir[dirLength] = '\0';
    MStrings().Copy(out->szName, szFileName + NameOffset());
}

void MOpenDialog::GetExtension(char out[4])
{
    std::memset(out, 0, 4);
    // Offset 0 means no extension, and out stays four zero bytes.
    if (ofn.nFileExtension == 0 || ofn.nFileExtension >= sizeof szFileName)
        return;
    const char* ext = szFileName + ofn.nFileExtension;
    const size_t n = strnlen(ext, std::min<size_t>(3, sizeof szFileName - ofn.nFileExtension));
    out[0] = '.';
    // Short extensions are padded with blanks: "c" gives a dot, c and two blanks. All four bytes
    // are then in use, so out has no terminator.
    for (size_t i = 0; i < 3; ++i)
        out[i + 1] = i < n ? ext[i] : ' ';
}
