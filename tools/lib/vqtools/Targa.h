#pragma once
// Targa writer for true-colour images: type 2 (raw) or 10 (run-length),
// 24 or 32 bits per pixel, rows stored top row first (descriptor bit 5),
// the origin fields carrying the image's signed drawing offset.
#include "vqtools/Bytes.h"
#include "vqtools/Image.h"

namespace vqtools {

enum class TargaDepth { Rgb24 = 24, Rgba32 = 32 };

enum class TargaPacking {
    Raw,        // type 2
    RunLength,  // type 10
    Smaller,    // whichever of the two is shorter (raw on a tie)
};

// Encodes a complete Targa file without ID, colour map or footer. 24-bit
// output drops alpha. Throws std::invalid_argument for sizes outside
// 1..65535 or origins outside the signed 16-bit range.
Bytes EncodeTarga(const Image& image, TargaDepth depth, TargaPacking packing);

}  // namespace vqtools
