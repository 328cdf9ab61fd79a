/*
 * Looks up glyphs by character code and measures text with them, using the fixed advance where a
 * glyph is absent.
 */
#include "common/CBitmapFont.h"

#include <algorithm>

#include "common/CSprite.h"

CSprite* CBitmapFont::GetGlyph(int code) const
{
    const int index = code - nFirstCode;
    // The code count and the table size are separate fields, so the index must pass both.
    if (!ppGlyphs || index < 0 || index >= nCodeCount || index >= nGlyphTableSize)
        return nullptr;
    return ppGlyphs[index];
}

int CBitmapFont::GetAdvance(int code) const
{
    const CSprite* glyph = GetGlyph(code);
    return glyph ? glyph->nWidth : nFixedAdvance;
}

int CBitmapFont::GetTextWidth(const char* text, int mode, int n) const
{
    int width = 0;
    for (int i = 0; i < n && text[i] && text[i] != '\n'; ++i) {
        // Without the cast, codes above 127 would be negative where char is signed.
        const int code = static_cast<unsigned char>(text[i]);
        const int advance = bFixedAdvance ? nFixedAdvance : GetAdvance(code);
        width = mode == 1 ? std::max(width, GetAdvance(code)) : width + advance + nSpacing;
    }
    return width;
}
