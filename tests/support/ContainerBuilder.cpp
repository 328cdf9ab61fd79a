#include "support/ContainerBuilder.h"

#include "common/CFileIFF.h"

namespace vqtest {

std::string Le32(uint32_t value)
{
    std::string out(4, '\0');
    PutLe32(out, 0, value);
    return out;
}

void PutLe32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = char(value >> (8 * i) & 0xFF);
}

std::string Chunk(uint32_t code, const std::string& payload)
{
    std::string out = Le32(code) + Le32(uint32_t(payload.size())) + payload;
    if (payload.size() & 1)
        out += '\0';
    return out;
}

std::string Targa(int width, int height, int originX, int originY,
                  const std::vector<uint32_t>& pixels)
{
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    auto put16 = [&](size_t at, int v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char(v >> 8 & 0xFF);
    };
    put16(8, originX);
    put16(10, originY);
    put16(12, width);
    put16(14, height);
    out[16] = 32;
    out[17] = 0x28;  // top row first, 8 alpha bits
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const uint32_t p = i < pixels.size() ? pixels[i] : 0xFFFFFFFFu;
        out += char(p >> 8 & 0xFF);   // blue
        out += char(p >> 16 & 0xFF);  // green
        out += char(p >> 24 & 0xFF);  // red
        out += char(p & 0xFF);        // alpha
    }
    return out;
}

std::string ImageChunk(const std::string& targa) { return Chunk(CODE_RGBA, targa); }

std::string StripChunkWithCount(int32_t count, const std::string& frameChunks)
{
    return Chunk(CODE_ANIM, Le32(uint32_t(count)) + frameChunks);
}

std::string StripChunk(const std::vector<std::string>& targas)
{
    std::string frames;
    for (const std::string& t : targas)
        frames += ImageChunk(t);
    return StripChunkWithCount(int32_t(targas.size()), frames);
}

ContainerBuilder& ContainerBuilder::Entry()
{
    entryStarts.push_back(chunks.size());
    return *this;
}

ContainerBuilder& ContainerBuilder::Add(const std::string& chunkBytes)
{
    chunks += chunkBytes;
    return *this;
}

size_t ContainerBuilder::FirstChunkOffset() const
{
    // Container header, form code, table header, count and offsets.
    return 12 + 8 + 4 + 4 * entryStarts.size();
}

std::string ContainerBuilder::Bytes() const
{
    const size_t base = FirstChunkOffset();
    std::string table = Le32(uint32_t(entryStarts.size()));
    for (const size_t start : entryStarts)
        table += Le32(uint32_t(base + start));
    const std::string body = Le32(CODE_FORM_MM) + Chunk(CODE_MAP, table) + chunks;
    return Chunk(CODE_CONTAINER, body);
}

}  // namespace vqtest
