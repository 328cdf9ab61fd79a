#pragma once
// Buffered file access. Hard failures throw CFileException with this
// file's path and the line that names the failure.
#include "host/file.h"
#include "win32/BFile.h"

class MFileMMIO : public BFile {
public:
    MFileMMIO() = default;
    ~MFileMMIO() override;  // closes an open file, never throws

    MResult Open(MFileSpec& spec, int mode, int byteOrder) override;
    MResult Open(char* path, int mode, int byteOrder) override;
    MResult Close() override;
    long Seek(long offset, int origin) override;
    int SkipWhitespace() override;
    long ReadLine(char* buffer, long size) override;
    long Read(void* buffer, long n) override;
    int WriteLong(uint32_t value) override;
    int WriteShort(uint16_t value) override;
    int WriteLong(int32_t value) override;
    int WriteByte(uint8_t value) override;
    int Write(const void* buffer, long n) override;
    int WriteChecked(const void* buffer, long n) override;
    int WriteString(const char* text) override;
    MResult Flush() override;
    long Tell() override;
    int IsEOF() override;
    int IsOpen() override;
    long GetSize() override;
    long GetRemaining() override;

    // Reads exactly n bytes, no reversal (fewer throw). Count.
    long ReadBytes(void* buffer, long n);
    // Reads 4 bytes into a zeroed value, reversed when swapping; a short
    // read is no error. Count.
    long ReadLong(int32_t* value);
    // Skips CR and LF, then reads to the next CR, LF or the end of the file.
    // Stores at most size - 1 bytes (the rest of the line is skipped) and
    // terminates. Bytes stored.
    long ReadNonEmptyLine(char* buffer, long size);

    // The open file, for chunk descents; nullptr when closed.
    host::File* GetHandle() const { return hFile; }

protected:
    // A 32-bit value reversed when swapping (the same both ways).
    uint32_t InFileOrder(uint32_t value) const;

    host::File* hFile = nullptr;

private:
    // Writes n bytes; -1 from the file throws at the given line; 1 on a
    // short write, else 0.
    int WriteRaw(const void* buffer, long n, int raiseLine);
    // Reads n bytes; fewer throw at the given line. Count.
    long ReadExactly(void* buffer, long n, int raiseLine);
    int ReadByte(uint8_t* byte);
};
