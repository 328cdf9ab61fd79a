#pragma once
// A decoded image.
#include <cstdint>

class MImage {
public:
    MImage();
    ~MImage();
    int nWidth, nHeight;
    int nOriginX, nOriginY;
    uint32_t* pPixels; /* 0xRRGGBBAA, row-major, top row first */
};
