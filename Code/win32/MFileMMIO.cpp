/*
 * Reads and writes one open file at a time through the host's file calls, reversing the bytes of
 * 16-bit and 32-bit numbers when bSwap is set. Open stores the handle that the other calls use
 * without testing it, so they need a successful Open first. Failures with a report code are thrown
 * as CFileException, while the end of the file in ReadByte, ReadLong and the line readers, and a
 * write that falls short, show only in the returned value.
 */
#include "win32/MFileMMIO.h"

#include <cstring>

#include "common/CException.h"
#include "win32/MFileSpec.h"
#include "win32/MStrings.h"

namespace {
constexpr const char* kFile = "Code/win32/MFileMMIO";
// Report codes: the fixed number each failure is reported by.
constexpr int kAlreadyOpen = 59;       // a file is already open on this object
constexpr int kNoHandle = 109;         // opening gave no handle (missing file, or no access)
constexpr int kNoReadHandle = 117;     // the second opening, for reading, gave no handle
constexpr int kCloseFailed = 127;      // closing reported an error
constexpr int kSeekMissed = 157;       // a seek from the beginning landed elsewhere
constexpr int kShortRead = 177;        // Read got fewer bytes than asked for
constexpr int kShortReadBytes = 189;   // ReadBytes got fewer bytes than asked for
constexpr int kReadLongFailed = 256;   // ReadLong met a read error
constexpr int kWriteFailed = 287;      // Write met a write error
constexpr int kWriteCheckedFailed = 299;
constexpr int kWriteStringFailed = 311;
constexpr int kWriteLongValueFailed = 325;  // the WriteLong of a value and a byte order
constexpr int kWriteByteFailed = 336;
constexpr int kWriteShortFailed = 350;
constexpr int kWriteLongFailed = 364;
constexpr int kFlushFailed = 374;      // flushing met a write error

[[noreturn]] void Raise(int line) { throw CFileException(kFile, line); }

uint32_t Reverse32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
}  // namespace

MFileMMIO::~MFileMMIO()
{
    // A destructor must not throw, so the result of closing is dropped here. Call Close first to
    // learn of a failed last flush.
    if (hFile)
        host::file_close(hFile);
}

MResult MFileMMIO::Open(MFileSpec& spec, int mode, int byteOrder)
{
    char path[256];
    const size_t dirLen = std::strlen(spec.szDir);
    // Directory "data" and name "a.bin" give "data/a.bin"; an empty directory adds no separator,
    // so the name stands alone.
    const bool needSeparator = dirLen > 0 && !IsSeparator(spec.szDir[dirLen - 1]);
    const size_t total = dirLen + (needSeparator ? 1 : 0) + std::strlen(spec.szName);
    // The terminating zero needs a place too, so 255 characters is the longest path that passes.
    if (total >= sizeof path) {
        // A path that does not fit names no file we could open.
        if (hFile)
            Raise(kAlreadyOpen);
        if (mode == BFILE_EXISTS)
            return MERR_FILE_MISSING;
        Raise(kNoHandle);
    }
    MStrings text;
    text.Copy(path, spec.szDir);
    if (needSeparator)
        text.Append(path, "/");
    text.Append(path, spec.szName);
    return Open(path, mode, byteOrder);
}

MResult MFileMMIO::Open(char* path, int mode, int byteOrder)
{
    if (hFile)
        Raise(kAlreadyOpen);
    SetByteOrder(byteOrder);
    ConvertPath(path);
    switch (mode) {
    case BFILE_EXISTS:
        return host::file_exists(path) ? MRES_OK : MERR_FILE_MISSING;
    case 5:
    case 7:
        hFile = host::file_open(path, host::FileMode::CreateWrite);
        if (!hFile)
            Raise(kNoHandle);
        return MRES_OK;
    case 2:
    case 3:
        // Testing first separates the two failures: a missing file raises 109, one that exists but
        // does not open raises 117. The default case reports both as 109.
        if (!host::file_exists(path))
            Raise(kNoHandle);
        hFile = host::file_open(path, host::FileMode::Read);
        if (!hFile)
            Raise(kNoReadHandle);
        return MRES_OK;
    default:
        hFile = host::file_open(path, host::FileMode::Read);
        if (!hFile)
            Raise(kNoHandle);
        return MRES_OK;
    }
}

MResult MFileMMIO::Close()
{
    if (!hFile)
        return MRES_OK;
    // The stream is released even when its last flush failed, so the
    // handle cannot be kept for a retry.
    const int rc = host::file_close(hFile);
    // Cleared before the raise, so that the destructor does not close the handle again and the
    // object can open another file.
    hFile = nullptr;
    if (rc != 0)
        Raise(kCloseFailed);
    return MRES_OK;
}

long MFileMMIO::Seek(long offset, int origin)
{
    // Any origin other than 1 or 2 counts as the beginning. Only such a seek has a known target to
    // compare with; for the others the host's result goes back unchecked.
    const int from = origin == 1 || origin == 2 ? origin : 0;
    const long position = host::file_seek(hFile, offset, from);
    if (from == 0 && position != offset)
        Raise(kSeekMissed);
    return position;
}

