#include "vqtools/Targa.h"

#include <stdexcept>

namespace vqtools {

namespace {

constexpr int kMaxPacket = 128;

void PutPixel(Bytes& out, std::uint32_t rgba, TargaDepth depth)
{
    PutU8(out, rgba >> 8);   // blue
    PutU8(out, rgba >> 16);  // green
    PutU8(out, rgba >> 24);  // red
    if (depth == TargaDepth::Rgba32)
        PutU8(out, rgba);
}

// A 24-bit file cannot tell pixels apart by alpha, so runs compare colour only.
std::uint32_t Visible(std::uint32_t rgba, TargaDepth depth)
{
    return depth == TargaDepth::Rgba32 ? rgba : (rgba | 0xFF);
}

Bytes Header(const Image& image, TargaDepth depth, bool runLength)
{
    Bytes out;
    PutU8(out, 0);  // no image ID
    PutU8(out, 0);  // no colour map
    PutU8(out, runLength ? 10 : 2);
    PutU16(out, 0);  // colour map first entry
    PutU16(out, 0);  // colour map length
    PutU8(out, 0);   // colour map entry size
    PutU16(out, static_cast<std::uint16_t>(image.originX));
    PutU16(out, static_cast<std::uint16_t>(image.originY));
    PutU16(out, static_cast<std::uint32_t>(image.width));
    PutU16(out, static_cast<std::uint32_t>(image.height));
    PutU8(out, static_cast<std::uint32_t>(depth));
    PutU8(out, depth == TargaDepth::Rgba32 ? 0x28 : 0x20);  // top row first, alpha bits
    return out;
}

void PutRaw(Bytes& out, const Image& image, TargaDepth depth)
{
    for (std::uint32_t p : image.pixels)
        PutPixel(out, p, depth);
}

// Packets may run across row ends; the decoder stops at width x height.
void PutRunLength(Bytes& out, const Image& image, TargaDepth depth)
{
    const auto& px = image.pixels;
    const std::size_t n = px.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < kMaxPacket && Visible(px[i + run], depth) == Visible(px[i], depth))
            ++run;
        if (run >= 2) {
            PutU8(out, 0x80 | (run - 1));
            PutPixel(out, px[i], depth);
            i += run;
            continue;
        }
        // Raw packet up to the next pair of equal pixels.
        std::size_t count = 1;
        while (i + count < n && count < kMaxPacket &&
               !(i + count + 1 < n && Visible(px[i + count], depth) == Visible(px[i + count + 1], depth)))
            ++count;
        PutU8(out, count - 1);
        for (std::size_t k = 0; k < count; ++k)
            PutPixel(out, px[i + k], depth);
        i += count;
    }
}

}  // namespace

Bytes EncodeTarga(const Image& image, TargaDepth depth, TargaPacking packing)
{
    if (image.width < 1 || image.width > 65535 || image.height < 1 || image.height > 65535)
        throw std::invalid_argument("Targa size outside 1..65535");
    if (image.originX < -32768 || image.originX > 32767 || image.originY < -32768 || image.originY > 32767)
        throw std::invalid_argument("Targa origin outside the 16-bit range");
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        throw std::invalid_argument("Targa pixel count does not match the size");

    Bytes raw;
    if (packing != TargaPacking::RunLength) {
        raw = Header(image, depth, false);
        PutRaw(raw, image, depth);
        if (packing == TargaPacking::Raw)
            return raw;
    }
    Bytes rle = Header(image, depth, true);
    PutRunLength(rle, image, depth);
    if (packing == TargaPacking::Smaller && raw.size() <= rle.size())
        return raw;
    return rle;
}

}  // namespace vqtools
