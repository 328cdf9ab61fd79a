#pragma once
// Glyph rasterizing for the font textures: one face at one pixel size,
// measured and drawn a character at a time into a grey bitmap, the way the
// platform's character-extent and opaque text-output calls work.
#include <cstdint>

namespace host {

struct GlyphFace;

// Pixels per logical inch vertically: 96, as a standard display reports.
int logical_dpi_y();

// Opens a face with an em height in pixels. "Arial" becomes Liberation
// Sans, "Courier New" Liberation Mono and any other name Liberation Sans;
// fontconfig finds the file, and a family it substitutes is logged and
// used. Bold without an installed bold face is emboldened synthetically.
// nullptr when no font can be opened or em_px < 1. Close it with
// glyph_face_close.
GlyphFace* glyph_face_open(const char* face, int em_px, bool bold, bool italic);
// Frees the face; nullptr is ignored.
void glyph_face_close(GlyphFace* face);

struct GlyphExtent {
    int w, h;
};
// One character's hinted advance in whole pixels and the cell height (the
// face's Windows ascent plus descent, the same for every character).
// {0, 0} without a face.
GlyphExtent glyph_extent(GlyphFace* face, unsigned char c);
// Draws a character opaque into a side x side grey bitmap (one byte per
// pixel, row-major): its cell (x, y)-(x + w, y + h) becomes 0, then the
// anti-aliased coverage is written with the baseline at y + ascent. Ink
// outside the cell keeps the larger value; everything is clipped to the
// bitmap.
void glyph_draw_opaque(GlyphFace* face, unsigned char c, uint8_t* grey, int side, int x, int y);

// The family of the font file in use, e.g. "Liberation Sans"; "stub" for
// the test face.
const char* glyph_face_family(const GlyphFace* face);
// True when the face is emboldened synthetically.
bool glyph_face_synthetic_bold(const GlyphFace* face);
// True when fonts of exactly this family are installed.
bool glyph_family_installed(const char* family);

}  // namespace host
