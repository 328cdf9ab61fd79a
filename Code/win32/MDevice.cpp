/*
 * Creates the rendering device and takes it through each frame. CreateDevice needs the renderer
 * that InitDirect3D made. A frame runs BeginFrame, SpriteBegin, SpriteEnd, EndFrame; when either
 * sprite call fails it has already ended the scene, so EndFrame must not follow. A lost device is
 * noticed in BeginFrame, which resets it with the presentation parameters kept from creation,
 * between two rounds of registered hooks.
 */
#include "win32/MDevice.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace {

MDevice* g_pDevice = nullptr;

// Full screen tries the formats with alpha first, then the 16-bit ones
// without it.
constexpr host::Format kFullScreenFormats[] = {
    host::A8R8G8B8, host::X8R8G8B8, host::A4R4G4B4, host::A1R5G5B5,
    host::R5G6B5,   host::X1R5G5B5, host::X4R4G4B4,
};

constexpr uint32_t kClearColour = 0xFF0000FF;  // opaque blue
constexpr float kBevelDepth = 0.9f;

// Averages each channel with 255 and forces full alpha: 0x40 becomes (64 + 255) >> 1 = 0x9F.
uint32_t LightColour(uint32_t c)
{
    return 0xFF000000u | (((c >> 16 & 255) + 255) >> 1) << 16 | (((c >> 8 & 255) + 255) >> 1) << 8 |
           (((c & 255) + 255) >> 1);
}

// The mask clears each channel's lowest bit so that the shift cannot carry it into the channel
// below: 0x41 becomes 0x20.
uint32_t DarkColour(uint32_t c) { return 0xFF000000u | (c & 0x00FEFEFEu) >> 1; }

}  // namespace

MDevice* MDevice::GetInstance() { return CreateInstance(0); }

// The window counts only in the call that makes the object. If GetInstance came first,
// hDeviceWindow stays 0 until InitDirect3D is called with the real window, which must happen
// before CreateDevice reads it.
MDevice* MDevice::CreateInstance(host::Hwnd window)
{
    if (!g_pDevice)
        g_pDevice = new MDevice(window);
    return g_pDevice;
}

MDevice::MDevice(host::Hwnd window)
    : pD3D(nullptr), pDevice(nullptr), presentParams{}, pSprite(nullptr), hDeviceWindow(0), nBackBufferFormat(0),
      nBackBufferWidth(0), nBackBufferHeight(0), bHardwareCursorReady(0), bFullScreen(1),
      light{}, rgfProjection{}
{
    InitDirect3D(window);
}

MDevice::~MDevice()
{
    if (pSprite)
        pSprite->release();
    if (pDevice) {
        pDevice->set_state(host::RenderState{});  // lets go of the bound texture
        pDevice->release();
    }
    if (pD3D)
        pD3D->release();
    nBackBufferWidth = nBackBufferHeight = 0;
    if (g_pDevice == this)
        g_pDevice = nullptr;
}

MResult MDevice::InitDirect3D(host::Hwnd window)
{
    if (!pD3D)
        pD3D = host::Renderer::create();
    hDeviceWindow = window;
    return pD3D ? MRES_OK : MERR_NO_DIRECT3D;
}

int MDevice::CanRunWindowed()
{
    host::DisplayMode mode{};
    return pD3D && pD3D->display_mode(&mode) && pD3D->check_device_type(mode.format, mode.format, true);
}

int MDevice::DesktopAtLeast(int width, int height)
{
    host::DisplayMode mode{};
    return pD3D && pD3D->display_mode(&mode) && mode.w >= width && mode.h >= height;
}

