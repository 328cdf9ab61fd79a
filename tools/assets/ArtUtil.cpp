/*
 * Drawing helpers that the painters share, from direction names to grass, shadows, frames and
 * whole small boards. PaintPiece is the centre: it runs another painter by name on a canvas of its
 * own and pastes the result, scaled, into the caller's picture. MiniBoard builds its roads through
 * it, piece by piece. SoftShadow works on the path the caller has already laid and uses it up,
 * while Panel and Well lay their own.
 */
#include "ArtUtil.h"

#include "Palette.h"

#include <stdexcept>

namespace vqassets {

// Maps the "dir" parameter to 0, 2, 4 or 6, clockwise from north. Two-way names share the value of
// their first direction, so "ns" gives 0 and "ew" gives 2. Anything else throws.
int HeadingOf(const Params& params)
{
    const std::string d = params.Text("dir");
    if (d == "n" || d == "v" || d == "ns" || d == "column")
        return 0;
    if (d == "e" || d == "h" || d == "ew" || d == "row")
        return 2;
    if (d == "s")
        return 4;
    if (d == "w")
        return 6;
    throw std::invalid_argument("unknown dir '" + d + "'");
}

// 2 and 6 leave 2 when divided by 4, while 0 and 4 leave 0.
bool IsHorizontal(const Params& params) { return HeadingOf(params) % 4 == 2; }

void PaintPiece(cairo_t* cr, const std::string& painter,
                std::initializer_list<std::pair<const char*, const char*>> params, int width, int height, int frame,
                double x, double y, int scale, const std::string& artDir)
{
    // The piece sees only the parameters given here, not those of the job being painted around it.
    Params p;
    for (const auto& [k, v] : params)
        p.Set(k, v);
    const PainterEntry& entry = FindPainter(painter);
    // The canvas has the unscaled size; scaling happens only when the image is pasted, so a
    // painter need not know about it.
    Canvas canvas(width, height);
    const PaintJob job{p, width, height, frame, artDir};
    entry.paint(canvas.Context(), job);
    PaintImage(cr, canvas.ToImage(AlphaMode::Soft), x, y, scale);
}

void MiniBoard(cairo_t* cr, const std::vector<std::string>& rows, double x, double y, int s, const std::string& artDir)
{
    const int nr = static_cast<int>(rows.size());
    // Outside the board every node reads as '0', a node without roads.
    auto at = [&](int r, int c) {
        return r >= 0 && r < nr && c >= 0 && c < static_cast<int>(rows[r].size()) ? rows[r][c] : '0';
    };
    // B is a road to the right, C one down, D both. A road that would leave the board is ignored.
    auto east = [&](int r, int c) {
        return c + 1 < static_cast<int>(rows[r].size()) && (at(r, c) == 'B' || at(r, c) == 'D');
    };
    auto south = [&](int r, int c) { return r + 1 < nr && (at(r, c) == 'C' || at(r, c) == 'D'); };
    auto nodeX = [&](int c) { return x + s * (10 + 58.0 * c); };
    auto nodeY = [&](int r) { return y + s * (10 + 58.0 * r); };
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (east(r, c))
                PaintPiece(cr, "road.link", {{"dir", "h"}}, 58, 20, 0, nodeX(c), nodeY(r) - 10 * s, s, artDir);
            if (south(r, c))
                PaintPiece(cr, "road.link", {{"dir", "v"}}, 20, 58, 0, nodeX(c) - 10 * s, nodeY(r), s, artDir);
        }
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            // A road is stored only at its left or upper node, so the west and north sides are
            // asked from the neighbours.
            const bool e = east(r, c), w = c > 0 && east(r, c - 1), so = south(r, c), n = r > 0 && south(r - 1, c);
            int frame = -1;
            // Three or four roads make a junction: the D in "BDC" has east, south and west.
            // Straight runs and dead ends keep -1 and get no corner piece.
            if (e + w + so + n >= 3)
                frame = 4;
            else if (e && so)
                frame = 3;
            else if (e && n)
                frame = 2;
            else if (w && so)
                frame = 0;
            else if (w && n)
                frame = 1;
            if (frame >= 0)
                PaintPiece(cr, "road.corner", {}, 20, 20, frame, nodeX(c) - 10 * s, nodeY(r) - 10 * s, s, artDir);
        }
}

void GrassRect(cairo_t* cr, double x, double y, double w, double h, int seed)
{
    FillRect(cr, x, y, w, h, palette::kGrass);
    // One speckle for every 60 square pixels: a 56 x 56 icon gets 52.
    const int dots = static_cast<int>(w * h / 60);
    for (int i = 0; i < dots; ++i)
        FillRect(cr, x + w * Hash01(i, 0, seed), y + h * Hash01(i, 1, seed), 1, 1,
                 Hash01(i, 2, seed) > 0.5 ? palette::kGrassDark : palette::kGrassLight);
}

void SoftShadow(cairo_t* cr, double dx, double dy, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    // Strokes 6, 4 and 2 px wide overlap, so the dark builds up towards the outline and fades over
    // 3 px outside it.
    for (int i = 3; i >= 1; --i) {
        cairo_set_line_width(cr, i * 2.0);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / 3);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    // This clears the path, and cairo_restore does not bring it back, so callers must build it
    // again.
    cairo_fill(cr);
    cairo_restore(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Color& fill)
{
    RoundedRect(cr, x, y, w, h, radius);
    FillVertical(cr, y, y + h, fill.Lighter(0.12), fill.Darker(0.12));
    cairo_set_line_width(cr, 2);
    SetColor(cr, palette::kPanelEdge);
    cairo_stroke(cr);
    // Moved in by 2 px with a smaller radius, so the light line runs inside the dark edge.
    RoundedRect(cr, x + 2, y + 2, w - 4, h - 4, radius - 1.5);
    cairo_set_line_width(cr, 1);
    SetColor(cr, fill.Lighter(0.35).WithAlpha(0.6));
    cairo_stroke(cr);
}

void Well(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, palette::kInset);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, palette::kPanelLight.Lighter(0.2));
    cairo_stroke(cr);
    // Inner shadow along the top edge.
    cairo_move_to(cr, x + radius, y + 1.5);
    // Staying a radius away from both ends keeps the line off the rounded corners.
    cairo_line_to(cr, x + w - radius, y + 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
}

}  // namespace vqassets
