#pragma once
// The renderer's root: a get-or-create singleton owning the renderer, the one
// device with its presentation parameters and the sprite drawer. It answers
// the start-up checks, creates the device, runs each frame (recovering a lost
// device first), fills and bevels rectangles and drives the device cursor.
#include <cstdint>
#include <vector>

#include "host/render.h"
#include "win32/MBevelBox.h"
#include "win32/MResult.h"

class MDevice {
public:
    // Services that hold device buffers (the font manager) register a pair of
    // hooks: before a lost device is reset BeginFrame calls every pfnOnLost
    // (after the sprite drawer's), after the reset every pfnOnReset, in the
    // order registered. Their results are not looked at. Remove them before
    // the service goes away.
    struct ResetHooks {
        MResult (*pfnOnLost)();
        MResult (*pfnOnReset)();
        bool operator==(const ResetHooks&) const = default;
    };

    // The fixed light of SetupStates, kept for inspection.
    struct Light {
        float rgfDiffuse[3], rgfAmbient[3], rgfSpecular[3];
        float rgfDirection[3];
        float fRange, fFalloff, fAttenuation0, fAttenuation1, fAttenuation2, fTheta, fPhi;
    };

    // The manager, made without a window on first use (start-up checks).
    static MDevice* GetInstance();
    // The manager, made for the window on first use.
    static MDevice* CreateInstance(host::Hwnd window);

    explicit MDevice(host::Hwnd window);
    ~MDevice();
    MDevice(const MDevice&) = delete;
    MDevice& operator=(const MDevice&) = delete;

    // Makes the renderer and keeps the window; 0 or 12.
    MResult InitDirect3D(host::Hwnd window);
    // 1 when the desktop's mode can be read and a windowed device may use its
    // format for display and back buffer; else 0.
    int CanRunWindowed();
    // 1 when the desktop is at least width x height pixels; 0 when not or
    // when its mode cannot be read.
    int DesktopAtLeast(int width, int height);
    // Creates the device (windowed: the client size in the desktop format;
    // full screen: width x height, back-buffer formats tried in a fixed
    // order); 0, 12, 13, 14 or 32.
    MResult CreateDevice(int fullScreen, uint16_t width, uint16_t height);
    // The fixed light and states, after creation and every reset.
    void SetupStates();
    // The fixed perspective projection; 0.
    MResult SetProjection();
    // Resets a lost device when it can be, begins the scene, clears to opaque
    // blue at depth 1.0 and sets the per-frame states; 0, 15 (lost: skip the
    // frame) or 20.
    MResult BeginFrame();
    // The alpha-blended sprite batch; 0, or 20 (the scene is ended).
    MResult SpriteBegin();
    // 0, or 21 (the scene is ended).
    MResult SpriteEnd();
    // Ends the scene and presents the whole back buffer; 0, 21 or 19.
    MResult EndFrame();
    // Fills and bevels the box at depth 0.9; 0, or E_INVALIDARG for an empty box.
    MResult DrawRect(MBevelBox box);
    // Shows or hides the device cursor once it is ready.
    void ShowCursor(int show);
    // Moves the device cursor (screen pixels) when there is a device.
    void SetCursorPosition(int x, int y);
    // Makes the window class's cursor the device cursor; marks it ready.
    void InitHardwareCursor();
    // Converts cursor bitmaps into the device cursor; 0 or a system result.
    // The watermark flag is always 0 and draws nothing.
    MResult SetCursorFromIcon(host::Device* device, const host::CursorBitmaps* cursor, int watermark);

    host::Device* GetDevice() { return pDevice; }
    host::Sprite* GetSprite() { return pSprite; }
    uint32_t GetBackBufferFormat() { return nBackBufferFormat; }
    // 32 for A8R8G8B8 and X8R8G8B8, 16 for the 16-bit formats, else 0.
    int GetBitsPerPixel();
    // Reads the back buffer's width and height into the manager.
    void UpdateBackBufferSize();
    int GetBackBufferWidth() { return nBackBufferWidth; }
    int GetBackBufferHeight() { return nBackBufferHeight; }
    int IsFullScreen() { return bFullScreen; }
    int IsHardwareCursorReady() { return bHardwareCursorReady; }

    void AddResetHooks(const ResetHooks& hooks);
    void RemoveResetHooks(const ResetHooks& hooks);

    const Light& GetLight() { return light; }
    // Row-major 4 x 4, as the projection transform was set.
    const float* GetProjection() { return rgfProjection; }

private:
    MResult ResetDevice();

    host::Renderer* pD3D;
    host::Device* pDevice;
    host::PresentParams presentParams;
    host::Sprite* pSprite;
    host::Hwnd hDeviceWindow;
    uint32_t nBackBufferFormat;
    int nBackBufferWidth, nBackBufferHeight;
    int bHardwareCursorReady;
    int bFullScreen;
    Light light;
    float rgfProjection[16];
    std::vector<ResetHooks> resetHooks;
};