MResult MDevice::CreateDevice(int fullScreen, uint16_t width, uint16_t height)
{
    if (!pD3D)
        return MERR_NO_DIRECT3D;
    bFullScreen = fullScreen;
    presentParams = host::PresentParams{};
    host::DisplayMode mode{};
    if (!pD3D->display_mode(&mode))
        return MERR_DISPLAY_MODE;

    presentParams.window = hDeviceWindow;
    host::HResult hr = host::E_FAIL;
    if (fullScreen) {
        presentParams.windowed = false;
        presentParams.width = width;
        presentParams.height = height;
        for (host::Format format : kFullScreenFormats) {
            presentParams.format = format;
            // The first format that yields a device wins. It stays in presentParams, from where it
            // is recorded as the back-buffer format and used again by ResetDevice.
            pDevice = pD3D->create_device(presentParams, &hr);
            if (pDevice)
                break;
        }
    } else {
        presentParams.windowed = true;  // 0 x 0: the window's client size
        presentParams.format = mode.format;
        pDevice = pD3D->create_device(presentParams, &hr);
    }
    if (!pDevice)
        return MERR_CREATE_DEVICE;

    nBackBufferFormat = presentParams.format;
    SetupStates();
    UpdateBackBufferSize();
    if (host::Failed(host::Sprite::create(pDevice, &pSprite)))
        return MERR_CREATE_SPRITE;
    return SetProjection();
}

void MDevice::SetupStates()
{
    // A fixed directional light; the sprite and text pipeline does not read
    // it, it is kept so that the device's setup can be inspected.
    light = Light{};
    std::fill(std::begin(light.rgfDiffuse), std::end(light.rgfDiffuse), 0.44f);
    std::fill(std::begin(light.rgfAmbient), std::end(light.rgfAmbient), 0.44f);
    std::fill(std::begin(light.rgfSpecular), std::end(light.rgfSpecular), 0.25f);
    const float direction[3] = {0.0f, 0.0f, 3.0f};
    const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                   direction[2] * direction[2]);
    // Scales the direction to unit length: (0, 0, 3) becomes (0, 0, 1).
    for (int i = 0; i < 3; ++i)
        light.rgfDirection[i] = direction[i] / length;
    light.fRange = std::sqrt(FLT_MAX);
    light.fFalloff = 1.0f;
    light.fTheta = 0.4f;
    light.fPhi = 0.9f;
}

MResult MDevice::SetProjection()
{
    // Left-handed perspective: field of view pi/4, aspect 1.33, planes 1 and 100.
    const float fov = 0.785398f, aspect = 1.33f, zn = 1.0f, zf = 100.0f;
    const float yScale = 1.0f / std::tan(fov / 2), xScale = yScale / aspect;
    std::fill(std::begin(rgfProjection), std::end(rgfProjection), 0.0f);
    rgfProjection[0] = xScale;
    rgfProjection[5] = yScale;
    // Maps view depth 1 to 0 and 100 to 1. Element 11 copies z into w, so z = 100 gives (101.01 -
    // 1.01) / 100 = 1 after the divide.
    rgfProjection[10] = zf / (zf - zn);
    rgfProjection[11] = 1.0f;
    rgfProjection[14] = -zn * zf / (zf - zn);
    return MRES_OK;
}

MResult MDevice::ResetDevice()
{
    // Direct3D 9 refuses a reset while default-pool resources are alive, so the sprite drawer and
    // the hooks have to let go of theirs first.
    pSprite->on_lost_device();
    for (const ResetHooks& h : resetHooks)
        if (h.pfnOnLost)
            h.pfnOnLost();
    // On failure the reset hooks do not run. The next BeginFrame that finds the device ready for a
    // reset calls the lost hooks again, so a pfnOnLost must tolerate being called twice in a row.
    if (host::Failed(pDevice->reset(presentParams)))
        return MERR_DEVICE_LOST;
    SetupStates();
    pSprite->on_reset_device();
    for (const ResetHooks& h : resetHooks)
        if (h.pfnOnReset)
            h.pfnOnReset();
    if (bFullScreen) {
        InitHardwareCursor();
        ShowCursor(1);
    }
    SetProjection();
    return MRES_OK;
}

MResult MDevice::BeginFrame()
{
    if (!pDevice || !pSprite)
        return MERR_BEGIN_SCENE;
    const host::HResult level = pDevice->test_cooperative_level();
    // A device in this state cannot be reset yet, so the frame is skipped and the next one asks
    // again. D3DERR_DEVICENOTRESET means that a reset may now succeed.
    if (level == host::D3DERR_DEVICELOST)
        return MERR_DEVICE_LOST;
    if (level == host::D3DERR_DEVICENOTRESET && ResetDevice() != MRES_OK)
        return MERR_DEVICE_LOST;
    if (host::Failed(pDevice->begin_scene()))
        return MERR_BEGIN_SCENE;
    pDevice->clear(0, nullptr, host::CLEAR_TARGET | host::CLEAR_ZBUFFER | host::CLEAR_STENCIL, kClearColour, 1.0f, 0);

    // Starts from the current state so that the fields not named here keep their values.
    host::RenderState state = pDevice->state();
    state.z_enable = true;
    state.z_func = host::CMP_LESSEQUAL;
    state.z_write = true;
    state.alpha_test = false;
    state.linear_min = true;
    pDevice->set_state(state);
    return MRES_OK;
}

