#include "win32/MImage.h"

MImage::MImage() : nWidth(0), nHeight(0), nOriginX(0), nOriginY(0), pPixels(nullptr) {}

MImage::~MImage() { delete[] pPixels; }
