/*
 * Locates and opens asset containers, and keeps best scores in the registry beside the remembered
 * asset directory. Opening tries the working directory, then the remembered one, then asks the
 * user until the open succeeds or the user cancels. FindAssetFile makes the first two tries only
 * and never asks. The directory the user picks is stored, so later runs find it at the second try.
 */
#include "common/CAssetFile.h"

#include <cstring>

#include "common/CException.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "win32/MFileSpec.h"
#include "win32/MMessageDialog.h"
#include "win32/MOpenDialog.h"
#include "win32/MRegistry.h"
#include "win32/MStrings.h"

namespace {
constexpr const char* kConfig = "Config";
constexpr const char* kAssetPathValue = "mmpath";
constexpr const char* kWorkingDir = ".\\";
constexpr int kGaveUp = 6;
constexpr int kNotOpen = 7;

// Directories are 256-byte fields.
void CopyDir(char* dir, const char* text) { MStrings().Copy(dir, 256, text); }

void ShowBox(host::Hwnd owner, int icon, const char* text)
{
    MMessageDialog box;
    box.SetIcon(icon);
    box.SetButtons(MSGBUTTONS_OK);
    box.SetText(text);
    box.Show(owner);
}

// Opens the container at the location; false when it raised a file error.
bool TryOpen(CFileMM* container, MFileSpec& location)
{
    // Only file errors mean "try elsewhere"; anything else leaves the loop in OpenAssetFile as an
    // exception.
    try {
        container->Open(location, BFILE_READ_EXISTING);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
}  // namespace

int OpenAssetFile(CFileMM* container, const char* name, host::Hwnd owner, const char* defaultDir)
{
    MFileSpec location;
    CopyDir(location.szDir, kWorkingDir);
    location.SetName(name);
    bool failedBefore = false;
    while (!TryOpen(container, location)) {
        // The first failure switches to the remembered directory without a word; each later one
        // asks the user.
        if (!failedBefore) {
            failedBefore = true;
            SetAssetPath(&location, name, defaultDir);
            continue;
        }
        char chosen[256];
        if (AskAssetDirectory(name, owner, chosen) == kGaveUp)
            return kGaveUp;
        // Retry where the user pointed even when storing the choice failed.
        CopyDir(location.szDir, chosen);
    }
    // The loop ends when Open does not throw, which alone does not prove that the file is open.
    return container->IsOpen() ? 0 : kNotOpen;
}

int FindAssetFile(CFileMM* container, const char* name, const char* defaultDir)
{
    MFileSpec location;
    CopyDir(location.szDir, kWorkingDir);
    location.SetName(name);
    if (container->Open(location, BFILE_EXISTS) == MRES_OK)
        return 1;
    SetAssetPath(&location, name, defaultDir);
    return container->Open(location, BFILE_EXISTS) == MRES_OK ? 1 : 0;
}

int SetAssetPath(MFileSpec* location, const char* name, const char* defaultDir)
{
    MRegistry::ReadString(location->szDir, kAssetPathValue, defaultDir, kConfig, sizeof location->szDir);
    location->SetName(name);
    return 0;
}

int AskAssetDirectory(const char* name, host::Hwnd owner, char* chosenDir)
{
    ShowBox(owner, MSGICON_STOP,
            "An asset file cannot be located.  Please point to the directory where it is located.");
    MOpenDialog dialog(0);
    dialog.SetFilter("Asset files|*.mm|");
    dialog.SetFileName(name);
    // Any result but 1 counts as cancelling.
    if (dialog.Show(owner) != 1) {
        ShowBox(owner, MSGICON_WARNING, "Game cannot be loaded.  An asset file is missing.");
        return kGaveUp;
    }
    MFileSpec spec;
    dialog.GetFileSpec(&spec);
    MRegistry::WriteString(kAssetPathValue, spec.szDir, kConfig);
    if (chosenDir)
        CopyDir(chosenDir, spec.szDir);
    return 0;
}

void GetBestScoreName(char* name, const char* /*puzzleName*/, int suffix)
{
    std::strcpy(name, "BestScore");
    if (!suffix)
        return;
    const COptions* options = GetOptions();
    // Difficulty 0 gives "A" and 1 gives "B"; anything else, including the -1 used when there are
    // no options, gives "C".
    const int difficulty = options ? options->nDifficulty : -1;
    std::strcat(name, difficulty == 0 ? "A" : difficulty == 1 ? "B" : "C");
}

int32_t ReadBestScore(const char* puzzleName, int suffix)
{
    char name[64];
    // The name does not depend on the puzzle, so all puzzles share one score, or one per
    // difficulty letter with suffix set.
    GetBestScoreName(name, puzzleName, suffix);
    int32_t score = 0;
    MRegistry::ReadLong(&score, name, 0, kConfig);
    return score;
}

void WriteBestScore(const char* puzzleName, int32_t score, int suffix)
{
    char name[64];
    GetBestScoreName(name, puzzleName, suffix);
    // Overwrites the stored score without comparing, so the caller decides whether the new one is
    // better.
    MRegistry::WriteLong(name, score, kConfig);
}

int HasExtension(const char* path, const char* extension)
{
    const char* dot = std::strrchr(path, '.');
    // The extension is passed without its dot: "a.b.mm" leaves "mm". A dot in a directory counts
    // too, so "x.y/file" leaves "y/file".
    const char* tail = dot ? dot + 1 : path;
    return std::strcmp(tail, extension) == 0 ? 1 : 0;
}