MResult MDevice::SpriteBegin()
{
    if (host::Failed(pSprite->begin(host::SPRITE_ALPHABLEND))) {
        pDevice->end_scene();
        return MERR_BEGIN_SCENE;
    }
    return MRES_OK;
}

MResult MDevice::SpriteEnd()
{
    if (host::Failed(pSprite->end())) {
        pDevice->end_scene();
        return MERR_END_SCENE;
    }
    return MRES_OK;
}

MResult MDevice::EndFrame()
{
    if (host::Failed(pDevice->end_scene()))
        return MERR_END_SCENE;
    // A device lost by now is reported as MERR_PRESENT and not reset here; the next BeginFrame
    // deals with it.
    if (host::Failed(pDevice->present()))
        return MERR_PRESENT;
    return MRES_OK;
}

MResult MDevice::DrawRect(MBevelBox box)
{
    if (box.nBottom - box.nTop < 1 || box.nRight - box.nLeft < 1)
        return host::E_INVALIDARG;
    if (!pDevice)
        return host::D3DERR_INVALIDCALL;
    // Clearing writes the colour without blending, and writes depth too. Whatever is drawn later
    // under the less-or-equal test must lie at 0.9 or nearer to show over the box.
    const uint32_t flags = host::CLEAR_TARGET | host::CLEAR_ZBUFFER;
    host::Rect r{box.nLeft, box.nTop, box.nRight, box.nBottom};
    if (!box.bNoFill)
        pDevice->clear(1, &r, flags, box.nFillColour, kBevelDepth, 0);
    int d = box.nBevelWidth;
    if (d == 0)
        return MRES_OK;
    if (d > 0) {  // a frame outside: grow the box and draw the bands inside it
        // A box from 10 to 20 with width 2 grows to 8 to 22, and its bands cover 8 to 10 and 20 to
        // 22, leaving the fill whole. With width -2 the box keeps its size and the bands cover 10
        // to 12 and 18 to 20, over the fill.
        r = {r.left - d, r.top - d, r.right + d, r.bottom + d};
        d = -d;
    }
    const int w = -d;
    uint32_t topLeft = box.nBevelColour, bottomRight = box.nBevelColour;
    // Raised wins when both flags are set. With neither, all four bands take nBevelColour
    // unchanged, its alpha included.
    if (box.nBevelFlags & BEVEL_RAISED) {
        topLeft = LightColour(box.nBevelColour);
        bottomRight = DarkColour(box.nBevelColour);
    } else if (box.nBevelFlags & BEVEL_SUNKEN) {
        topLeft = DarkColour(box.nBevelColour);
        bottomRight = LightColour(box.nBevelColour);
    }
    // Later bands overwrite the corners of earlier ones.
    const host::Rect top{r.left, r.top, r.right, r.top + w}, left{r.left, r.top, r.left + w, r.bottom};
    const host::Rect bottom{r.left, r.bottom - w, r.right, r.bottom}, right{r.right - w, r.top, r.right, r.bottom};
    // In this order the top-right and bottom-left corners end up in the bottomRight colour.
    pDevice->clear(1, &top, flags, topLeft, kBevelDepth, 0);
    pDevice->clear(1, &left, flags, topLeft, kBevelDepth, 0);
    pDevice->clear(1, &bottom, flags, bottomRight, kBevelDepth, 0);
    pDevice->clear(1, &right, flags, bottomRight, kBevelDepth, 0);
    return MRES_OK;
}

void MDevice::ShowCursor(int show)
{
    if (pDevice && bHardwareCursorReady)
        pDevice->show_cursor(show != 0);
}

void MDevice::SetCursorPosition(int x, int y)
{
    if (pDevice)
        pDevice->set_cursor_position(x, y);
}

