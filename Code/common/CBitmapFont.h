#pragma once
// A font drawn from one sprite frame per character code. Buttons can use
// one instead of a screen font; the glyphs are not owned.
#include <cstdint>

class CSprite;

class CBitmapFont {
public:
    // The glyph's width; the fixed advance for a code outside the font or
    // without a glyph.
    int GetAdvance(int code) const;
    // The glyph of a code, or none.
    CSprite* GetGlyph(int code) const;
    // Width of text up to its end, a line feed or n characters: mode 0 sums
    // each character's width (the fixed advance with bFixedAdvance) plus the
    // spacing; mode 1 gives the widest glyph.
    int GetTextWidth(const char* text, int mode, int n) const;

    CSprite** ppGlyphs = nullptr;
    int nGlyphTableSize = 0;
    int nCodeCount = 0;
    int nFirstCode = 0;
    int nGlyphHeight = 0;
    int nFixedAdvance = 0;  // also the width of a space
    int nSpacing = 0;
    int bFixedAdvance = 0;
};
