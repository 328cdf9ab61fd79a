#pragma once
// A file location: a directory and a name of 256 bytes each.

class MFileSpec {
public:
    MFileSpec();
    // The name, cut to 255 characters.
    void SetName(const char* name);

    char szDir[256];
    char szName[256];
};
