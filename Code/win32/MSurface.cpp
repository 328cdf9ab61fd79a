/*
 * Turns a held image into an off-screen surface and copies rectangles of it to the back buffer.
 * Create drops the old surface, has CreateSurface allocate a new one and writes the converted
 * pixels into it under a lock; CopyToBackBuffer then works from whatever pSurface holds. The
 * device is fetched from the MDevice singleton at each use, and a null pSurface means there is no
 * surface.
 */
#include "win32/MSurface.h"

#include "win32/MDevice.h"
#include "win32/MImage.h"

MSurface::MSurface(MImage* image, uint32_t format, int width, int height)
    : MCanvas(image), pSurface(nullptr), nFormat(format ? format : MDevice::GetInstance()->GetBackBufferFormat())
{
    Build(width, height);
}

MSurface::~MSurface() { ReleaseSurface(); }

void MSurface::ReleaseSurface()
{
    if (pSurface)
        pSurface->release();
    pSurface = nullptr;
}

MResult MSurface::CreateSurface(int width, int height)
{
    host::Device* d = MDevice::GetInstance()->GetDevice();
    if (!d || host::Failed(d->create_surface(width, height, static_cast<host::Format>(nFormat), &pSurface))) {
        pSurface = nullptr;
        return MERR_CREATE_SURFACE;
    }
    return MRES_OK;
}

MResult MSurface::Create(int width, int height)
{
    // CreateSurface overwrites pSurface without releasing it, so the old surface has to go first.
    ReleaseSurface();
    if (!pImage || !pImage->pPixels)
        return MERR_NO_IMAGE;
    // Each side falls back on its own: width 0 and height 32 with a 64 x 48 image give 64 x 32.
    const int w = width ? width : pImage->nWidth, h = height ? height : pImage->nHeight;
    if (CreateSurface(w, h) != MRES_OK)
        return MERR_CREATE_SURFACE;
    void* bits = nullptr;
    int pitch = 0;
    if (host::Failed(pSurface->lock(nullptr, &bits, &pitch)))
        return MERR_SURFACE_LOCK;
    WriteImage(static_cast<uint8_t*>(bits), pitch, host::format_bytes(pSurface->pixels().format), w, h, nFormat,
               SurfaceTexel);
    pSurface->unlock();
    return MRES_OK;
}

int MSurface::GetWidth()
{
    int w = nWidth;
    if (pSurface)
        pSurface->desc(&w, nullptr, nullptr);
    return w;
}

int MSurface::GetHeight()
{
    int h = nHeight;
    if (pSurface)
        pSurface->desc(nullptr, &h, nullptr);
    return h;
}

void MSurface::UpdateSize()
{
    if (pSurface)
        pSurface->desc(&nWidth, &nHeight, nullptr);
}

MResult MSurface::CopyToBackBuffer(host::Point dst, const host::Rect* src)
{
    if (!pSurface)
        return MRES_OK;
    host::Device* d = MDevice::GetInstance()->GetDevice();
    host::Surface* back = nullptr;
    if (!d || host::Failed(d->back_buffer(&back)))
        return MERR_BACK_BUFFER;
    const host::HResult hr = d->update_surface(pSurface, src, back, dst);
    // The back buffer reference is given back before hr is examined, so a failed copy releases it
    // too.
    back->release();
    return host::Failed(hr) ? MERR_COPY_RECTS : MRES_OK;
}
