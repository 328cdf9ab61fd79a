#pragma once
// One decoded image: true-colour Targa data (uncompressed or run-length,
// 24 or 32 bits) as 32-bit words 0xRRGGBBAA, row 0 the top row.
#include <cstdint>

#include "win32/MResult.h"

class MFileMMIO;

class MImage {
public:
    MImage() = default;
    ~MImage();  // frees the pixels
    MImage(const MImage&) = delete;
    MImage& operator=(const MImage&) = delete;

    // Decodes the Targa image at the file's position; a run-length image
    // takes every byte the file has left (the rest of its chunk). 0, or
    // MERR_IMAGE_FORMAT for a type other than 2 or 10, a depth other than 24
    // or 32, a width or height of 0 or above 8192, an image ID or colour map
    // or uncompressed data longer than the bytes left, or pixels that cannot
    // be held. Pixels that run-length data does not reach are 0
    // (transparent). A failure after the sizes were read leaves no pixels;
    // a header shorter than 18 bytes throws CFileException from the read.
    MResult ReadTarga(MFileMMIO* file);
    // Frees the pixels; width, height and bits per pixel become 0.
    void Clear();
    // Keeps a copy of nWidth x nHeight words of the given array (unless it
    // is the image's own); no pixels when either size is 0 or less.
    void SetPixels(const uint32_t* pixels);
    // The word at (column, row); the caller stays inside the image.
    uint32_t GetPixel(int column, int row) const { return pPixels[row * nWidth + column]; }
    uint32_t* GetPixels() const { return pPixels; }
    void SetWidth(int width) { nWidth = width; }
    void SetHeight(int height) { nHeight = height; }

    int nWidth = 0;
    int nHeight = 0;
    int nOriginX = 0;  // signed 16-bit in the file: the sprite's anchor
    int nOriginY = 0;
    uint8_t nBitsPerPixel = 0;  // 24 or 32 after a successful read
    int bAlpha = 0;             // the file carried an alpha byte per pixel
    int bRunLength = 0;         // the file was run-length encoded (type 10)
    int bBottomUp = 0;          // the file's rows ran from the bottom row up
    uint8_t nDescriptor = 0;    // the image-descriptor byte as read
    uint32_t* pPixels = nullptr;  // owned (new[]), nWidth x nHeight words

private:
    void FreePixels();
    // A zeroed array of nWidth x nHeight words; false when it cannot be had.
    bool AllocatePixels();
    MResult DecodeUncompressed(MFileMMIO* file);
    MResult DecodeRunLength(MFileMMIO* file);
};
