#pragma once
// Finding the containers (the working directory, then the remembered
// "mmpath" directory, then one the user points to), the best-score values
// and the file-extension test of the puzzle-file loader.
#include <cstdint>

#include "host/winapi.h"

class CFileMM;
class MFileSpec;

// Opens the container by name: 0 when open, 6 when the user gave up, 7 when
// the open returned without an open file. File errors while opening are
// handled here (the container counts as missing); other exceptions pass.
int OpenAssetFile(CFileMM* container, const char* name, host::Hwnd owner, const char* defaultDir);
// 1 when the file exists in the working directory or the "mmpath"
// directory, else 0. Opens and shows nothing.
int FindAssetFile(CFileMM* container, const char* name, const char* defaultDir);
// location := the "mmpath" directory (the default when it cannot be read)
// and the name. Returns 0.
int SetAssetPath(MFileSpec* location, const char* name, const char* defaultDir);
// Asks the user for the container's directory and stores it as "mmpath".
// 0 when one was chosen (copied to chosenDir, 256 bytes, when given), 6
// when the user cancelled.
int AskAssetDirectory(const char* name, host::Hwnd owner, char* chosenDir = nullptr);

// "BestScore", with "A", "B" or "C" for the difficulty when suffix is set.
// The puzzle name is not used. name holds 64 bytes.
void GetBestScoreName(char* name, const char* puzzleName, int suffix);
// The stored best score; 0 when missing.
int32_t ReadBestScore(const char* puzzleName, int suffix);
void WriteBestScore(const char* puzzleName, int32_t score, int suffix);

// 1 when the text after the last "." of the path equals the extension
// exactly (case-sensitive); without a "." the whole path is compared.
int HasExtension(const char* path, const char* extension);
