#include "host/glyphs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace host {

struct GlyphFace {
    FT_Face ft = nullptr;  // nullptr: the test stub
    int em = 0;
    int ascent = 0;  // pixels from the cell top to the baseline
    int height = 0;  // cell height
    bool embolden = false;
    std::string family;
};

namespace {

bool g_stub = false;

// Faces the game asks for and the metric-compatible families that stand in.
struct FaceAlias {
    const char* asked;
    const char* family;
};
constexpr FaceAlias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Lucinda Console", "Liberation Mono"},  // a console face: monospaced
};
constexpr const char* kDefaultFamily = "Liberation Sans";

const char* FamilyFor(const char* face)
{
    for (const FaceAlias& alias : kAliases)
        if (face && FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(face),
                                       reinterpret_cast<const FcChar8*>(alias.asked)) == 0)
            return alias.family;
    return kDefaultFamily;
}

// One FreeType library for the life of the process.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

// Fontconfig holds no object of ours between calls, so its caches can go
// at exit (unreleased, they show up as leaks).
bool FontconfigReady()
{
    static const bool ready = [] {
        if (FcInit() != FcTrue)
            return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
};

bool HasFamily(FcPattern* match, const char* family)
{
    FcChar8* got = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(got, reinterpret_cast<const FcChar8*>(family)) == 0)
            return true;
    return false;
}

// Asks fontconfig for the best file of a family, weight and slant.
bool FindFont(const char* family, bool bold, bool italic, FontFile* out)
{
    if (!FontconfigReady())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    FcChar8* got = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        out->path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out->index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &out->weight);
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch)
            out->family = reinterpret_cast<const char*>(got);
        if (!HasFamily(match, family))
            std::fprintf(stderr, "glyphs: %s is not installed; using %s\n", family, out->family.c_str());
    }
    FcPatternDestroy(match);
    return found;
}

int RoundedScale(long units, int em, int upem) { return int((2 * units * em + upem) / (2L * upem)); }

// Cell metrics from the Windows ascent and descent of the OS/2 table, as
// the platform's text height is; the scaled font box where there is none.
void SetCellMetrics(GlyphFace* face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->ft, FT_SFNT_OS2));
    const int upem = face->ft->units_per_EM;
    if (os2 && os2->version != 0xFFFF && upem > 0) {
        face->ascent = RoundedScale(os2->usWinAscent, face->em, upem);
        face->height = face->ascent + RoundedScale(os2->usWinDescent, face->em, upem);
        return;
    }
    const FT_Size_Metrics& m = face->ft->size->metrics;
    face->ascent = int((m.ascender + 32) >> 6);
    face->height = face->ascent + int((-m.descender + 32) >> 6);
}

GlyphFace* OpenFile(const FontFile& file, int em_px, bool embolden)
{
    FT_Library library = Library();
    FT_Face ft = nullptr;
    if (!library || FT_New_Face(library, file.path.c_str(), file.index, &ft) != 0)
        return nullptr;
    // The platform's negative font height is the em height in pixels.
    if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(em_px)) != 0) {
        FT_Done_Face(ft);
        return nullptr;
    }
    auto* face = new GlyphFace;
    face->ft = ft;
    face->em = em_px;
    face->embolden = embolden;
    face->family = file.family;
    SetCellMetrics(face);
    return face;
}

GlyphFace* OpenStub(int em_px)
{
    auto* face = new GlyphFace;
    face->em = em_px;
    face->ascent = em_px;
    face->height = em_px + em_px / 4;
    face->family = "stub";
    return face;
}

