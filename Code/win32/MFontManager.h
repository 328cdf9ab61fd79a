#pragma once
// The font table: a get-or-create singleton holding up to eight fonts by
// index, in the order they were added. It takes part in device resets:
// before one every font lets go of its device buffers, after it they are
// made again (the glyph textures survive).
#include <cstdint>

#include "host/render.h"
#include "win32/MFont.h"
#include "win32/MResult.h"

class MFontManager {
public:
    static constexpr int kMaxFonts = 8;

    // The manager, made without a device on first use.
    static MFontManager* GetInstance();
    // The manager, made for the device on first use.
    static MFontManager* CreateInstance(host::Device* device);

    // With a device, joins the device manager's resets (so delete the font
    // manager before the device manager).
    explicit MFontManager(host::Device* device);
    // Deletes every font and clears the singleton; the caller frees it.
    ~MFontManager();
    MFontManager(const MFontManager&) = delete;
    MFontManager& operator=(const MFontManager&) = delete;

    // Makes the next font and its texture and buffers (their failures are
    // not reported: such a font draws nothing). 0, or
    // MERR_FONT_TABLE_FULL when eight fonts are held.
    MResult AddFont(const char* faceName, int pointHeight, uint32_t flags);
    // ReleaseBuffers on every font; the first negative result, else 0.
    MResult OnLostDevice();
    // CreateBuffers on every font; the first negative result, else 0.
    MResult OnResetDevice();

    host::Device* pDevice;
    MFont* rgpFont[kMaxFonts] = {};
    int nFontCount = 0;

private:
    // Runs op on every font in order; stops at the first negative result.
    MResult ForEveryFont(MResult (MFont::*op)());
    static MResult LostDevice();
    static MResult ResetDevice();

    static MFontManager* s_pInstance;
};
