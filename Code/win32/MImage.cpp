#include "win32/MImage.h"

#include <algorithm>
#include <new>
#include <vector>

#include "win32/MFileMMIO.h"

namespace {
constexpr uint8_t kTypeUncompressed = 2;
constexpr uint8_t kTypeRunLength = 10;
constexpr uint8_t kTopRowFirst = 0x20;
constexpr uint8_t kRunPacket = 0x80;
// Larger images are damaged headers, not pictures.
constexpr int kMaxSide = 8192;

uint8_t ReadU8(MFileMMIO* file)
{
    uint8_t value;
    file->ReadBytes(&value, 1);
    return value;
}

uint16_t ReadU16(MFileMMIO* file)
{
    uint8_t b[2];
    file->ReadBytes(b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

bool ValidSide(int side) { return side > 0 && side <= kMaxSide; }

// Bytes of the colour map after the image ID. Entries are stored whole
// bytes wide (15-bit entries take two); type 0 means no map is stored.
long ColourMapBytes(uint8_t mapType, uint16_t entries, uint8_t entryBits)
{
    return mapType == 0 ? 0 : long(entries) * ((entryBits + 7) / 8);
}

// File bytes B, G, R and, with 4 bytes, A to 0xRRGGBBAA; 3 bytes are opaque.
uint32_t Pack(const uint8_t* p, int bytes)
{
    const uint32_t alpha = bytes == 4 ? p[3] : 0xFFu;
    return uint32_t(p[2]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 8 | alpha;
}

// Stores pixels in file order: left to right, rows from the top down or
// from the bottom up.
class PixelWriter {
public:
    PixelWriter(uint32_t* pixels, int width, int height, bool bottomUp)
        : pPixels(pixels), nWidth(width), nRow(bottomUp ? height - 1 : 0), nStep(bottomUp ? -1 : 1),
          nLeft(size_t(width) * size_t(height))
    {
    }
    bool Full() const { return nLeft == 0; }
    void Put(uint32_t word)
    {
        pPixels[size_t(nRow) * size_t(nWidth) + size_t(nColumn)] = word;
        --nLeft;
        if (++nColumn == nWidth) {
            nColumn = 0;
            nRow += nStep;
        }
    }

private:
    uint32_t* pPixels;
    int nWidth;
    int nRow;
    int nStep;
    int nColumn = 0;
    size_t nLeft;
};
}  // namespace

MImage::~MImage() { FreePixels(); }

void MImage::FreePixels()
{
    delete[] pPixels;
    pPixels = nullptr;
}

bool MImage::AllocatePixels()
{
    FreePixels();
    pPixels = new (std::nothrow) uint32_t[size_t(nWidth) * size_t(nHeight)]();
    return pPixels != nullptr;
}

void MImage::Clear()
{
    FreePixels();
    nWidth = 0;
    nHeight = 0;
    nBitsPerPixel = 0;
}

void MImage::SetPixels(const uint32_t* pixels)
{
    if (pixels == pPixels)
        return;
    FreePixels();
    if (!pixels || nWidth <= 0 || nHeight <= 0)
        return;
    const size_t count = size_t(nWidth) * size_t(nHeight);
    pPixels = new (std::nothrow) uint32_t[count];
    if (pPixels)
        std::copy(pixels, pixels + count, pPixels);
}

MResult MImage::ReadTarga(MFileMMIO* file)
{
    const uint8_t idLength = ReadU8(file);
    const uint8_t mapType = ReadU8(file);
    uint8_t type;
    file->Read(&type, 1);
    if (type != kTypeUncompressed && type != kTypeRunLength)
        return MERR_IMAGE_FORMAT;
    file->Seek(2, 1);  // first colour-map entry: the map is skipped whole
    const uint16_t mapEntries = ReadU16(file);
    const uint8_t mapEntryBits = ReadU8(file);
    // The old pixels no longer match the sizes read below.
    FreePixels();
    nOriginX = int16_t(ReadU16(file));
    nOriginY = int16_t(ReadU16(file));
    nWidth = ReadU16(file);
    nHeight = ReadU16(file);
    uint8_t bits;
    file->Read(&bits, 1);
    if (bits != 24 && bits != 32)
        return MERR_IMAGE_FORMAT;
    nBitsPerPixel = bits;
    file->Read(&nDescriptor, 1);
    bBottomUp = (nDescriptor & kTopRowFirst) == 0;
    if (!ValidSide(nWidth) || !ValidSide(nHeight))
        return MERR_IMAGE_FORMAT;
    const long skip = idLength + ColourMapBytes(mapType, mapEntries, mapEntryBits);
    if (skip > file->GetRemaining())
        return MERR_IMAGE_FORMAT;
    file->Seek(skip, 1);
    bAlpha = bits == 32;
    bRunLength = type == kTypeRunLength;
    return bRunLength ? DecodeRunLength(file) : DecodeUncompressed(file);
}

MResult MImage::DecodeUncompressed(MFileMMIO* file)
{
    const int bytes = nBitsPerPixel / 8;
    const size_t count = size_t(nWidth) * size_t(nHeight);
    const long size = long(count * size_t(bytes));
    if (size > file->GetRemaining() || !AllocatePixels())
        return MERR_IMAGE_FORMAT;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    file->ReadBytes(data.data(), size);
    PixelWriter out(pPixels, nWidth, nHeight, bBottomUp);
    for (size_t i = 0; i < count; ++i)
        out.Put(Pack(&data[i * size_t(bytes)], bytes));
    return MRES_OK;
}

MResult MImage::DecodeRunLength(MFileMMIO* file)
{
    if (!AllocatePixels())
        return MERR_IMAGE_FORMAT;
    const long remaining = file->GetRemaining();
    std::vector<uint8_t> data(size_t(remaining > 0 ? remaining : 0));
    if (!data.empty())
        file->ReadBytes(data.data(), long(data.size()));
    const size_t bytes = nBitsPerPixel / 8;
    const size_t end = data.size();
    PixelWriter out(pPixels, nWidth, nHeight, bBottomUp);
    size_t pos = 0;
    // Packets may cross row ends; a packet past the last pixel, or data that
    // ends early, stops the decoding and leaves the rest transparent.
    while (!out.Full() && pos < end) {
        const uint8_t header = data[pos++];
        const int n = (header & 0x7F) + 1;
        if (header & kRunPacket) {
            if (end - pos < bytes)
                break;
            const uint32_t word = Pack(&data[pos], int(bytes));
            pos += bytes;
            for (int i = 0; i < n && !out.Full(); ++i)
                out.Put(word);
        } else {
            for (int i = 0; i < n && !out.Full() && end - pos >= bytes; ++i, pos += bytes)
                out.Put(Pack(&data[pos], int(bytes)));
        }
    }
    return MRES_OK;
}
