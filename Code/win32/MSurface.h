#pragma once
// A canvas copied unscaled into the back buffer, without blending or depth:
// an off-screen surface in system memory, in the back buffer's format
// unless it was given another.
#include <cstdint>

#include "host/render.h"
#include "win32/MCanvas.h"

class MSurface : public MCanvas {
public:
    // Builds the surface from the decoded image (taken, freed once built);
    // format 0: the back buffer's; a width or height of 0: the image's.
    MSurface(MImage* image, uint32_t format, int width, int height);
    ~MSurface() override;

    // Builds the surface from the held image; 0, 29, 30 or 24.
    MResult Create(int width, int height) override;
    // The surface's own size.
    int GetWidth() override;
    int GetHeight() override;
    void UpdateSize() override;
    // 0 or 30.
    MResult CreateSurface(int width, int height);
    // Copies src (none: all) to the back buffer with its top-left at dst.
    // 0 (also when there is no surface), 16 or 37 (a rectangle outside either
    // surface, or formats that differ).
    MResult CopyToBackBuffer(host::Point dst, const host::Rect* src);

    host::Surface* GetSurface() { return pSurface; }
    uint32_t GetFormat() { return nFormat; }

protected:
    host::Surface* pSurface;
    uint32_t nFormat;

private:
    void ReleaseSurface();
};
