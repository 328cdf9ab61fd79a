#pragma once
// Writer of the chunked asset and data containers.
//
// Layout: an outer chunk "FFIR" holding the form code "LFMM", the entry
// table chunk " pam" (entry count and one absolute offset per entry), then
// the asset chunks one after another. A chunk is a 32-bit code, a 32-bit
// payload size, the payload and one zero pad byte when the size is odd.
// Codes are 32-bit values written little-endian, so the four characters of
// a code's name appear reversed on disk ("rgba" is stored as "abgr").
#include "vqtools/Bytes.h"

#include <cstdint>
#include <span>
#include <string>

namespace vqtools {

// The 32-bit value of a four-character code name: "rgba" -> 0x72676261.
constexpr std::uint32_t ChunkCode(const char (&name)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

inline constexpr std::uint32_t kCodeContainer = ChunkCode("RIFF");
inline constexpr std::uint32_t kCodeForm = ChunkCode("MMFL");
inline constexpr std::uint32_t kCodeEntryTable = ChunkCode("map ");
inline constexpr std::uint32_t kCodeStrip = ChunkCode("anim");
inline constexpr std::uint32_t kCodePicture = ChunkCode("rgba");
inline constexpr std::uint32_t kCodeSound = ChunkCode("wave");
inline constexpr std::uint32_t kCodeMusic = ChunkCode("midi");
inline constexpr std::uint32_t kCodeText = ChunkCode("file");

// Looks a chunk kind up by its name ("rgba", "anim", "wave", "midi",
// "file"); throws std::invalid_argument for any other name.
std::uint32_t ChunkCodeByName(const std::string& name);

// One complete chunk: header, payload and pad. Throws std::length_error
// when the payload does not fit a 32-bit size.
Bytes EncodeChunk(std::uint32_t code, std::span<const std::uint8_t> payload);

// Payload of a strip chunk: the frame count, then one picture chunk per
// Targa frame, in frame order.
Bytes EncodeStripPayload(std::span<const Bytes> targaFrames);

// Collects chunks entry by entry and lays the container out.
class ContainerWriter {
public:
    // entryCount: size of the entry table (every entry number must be below it).
    explicit ContainerWriter(std::uint32_t entryCount);

    // The next chunk added is the first of this entry. Entries must begin in
    // increasing order; an entry that is never begun points at the start of
    // the next one that is (or at the end of the file), an empty run.
    // Throws std::invalid_argument on a number out of range or out of order.
    void BeginEntry(std::uint32_t entry);

    // Appends one chunk with this code and payload to the current run.
    void AddChunk(std::uint32_t code, std::span<const std::uint8_t> payload);

    // The whole container file. Throws std::length_error past 4 GiB.
    Bytes Finish() const;

    // Finish() written to a file; throws std::runtime_error on a failed write.
    void WriteFile(const std::string& path) const;

private:
    std::uint32_t nEntryCount;
    std::vector<std::int64_t> entryStart;  // offset in the chunk run, -1 until begun
    std::uint32_t nNextEntry = 0;
    Bytes chunks;
};

// Writes bytes to a file, replacing it; throws std::runtime_error on failure.
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes bytes under path + ".part" and renames that to path, so a failed
// run never leaves a half-written file; throws std::runtime_error on failure
// (the temporary file removed).
void ReplaceWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads a whole file; throws std::runtime_error when it cannot be read.
Bytes ReadWholeFile(const std::string& path);

}  // namespace vqtools
