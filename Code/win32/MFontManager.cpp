/*
 * Owns the fonts and carries device resets to them through two static hooks that look up the
 * singleton. The device given when the singleton is first made is the one it keeps, so
 * CreateInstance with a device has to run before any GetInstance call.
 */
#include "win32/MFontManager.h"

#include <span>

#include "win32/MDevice.h"

MFontManager* MFontManager::s_pInstance = nullptr;

MFontManager* MFontManager::GetInstance() { return CreateInstance(nullptr); }

MFontManager* MFontManager::CreateInstance(host::Device* device)
{
    if (!s_pInstance)
        s_pInstance = new MFontManager(device);
    return s_pInstance;
}

MFontManager::MFontManager(host::Device* device) : pDevice(device)
{
    if (pDevice)
        MDevice::GetInstance()->AddResetHooks({&LostDevice, &ResetDevice});
}

MFontManager::~MFontManager()
{
    // The hooks go first, so no reset can reach a font that is being deleted.
    if (pDevice)
        MDevice::GetInstance()->RemoveResetHooks({&LostDevice, &ResetDevice});
    for (MFont*& font : rgpFont) {
        delete font;
        font = nullptr;
    }
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

MResult MFontManager::AddFont(const char* faceName, int pointHeight, uint32_t flags)
{
    if (nFontCount >= kMaxFonts)
        return MERR_FONT_TABLE_FULL;
    MFont* font = new MFont(faceName, pointHeight, flags);
    rgpFont[nFontCount++] = font;
    // The texture comes first, since CreateBuffers uses the device and texture pointer it stores.
    font->CreateGlyphTexture(pDevice);
    font->CreateBuffers();
    return MRES_OK;
}

MResult MFontManager::OnLostDevice() { return ForEveryFont(&MFont::ReleaseBuffers); }
MResult MFontManager::OnResetDevice() { return ForEveryFont(&MFont::CreateBuffers); }

MResult MFontManager::ForEveryFont(MResult (MFont::*op)())
{
    for (MFont* font : std::span(rgpFont, size_t(nFontCount))) {
        const MResult result = (font->*op)();
        if (result < 0)
            return result;
    }
    return MRES_OK;
}

// Without a singleton there is nothing to release, which counts as success.
MResult MFontManager::LostDevice() { return s_pInstance ? s_pInstance->OnLostDevice() : MRES_OK; }
MResult MFontManager::ResetDevice() { return s_pInstance ? s_pInstance->OnResetDevice() : MRES_OK; }
