#pragma once
// Builds container files for tests: the outer chunk, the entry table and
// the entries' chunks, each padded to even length, codes stored as the
// reader compares them. Also tiny Targa images and strip payloads.
#include <cstdint>
#include <string>
#include <vector>

namespace vqtest {

// A 32-bit value as four little-endian bytes.
std::string Le32(uint32_t value);
// Overwrites four bytes at an offset with a little-endian value.
void PutLe32(std::string& bytes, size_t offset, uint32_t value);

// One chunk: code, size, payload and the pad byte of an odd payload.
std::string Chunk(uint32_t code, const std::string& payload);

// An uncompressed 32-bit Targa image stored top row first; pixels are
// 0xRRGGBBAA, row 0 on top. Missing pixels are opaque white.
std::string Targa(int width, int height, int originX, int originY,
                  const std::vector<uint32_t>& pixels = {});
// An 'rgba' chunk holding a Targa image.
std::string ImageChunk(const std::string& targa);
// An 'anim' chunk: the frame count, then one 'rgba' chunk per frame.
std::string StripChunk(const std::vector<std::string>& targas);
// The same with any count written in front of the given frame chunks.
std::string StripChunkWithCount(int32_t count, const std::string& frameChunks);

class ContainerBuilder {
public:
    // Starts the next entry at the end of the chunks added so far.
    ContainerBuilder& Entry();
    // Appends complete chunk bytes to the current entry.
    ContainerBuilder& Add(const std::string& chunkBytes);

    // The whole container.
    std::string Bytes() const;
    // Offset of the first chunk of the entry table's first entry.
    size_t FirstChunkOffset() const;

private:
    std::vector<size_t> entryStarts;  // relative to the first chunk
    std::string chunks;
};

}  // namespace vqtest
