#pragma once
// The file interface: open by location or by path with a mode and a byte
// order, positions as byte offsets from the start, reads that fail loudly
// (CFileException), writes that report a short write with 1.
#include <cstdint>

#include "win32/MResult.h"

class MFileSpec;

enum BFileMode : int {
    BFILE_READ = 1,
    BFILE_READ_EXISTING = 2,  // 3 works the same
    BFILE_CREATE = 5,         // 7 works the same
    BFILE_EXISTS = 9,         // existence test only: nothing stays open
};

enum BFileByteOrder : int {
    BFILE_BIG_ENDIAN = 0,     // values are byte-reversed
    BFILE_LITTLE_ENDIAN = 1,  // 2 works the same; any other value keeps the flag
};

class BFile {
public:
    BFile() = default;
    virtual ~BFile() = default;
    BFile(const BFile&) = delete;
    BFile& operator=(const BFile&) = delete;

    // Joins directory and name (a separator between) and opens the path.
    virtual MResult Open(MFileSpec& spec, int mode, int byteOrder) = 0;
    // Opens a path; converts its separators in place. 0, or 8 for a missing
    // file with BFILE_EXISTS; other failures throw.
    virtual MResult Open(char* path, int mode, int byteOrder) = 0;
    virtual MResult Close() = 0;
    // origin 1: from the current position, 2: from the end, else from the
    // start. Returns the new position.
    virtual long Seek(long offset, int origin) = 0;
    virtual int SkipWhitespace() = 0;
    // Reads up to size - 1 bytes, through a line feed; terminates. Count.
    virtual long ReadLine(char* buffer, long size) = 0;
    // Reads n bytes, reversed when swapping and n > 1. Count.
    virtual long ReadValue(void* buffer, long n);
    // Reads exactly n bytes (fewer throw). Count.
    virtual long Read(void* buffer, long n) = 0;
    virtual int WriteLong(uint32_t value) = 0;
    virtual int WriteShort(uint16_t value) = 0;
    virtual int WriteLong(int32_t value) = 0;
    virtual int WriteByte(uint8_t value) = 0;
    virtual int Write(const void* buffer, long n) = 0;
    virtual int WriteChecked(const void* buffer, long n) = 0;
    virtual int WriteString(const char* text) = 0;
    // Reverses each field of a record in place when swapping; layout[0] is
    // the field count, then one size byte per field.
    virtual void SwapFields(void* record, const uint8_t* layout);
    virtual MResult Flush() = 0;
    virtual long Tell() = 0;
    virtual int IsEOF() = 0;
    virtual int IsOpen() = 0;
    virtual long GetSize() = 0;
    virtual long GetRemaining() = 0;

    // Replaces the foreign separator by this system's, in place.
    static void ConvertPath(char* path);
    // The stored open mode is 1, 2 or 3.
    int IsReadMode() const { return nMode >= 1 && nMode <= 3; }

protected:
    // Sets the swap flag from a byte order (other values keep it).
    void SetByteOrder(int byteOrder);

    int bSwap = 0;
    int nMode = 0;
};
