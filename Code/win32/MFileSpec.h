#pragma once
// A file location: a directory (with or without a trailing separator) and
// a name, 256 bytes each.

class MFileSpec {
public:
    MFileSpec();
    // Copies at most 255 characters of the text into the name.
    void SetName(const char* text);

    char szDir[256];
    char szName[256];
};