// Loads the character's outline into the face's glyph slot, emboldened
// where the face is; false when it cannot be loaded.
bool LoadGlyph(GlyphFace* face, unsigned char c)
{
    const FT_UInt index = FT_Get_Char_Index(face->ft, c);  // Latin-1 is the first Unicode block
    if (FT_Load_Glyph(face->ft, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (face->embolden)
        FT_GlyphSlot_Embolden(face->ft->glyph);
    return true;
}

// The hinted advance of the loaded glyph in whole pixels.
int LoadedAdvance(const GlyphFace* face) { return int((face->ft->glyph->advance.x + 32) >> 6); }

// Sets a rectangle of the bitmap, clipped, to one value.
void FillRect(uint8_t* grey, int side, int x0, int y0, int x1, int y1, uint8_t value)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, side);
    y1 = std::min(y1, side);
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        uint8_t* row = grey + size_t(y) * size_t(side);
        std::fill(row + x0, row + x1, value);
    }
}

// Writes coverage rows (pitch bytes apart) at (left, top), clipped, keeping
// the larger value where ink overlaps.
void BlendCoverage(uint8_t* grey, int side, int left, int top, const uint8_t* rows, int w, int h, int pitch)
{
    for (int row = 0; row < h; ++row) {
        const int y = top + row;
        if (y < 0 || y >= side)
            continue;
        const uint8_t* src = rows + ptrdiff_t(row) * pitch;
        uint8_t* dst = grey + size_t(y) * size_t(side);
        for (int col = std::max(0, -left); col < w && left + col < side; ++col)
            dst[left + col] = std::max(dst[left + col], src[col]);
    }
}


}  // namespace

int logical_dpi_y() { return 96; }

GlyphFace* glyph_face_open(const char* face, int em_px, bool bold, bool italic)
{
    if (em_px < 1)
        return nullptr;
    if (g_stub)
        return OpenStub(em_px);
    FontFile file;
    if (!FindFont(FamilyFor(face), bold, italic, &file))
        return nullptr;
    return OpenFile(file, em_px, bold && file.weight < FC_WEIGHT_DEMIBOLD);
}

void glyph_face_close(GlyphFace* face)
{
    if (!face)
        return;
    if (face->ft)
        FT_Done_Face(face->ft);
    delete face;
}

GlyphExtent glyph_extent(GlyphFace* face, unsigned char c)
{
    if (!face)
        return {0, 0};
    if (!face->ft)
        return {face->em / 2 + (c & 3), face->height};
    return {LoadGlyph(face, c) ? LoadedAdvance(face) : 0, face->height};
}

void glyph_draw_opaque(GlyphFace* face, unsigned char c, uint8_t* grey, int side, int x, int y)
{
    if (!face || !grey || side < 1)
        return;
    if (!face->ft) {  // the test stub: full ink inside its cell less a one-pixel margin
        const GlyphExtent cell = glyph_extent(face, c);
        FillRect(grey, side, x, y, x + cell.w, y + cell.h, 0);
        if (c != ' ')
            FillRect(grey, side, x + 1, y + 1, x + cell.w - 1, y + cell.h - 1, 255);
        return;
    }
    // One load gives both the cell to clear and the outline to render.
    const bool loaded = LoadGlyph(face, c);
    FillRect(grey, side, x, y, x + (loaded ? LoadedAdvance(face) : 0), y + face->height, 0);
    const FT_GlyphSlot slot = face->ft->glyph;
    if (!loaded || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer)
        return;
    BlendCoverage(grey, side, x + slot->bitmap_left, y + face->ascent - slot->bitmap_top, bitmap.buffer,
                  int(bitmap.width), int(bitmap.rows), bitmap.pitch);
}

const char* glyph_face_family(const GlyphFace* face) { return face ? face->family.c_str() : ""; }
bool glyph_face_synthetic_bold(const GlyphFace* face) { return face && face->embolden; }

bool glyph_family_installed(const char* family)
{
    if (!family || !FontconfigReady())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool installed = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return installed;
}

namespace test {
void stub_glyphs(bool on) { g_stub = on; }

GlyphFace* glyph_face_open_synthetic_bold(const char* face, int em_px)
{
    FontFile file;
    if (em_px < 1 || !FindFont(FamilyFor(face), false, false, &file))
        return nullptr;
    return OpenFile(file, em_px, true);
}
}  // namespace test

}  // namespace host
