#pragma once
// The asset and data containers: a chunked file whose first chunk is a table
// of numbered entries, each the file offset of a run of chunks that one
// loader reads in order.
#include <cstdint>
#include <vector>

#include "common/CFileIFF.h"

class CFileMM : public CFileIFF {
public:
    CFileMM();

    // CFileIFF::Open, then in a read mode the entry table. Throws
    // CFileException for a damaged container and leaves the file closed.
    MResult Open(MFileSpec& spec, int mode);
    // Reads the entry table right after the container header.
    void ReadMap();
    // Positions the file at the first chunk of entry n (throws outside the
    // table); returns the new position. The outer chunk stays entered.
    long SeekEntry(int n);

    int32_t nEntries = 0;
    std::vector<int32_t> rglEPOffset;
};