void MDevice::InitHardwareCursor()
{
    if (!pDevice)
        return;
    host::CursorBitmaps cursor;
    // Ready is set only once the device has accepted the cursor; until then ShowCursor does
    // nothing, while SetCursorPosition still goes through.
    if (host::class_cursor_bitmaps(hDeviceWindow, &cursor) && SetCursorFromIcon(pDevice, &cursor, 0) == MRES_OK)
        bHardwareCursorReady = 1;
}

MResult MDevice::SetCursorFromIcon(host::Device* device, const host::CursorBitmaps* cursor, int)
{
    if (!device || !cursor || cursor->width <= 0 || cursor->mask_height <= 0)
        return host::E_INVALIDARG;
    // A monochrome cursor's mask holds AND over XOR, so it is half as high.
    const bool monochrome = cursor->colour.empty();
    const int w = cursor->width, h = monochrome ? cursor->mask_height / 2 : cursor->mask_height;
    const size_t maskWords = static_cast<size_t>(w) * cursor->mask_height;
    // Halving a monochrome mask of height 1 gives 0, which is refused here. For a colour cursor h
    // equals mask_height, so maskWords is also the size its colour data needs.
    if (h <= 0 || cursor->mask.size() < maskWords || (!monochrome && cursor->colour.size() < maskWords))
        return host::E_INVALIDARG;

    host::Surface* surface = nullptr;
    host::HResult hr = device->create_surface(w, h, host::A8R8G8B8, &surface);
    if (host::Failed(hr))
        return hr;
    void* bits = nullptr;
    int pitch = 0;
    hr = surface->lock(nullptr, &bits, &pitch);
    if (host::Succeeded(hr)) {
        // Rows arrive bottom first; the device cursor is written top first.
        const int rows = cursor->mask_height;
        for (int y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * pitch);
            // With a 32 x 64 monochrome mask, the top output row takes AND from stored row 63 and
            // XOR from row 31. With a 32 x 32 colour cursor, it takes row 31 of both the mask and
            // the colour data.
            const uint32_t* andRow = &cursor->mask[static_cast<size_t>(rows - 1 - y) * w];
            const uint32_t* valueRow = monochrome ? &cursor->mask[static_cast<size_t>(rows - 1 - (h + y)) * w]
                                                  : &cursor->colour[static_cast<size_t>(h - 1 - y) * w];
            // A set AND pixel becomes fully transparent whatever the value row holds, so pixels
            // that would invert the screen are not drawn. The others are opaque.
            for (int x = 0; x < w; ++x)
                out[x] = (andRow[x] & 0x00FFFFFFu) ? 0 : 0xFF000000u | (valueRow[x] & 0x00FFFFFFu);
        }
        surface->unlock();
        hr = device->set_cursor_properties(cursor->hot_x, cursor->hot_y, surface);
    }
    surface->release();
    // Any success code is folded into MRES_OK, because InitHardwareCursor compares with exactly
    // that.
    return host::Failed(hr) ? hr : MRES_OK;
}

int MDevice::GetBitsPerPixel()
{
    switch (nBackBufferFormat) {
    case host::A8R8G8B8:
    case host::X8R8G8B8: return 32;
    case host::R5G6B5:
    case host::X1R5G5B5:
    case host::A1R5G5B5:
    case host::A4R4G4B4:
    case host::X4R4G4B4: return 16;
    default: return 0;
    }
}

void MDevice::UpdateBackBufferSize()
{
    host::Surface* back = nullptr;
    // When the back buffer cannot be had, the size read earlier stays.
    if (!pDevice || host::Failed(pDevice->back_buffer(&back)))
        return;
    back->desc(&nBackBufferWidth, &nBackBufferHeight, nullptr);
    back->release();
}

void MDevice::AddResetHooks(const ResetHooks& hooks) { resetHooks.push_back(hooks); }

void MDevice::RemoveResetHooks(const ResetHooks& hooks)
{
    // Drops each pair equal to this one, so a pair registered twice goes completely. ResetDevice
    // walks this vector while calling the hooks, so a hook must not add or remove pairs.
    resetHooks.erase(std::remove(resetHooks.begin(), resetHooks.end(), hooks), resetHooks.end());
}
