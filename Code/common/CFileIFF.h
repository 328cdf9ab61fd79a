#pragma once
// Chunked files in the manner of RIFF: one outer container chunk holding a
// form code and then chunks, each a 4-byte code, a 4-byte size and the
// payload padded to even length. Codes are compared as whole words and never
// swapped; sizes and numbers follow the container's byte order.
#include <cstdint>
#include <vector>

#include "win32/MFileMMIO.h"

// Chunk codes as the little-endian words read from disk (so each name is
// stored reversed: the container code reads "FFIR" on disk).
enum : uint32_t {
    CODE_CONTAINER = 0x52494646,
    CODE_FORM_MM = 0x4D4D464C,
    CODE_MAP = 0x6D617020,
    CODE_ANIM = 0x616E696D,
    CODE_RGBA = 0x72676261,
    CODE_WAVE = 0x77617665,
    CODE_MIDI = 0x6D696469,
    CODE_FILE = 0x66696C65,
};

struct ChunkHeader {
    uint32_t nCode = 0;
    uint32_t nSize = 0;  // payload bytes, pad byte not counted
};

class CFileIFF : public MFileMMIO {
public:
    // No file open; the byte order follows the container code (little-endian
    // only for CODE_CONTAINER).
    CFileIFF(uint32_t containerCode, uint32_t formCode);

    // Opens the file; in a read mode (1..3) enters the outer chunk and reads
    // the form code, in a create mode starts the outer chunk and writes it.
    // 0, or 8 for a missing file with BFILE_EXISTS. A damaged header throws
    // and leaves the file closed.
    MResult Open(MFileSpec& spec, int mode);
    // Leaves (reading) or finishes (writing) the outer chunk, then closes.
    MResult Close() override;

    // Reads the next chunk header and enters the chunk. Throws when the
    // header is cut short or the chunk ends past its parent or the file.
    void Descend(ChunkHeader* header);
    // Leaves the innermost chunk: seeks to its (even) end.
    void Ascend();
    // Bytes left in the innermost chunk, pad byte included; the bytes to the
    // end of the file when no chunk is entered.
    long GetRemaining() override;

    // Writer: starts a chunk with a provisional size.
    void CreateChunk(uint32_t code, uint32_t size);
    // Writer: patches the innermost chunk's size and pads it to even length.
    void CloseChunk();
    // Writer: one zero byte when the length is odd.
    void WritePad(long length);

    // Swap flag := the container code is not CODE_CONTAINER.
    virtual void SetByteOrder();

    uint32_t nContainerCode;
    uint32_t nFormCode;

protected:
    void OpenHeader();
    void CloseHeader();
    // Closes the file after a failed open without touching its chunks.
    void Abandon();

    // Reading: end offsets of the chunks entered; writing: start offsets of
    // the chunks created. Innermost last.
    std::vector<int32_t> stChunks;
};
