#include "common/CFileIFF.h"

#include "common/CException.h"

namespace {
constexpr const char* kFile = "Code/common/CFileIFF";

[[noreturn]] void Raise(int line) { throw CFileException(kFile, line); }
}  // namespace

CFileIFF::CFileIFF(uint32_t containerCode, uint32_t formCode)
    : nContainerCode(containerCode), nFormCode(formCode)
{
    SetByteOrder();
}

void CFileIFF::SetByteOrder() { bSwap = nContainerCode != CODE_CONTAINER; }

MResult CFileIFF::Open(MFileSpec& spec, int mode)
{
    nMode = mode;
    const int order = nContainerCode == CODE_CONTAINER ? BFILE_LITTLE_ENDIAN : BFILE_BIG_ENDIAN;
    const MResult result = MFileMMIO::Open(spec, mode, order);
    if (result != MRES_OK || mode == BFILE_EXISTS)
        return result;
    try {
        OpenHeader();
    } catch (...) {
        Abandon();
        throw;
    }
    return result;
}

void CFileIFF::OpenHeader()
{
    if (IsReadMode()) {
        ChunkHeader outer;
        Descend(&outer);
        nContainerCode = outer.nCode;
        ReadBytes(&nFormCode, 4);
    } else {
        CreateChunk(nContainerCode, 0);
        Write(&nFormCode, 4);
    }
}

MResult CFileIFF::Close()
{
    if (!IsOpen())
        return MRES_OK;
    CloseHeader();
    // A loader that stopped inside a chunk leaves more than the outer chunk
    // entered; none of it outlives the file.
    stChunks.clear();
    return MFileMMIO::Close();
}

void CFileIFF::CloseHeader()
{
    if (IsReadMode())
        Ascend();
    else
        CloseChunk();
}

void CFileIFF::Abandon()
{
    stChunks.clear();
    if (IsOpen())
        MFileMMIO::Close();
}

void CFileIFF::Descend(ChunkHeader* header)
{
    const long start = Tell();
    uint32_t raw[2];
    if (host::file_read(hFile, raw, sizeof raw) != long(sizeof raw))
        Raise(189);
    header->nCode = raw[0];
    header->nSize = InFileOrder(raw[1]);
    // The payload must lie inside the parent chunk (or the file, for the
    // outer chunk); 64-bit sums cannot wrap on any 32-bit size.
    const int64_t limit = stChunks.empty() ? int64_t(GetSize()) : int64_t(stChunks.back());
    const int64_t dataEnd = int64_t(start) + 8 + header->nSize;
    const int64_t end = dataEnd + (header->nSize & 1);
    if (dataEnd > limit || end > INT32_MAX)
        Raise(189);
    stChunks.push_back(int32_t(end));
}

void CFileIFF::Ascend()
{
    if (stChunks.empty())
        Raise(211);
    const int32_t end = stChunks.back();
    stChunks.pop_back();
    if (host::file_seek(hFile, end, 0) != end)
        Raise(220);
}

long CFileIFF::GetRemaining()
{
    if (stChunks.empty())
        return MFileMMIO::GetRemaining();
    return stChunks.back() - Tell();
}

void CFileIFF::CreateChunk(uint32_t code, uint32_t size)
{
    stChunks.push_back(int32_t(Tell()));
    if (Write(&code, 4) != 0)
        Raise(134);
    WriteLong(size);
}

void CFileIFF::CloseChunk()
{
    if (stChunks.empty())
        Raise(144);
    const long end = Tell();
    const long start = stChunks.back();
    stChunks.pop_back();
    const long length = end - start - 8;
    Seek(start + 4, 0);
    if (WriteLong(uint32_t(length)) != 0)
        Raise(156);
    Seek(end, 0);
    WritePad(length);
}

void CFileIFF::WritePad(long length)
{
    if (length & 1)
        WriteByte(0);
}
