#include "common/CFileMM.h"

#include <cstddef>

#include "common/CException.h"

namespace {
constexpr const char* kFile = "Code/common/CFileMM";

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
        Raise(84);
    }
    ChunkHeader map;
    Descend(&map);
    if (map.nCode != CODE_MAP) {
        Close();
        Raise(92);
    }
    uint32_t count = 0;
    ReadValue(&count, 4);
    // The table must fit its chunk: this bounds the allocation by the file.
    if (4 + 4 * uint64_t(count) > map.nSize) {
        Close();
        Raise(92);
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
            Raise(92);
        }
    rglEPOffset = std::move(offsets);
    nEntries = int32_t(count);
}

long CFileMM::SeekEntry(int n)
{
    if (n < 0 || n >= nEntries)
        Raise(152);
    const long offset = rglEPOffset[std::size_t(n)];
    if (host::file_seek(hFile, offset, 0) != offset)
        Raise(158);
    return offset;
}
