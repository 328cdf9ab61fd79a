#include "common/CFileIFF.h"

#include "common/CException.h"

namespace {
constexpr const char* kFile = "Code/common/CFileIFF";
// Report codes: the fixed number each failure is reported by.
constexpr int kHeaderWriteFailed = 134;  // writing a chunk header failed
constexpr int kNoChunkToClose = 144;     // closing a chunk with no chunk open
constexpr int kSizeWriteFailed = 156;    // writing the size of a closed chunk failed
constexpr int kShortHeader = 189;        // a chunk header shorter than 8 bytes, or past its limit
constexpr int kNoChunkToLeave = 211;     // leaving a chunk with no chunk entered
constexpr int kLeaveSeekMissed = 220;    // the seek to the end of the chunk left landed elsewhere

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
        Raise(kShortHeader);
    header->nCode = raw[0];
    header->nSize = InFileOrder(raw[1]);
    // The payload must lie inside the parent chunk (or the file, for the
    // outer chunk); 64-bit sums cannot wrap on any 32-bit size.
    const int64_t limit = stChunks.empty() ? int64_t(GetSize()) : int64_t(stChunks.back());
    const int64_t dataEnd = int64_t(start) + 8 + header->nSize;
    const int64_t end = dataEnd + (header->nSize & 1);
    if (dataEnd > limit || end > INT32_MAX)
        Raise(kShortHeader);
    stChunks.push_back(int32_t(end));
}

void CFileIFF::Ascend()
{
    if (stChunks.empty())
        Raise(kNoChunkToLeave);
    const int32_t end = stChunks.back();
    stChunks.pop_back();
    if (host::file_seek(hFile, end, 0) != end)
        Raise(kLeaveSeekMissed);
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
        Raise(kHeaderWriteFailed);
    WriteLong(size);
}

void CFileIFF::CloseChunk()
{
    if (stChunks.empty())
        Raise(kNoChunkToClose);
    const long end = Tell();
    const long start = stChunks.back();
    stChunks.pop_back();
    const long length = end - start - 8;
    Seek(start + 4, 0);
    if (WriteLong(uint32_t(length)) != 0)
        Raise(kSizeWriteFailed);
    Seek(end, 0);
    WritePad(length);
}

void CFileIFF::WritePad(long length)
{
    if (length & 1)
        WriteByte(0);
}