int MFileMMIO::SkipWhitespace() { return 0; }

int MFileMMIO::ReadByte(uint8_t* byte) { return host::file_read(hFile, byte, 1) == 1; }

long MFileMMIO::ReadLine(char* buffer, long size)
{
    if (size < 2) {
        if (size == 1)
            buffer[0] = '\0';
        return 0;
    }
    long stored = 0;
    uint8_t byte;
    // The newline is kept, and a long line carries on in the next call: with size 4, "abcdef" and
    // a newline come back as "abc", "def" and the newline alone. At the end of the file the result
    // is 0.
    while (stored < size - 1 && ReadByte(&byte)) {
        buffer[stored++] = char(byte);
        if (byte == '\n')
            break;
    }
    buffer[stored] = '\0';
    return stored;
}

long MFileMMIO::ReadExactly(void* buffer, long n, int raiseLine)
{
    const long got = host::file_read(hFile, buffer, n);
    // Catches a read error (-1) as well as an early end of file; the buffer may be partly filled
    // by then.
    if (got < n)
        Raise(raiseLine);
    return got;
}

long MFileMMIO::Read(void* buffer, long n) { return ReadExactly(buffer, n, kShortRead); }
long MFileMMIO::ReadBytes(void* buffer, long n) { return ReadExactly(buffer, n, kShortReadBytes); }

long MFileMMIO::ReadLong(int32_t* value)
{
    uint32_t raw = 0;
    const long got = host::file_read(hFile, &raw, 4);
    // Only an error raises. A short read still stores a value, with the unread bytes taken as 0,
    // so callers must check for a result of 4.
    if (got == -1)
        Raise(kReadLongFailed);
    *value = int32_t(InFileOrder(raw));
    return got;
}

long MFileMMIO::ReadNonEmptyLine(char* buffer, long size)
{
    uint8_t byte;
    bool have = ReadByte(&byte);
    // Skipping leading line ends drops blank lines, and also the second half of a CR LF pair whose
    // first half ended the previous line.
    while (have && (byte == '\r' || byte == '\n'))
        have = ReadByte(&byte);
    long stored = 0;
    while (have && byte != '\r' && byte != '\n') {
        // The part of a line that does not fit is read and dropped, unlike in ReadLine, so the
        // next call starts on a new line.
        if (stored < size - 1)
            buffer[stored++] = char(byte);
        have = ReadByte(&byte);
    }
    if (size > 0)
        buffer[stored] = '\0';
    return stored;
}

int MFileMMIO::WriteRaw(const void* buffer, long n, int raiseLine)
{
    const long put = host::file_write(hFile, buffer, n);
    if (put == -1)
        Raise(raiseLine);
    // Returns 0 when all n bytes went out and 1 when fewer did; only a write error raises.
    return put < n ? 1 : 0;
}

uint32_t MFileMMIO::InFileOrder(uint32_t value) const { return bSwap ? Reverse32(value) : value; }

int MFileMMIO::WriteLong(uint32_t value)
{
    const uint32_t out = InFileOrder(value);
    return WriteRaw(&out, 4, kWriteLongFailed);
}

int MFileMMIO::WriteLong(int32_t value)
{
    const uint32_t out = InFileOrder(uint32_t(value));
    return WriteRaw(&out, 4, kWriteLongValueFailed);
}

int MFileMMIO::WriteShort(uint16_t value)
{
    // The cast cuts off what the shift pushes above 16 bits: 0x1234 becomes 0x3412.
    const uint16_t out = bSwap ? uint16_t(value >> 8 | value << 8) : value;
    return WriteRaw(&out, 2, kWriteShortFailed);
}

int MFileMMIO::WriteByte(uint8_t value) { return WriteRaw(&value, 1, kWriteByteFailed); }
int MFileMMIO::Write(const void* buffer, long n) { return WriteRaw(buffer, n, kWriteFailed); }
int MFileMMIO::WriteChecked(const void* buffer, long n) { return WriteRaw(buffer, n, kWriteCheckedFailed); }
// The terminating zero is not written.
int MFileMMIO::WriteString(const char* text) { return WriteRaw(text, long(std::strlen(text)), kWriteStringFailed); }

MResult MFileMMIO::Flush()
{
    if (host::file_flush(hFile) != 0)
        Raise(kFlushFailed);
    return MRES_OK;
}

long MFileMMIO::Tell() { return Seek(0, 1); }
int MFileMMIO::IsOpen() { return hFile != nullptr; }

long MFileMMIO::GetSize()
{
    // The size is found by seeking to the end, so the old position is saved and put back.
    const long position = host::file_seek(hFile, 0, 1);
    const long size = host::file_seek(hFile, 0, 2);
    host::file_seek(hFile, position, 0);
    return size;
}

long MFileMMIO::GetRemaining() { return GetSize() - Tell(); }
// True as soon as the position reaches the size, before any read has failed. Each call costs four
// host seeks, which adds up in a loop over single bytes.
int MFileMMIO::IsEOF() { return Tell() >= GetSize(); }
