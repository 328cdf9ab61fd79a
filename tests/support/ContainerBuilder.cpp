/*
 * Assembles container files in memory as byte strings, leaving the encoding of chunks and Targa
 * images to vqtools. ContainerBuilder gathers finished chunks in one string and notes where each
 * entry starts; Bytes() turns those starts into file offsets and wraps the form code, entry table
 * and chunks in the outer chunk. Entry() has to come before the Add() calls that fill that entry.
 */
#include "support/ContainerBuilder.h"

#include "common/CFileIFF.h"
#include "vqtools/Container.h"
#include "vqtools/Targa.h"

namespace vqtest {

std::string Le32(uint32_t value)
{
    std::string out(4, '\0');
    PutLe32(out, 0, value);
    return out;
}

void PutLe32(std::string& bytes, size_t offset, uint32_t value)
{
    // Shifting keeps the order little-endian on any machine: 0x01020304 becomes 04 03 02 01. The
    // string must already hold offset + 4 bytes.
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = char(value >> (8 * i) & 0xFF);
}

namespace {
std::string AsText(const vqtools::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
}  // namespace

std::string Chunk(uint32_t code, const std::string& payload)
{
    return AsText(vqtools::EncodeChunk(code, std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size())));
}

std::string Targa(int width, int height, int originX, int originY,
                  const std::vector<uint32_t>& pixels)
{
    vqtools::Image image(width, height);
    image.originX = originX;
    image.originY = originY;
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = i < pixels.size() ? pixels[i] : 0xFFFFFFFFu;
    return AsText(vqtools::EncodeTarga(image, vqtools::TargaDepth::Rgba32, vqtools::TargaPacking::Raw));
}

std::string ImageChunk(const std::string& targa) { return Chunk(CODE_RGBA, targa); }

// The count isn't checked against the frames, so a strip can claim more or fewer than it holds.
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
    // With two entries the base is 12 + 8 + 4 + 8 = 32, so an entry whose start is 20 is listed as
    // 52.
    const size_t base = FirstChunkOffset();
    std::string table = Le32(uint32_t(entryStarts.size()));
    for (const size_t start : entryStarts)
        table += Le32(uint32_t(base + start));
    const std::string body = Le32(CODE_FORM_MM) + Chunk(CODE_MAP, table) + chunks;
    return Chunk(CODE_CONTAINER, body);
}

}  // namespace vqtest
