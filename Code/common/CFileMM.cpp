#include "common/CFileMM.h"

#include <cstddef>

#include "common/CException.h"

namespace {
constexpr const char* kFile = "Code/common/CFileMM";
// Report codes: the fixed number each failure is reported by.
constexpr int kNotAnAssetContainer = 84;  // the form code is not the asset container's
constexpr int kBadEntryTable = 92;        // the first chunk is not a readable entry table
constexpr int kNoSuchEntry = 152;         // an entry number outside the table
constexpr int kEntrySeekMissed = 158;     // the seek to an entry landed elsewhere

[[noreturn]] void Raise(int line) { throw CFileException(kFile, line); }
}  // namespace

CFileMM::CFileMM() : CFileIFF(CODE_CONTAINER, CODE_FORM_MM) {}

MResult CFileMM::Open(MFileSpec& spec, int mode)
{
    nEntries = 0;
    rglEPOffset.clear();
    const MResult result = CFileIFF::Open(spec, mode);
    if (result != MRES_OK || !IsReadMode())
        return result;
    try {
        ReadMap();
    } catch (...) {
        nEntries = 0;
        rglEPOffset.clear();
        Abandon();
        throw;
    }
    return result;
}

void CFileMM::ReadMap()
{
    if (nFormCode != CODE_FORM_MM) {
        Close();
        Raise(kNotAnAssetContainer);
    }
    ChunkHeader map;
    Descend(&map);
    if (map.nCode != CODE_MAP) {
        Close();
        Raise(kBadEntryTable);
    }
    uint32_t count = 0;
    ReadValue(&count, 4);
    // The table must fit its chunk: this bounds the allocation by the file.
    if (4 + 4 * uint64_t(count) > map.nSize) {
        Close();
        Raise(kBadEntryTable);
    }
    std::vector<int32_t> offsets(count);
    for (int32_t& offset : offsets)
        ReadValue(&offset, 4);
    Ascend();
    // Every entry starts between the table and the end of the container.
    const long first = Tell();
    const long last = stChunks.back();
    for (const int32_t offset : offsets)
        if (offset < first || offset > last) {
            Close();
            Raise(kBadEntryTable);
        }
    rglEPOffset = std::move(offsets);
    nEntries = int32_t(count);
}

long CFileMM::SeekEntry(int n)
{
    if (n < 0 || n >= nEntries)
        Raise(kNoSuchEntry);
    const long offset = rglEPOffset[std::size_t(n)];
    if (host::file_seek(hFile, offset, 0) != offset)
        Raise(kEntrySeekMissed);
    return offset;
}
