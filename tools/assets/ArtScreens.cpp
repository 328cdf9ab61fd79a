// Full-screen pictures: the options and statistics backgrounds and the help pages.
#include "ArtUtil.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vqassets {

namespace {

using namespace palette;

// The common backdrop: the title's night map, dimmed under a deep blue.
void Backdrop(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width, h = job.height;
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, kScreenTop, kScreenBottom);
    // Panel strokes the same outline after FillVertical, so that call leaves the path in place.
    // The rectangle is dropped here so it cannot leak into the SVG drawing.
    cairo_new_path(cr);
    // The map is drawn into a group first so that the alpha below fades the finished picture once.
    // Fading shape by shape would let overlapping shapes show through each other.
    cairo_push_group(cr);
    PaintSvg(cr, job.artDir, "night-map.svg", 0, 0, w, h);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    // A vignette: clear out to 0.3 h from the centre, then darker up to 55% black at 0.85 h. On an
    // 800 x 600 job that is 180 to 510 px, and the corners, 500 px away, get almost the full dark.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, h * 0.85);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so this one has to be released here or the pattern
    // leaks.
    cairo_pattern_destroy(v);
}

// Centres the text on a screen w wide and underlines it; baseline is the text's y, not its top.
void Title(cairo_t* cr, const std::string& text, double w, double baseline)
{
    SetFont(cr, 30);
    DrawTextShadowed(cr, text, w / 2, baseline, Align::Center, kTitle, Color::Hex(0x000000, 0.7), 2);
    // Measured while the 30-size font is still set, because the underline follows the text width.
    // A 120 px title on an 800 px screen gets a line from 300 to 500, 40 px past the text on both
    // sides.
    const double tw = TextWidth(cr, text);
    FillRect(cr, w / 2 - tw / 2 - 40, baseline + 8, tw + 80, 2, kTitle.WithAlpha(0.5));
}

// The default fill is slightly see-through, so a trace of the backdrop shows. PaintStats passes
// its own darker colour to go behind the list.
void Card(cairo_t* cr, double x, double y, double w, double h, const Color& fill = kPanel.WithAlpha(0.92))
{
    RoundedRect(cr, x, y, w, h, 10);
    SoftShadow(cr, 2, 3, 0.3);
    // SoftShadow ends with cairo_fill, which clears the path, so the outline has to be built a
    // second time for the card itself.
    RoundedRect(cr, x, y, w, h, 10);
    SetColor(cr, fill);
    // The path is kept here because the border stroke below follows the same outline.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, kPanelLight.Lighter(0.25));
    cairo_stroke(cr);
}

// ------------------------------------------------------------------ options

struct OptionRow {
    // Middle line of the row. Label and captions have their baselines about 6 px below it, and the
    // hint sits at y + 27.
    double y;
    const char* label;
    std::vector<std::pair<double, const char*>> choices;  // button x, caption
    // May be null, and then the row gets no hint line.
    const char* hint;
};

// Paints the fixed texts and slider tracks. Apart from the title, which is centred on the job
// width, the positions are absolute pixels, so a different job size does not move the rows.
void PaintOptions(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width;
    Backdrop(cr, job);
    Title(cr, "Options", w, 38);
    Card(cr, 24, 50, 752, 398);
    // The jump from y 118 to 276 is deliberate: the two volume sliders at 184 and 240 are drawn
    // into that gap after the rows. The last row, at 420, still fits on the card, which ends at
    // 448.
    const OptionRow rows[] = {
        {70,
         "Difficulty",
         {{310, "Easy"}, {440, "Challenging"}, {614, "Expert"}},
         "Challenging and Expert: flags in number order, lit flags lock their road."},
        {118,
         "Distractions",
         {{310, "Off"}, {440, "On"}, {614, "Double"}},
         "Motorcycles, oil, mud and the all-terrain vehicle join in; solving earns a better grade."},
        {276, "Display", {{310, "Window"}, {474, "Full screen"}}, "Takes effect the next time the game starts."},
        {324, "Mouse", {{310, "Snap to roads"}, {474, "Free"}}, nullptr},
        {372,
         "Efficiency bonus",
         {{310, "Off"}, {474, "On"}},
         "On Expert, the round bonus rewards few missiles, roads and seconds."},
        {420, "Game", {{310, "Continue"}, {474, "New game"}}, nullptr},
    };
    for (const OptionRow& row : rows) {
        SetFont(cr, 16);
        // Labels are right-aligned to end at x 282, which leaves 28 px before the first choice at
        // 310 however long the label is.
        DrawTextShadowed(cr, row.label, 282, row.y + 6, Align::Right, kLabel, Color::Hex(0x000000, 0.7), 1);
        SetFont(cr, 15);
        for (const auto& [x, caption] : row.choices)
            DrawTextShadowed(cr, caption, x + 18, row.y + 5.5, Align::Left, kText, Color::Hex(0x000000, 0.7), 1);
        if (row.hint) {
            SetFont(cr, 11, false);
            DrawText(cr, row.hint, 298, row.y + 27, Align::Left, kTextDim);
        }
    }
    // Volume sliders: tracks x 357..560 at y 184 and 240.
    for (const auto& [y, label] : {std::pair{184.0, "Sound effects"}, std::pair{240.0, "Music"}}) {
        SetFont(cr, 16);
        DrawTextShadowed(cr, label, 282, y + 6, Align::Right, kLabel, Color::Hex(0x000000, 0.7), 1);
        // The inset is 3 px longer than the coloured line at both ends, 354 to 563 against 357 to
        // 560, so the line lies inside a dark rim.
        RoundedRect(cr, 354, y - 3, 209, 6, 3);
        SetColor(cr, kInset);
        cairo_fill(cr);
        cairo_rectangle(cr, 357, y - 1, 203, 2);
        // Gradient coordinates are in the same space as the shapes, so 357 and 560 must match the
        // ends of the line. The y values can stay 0 because the colour changes only along x.
        cairo_pattern_t* p = cairo_pattern_create_linear(357, 0, 560, 0);
        AddStop(p, 0, {0.2, 0.3, 0.45});
        AddStop(p, 1, kGold);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Eleven ticks split the 203 px track into ten steps of 20.3 px. Rounding puts each 1 px
        // tick on a whole pixel, so i = 3 gives 417.9 and lands on 418. Ticks 0, 5 and 10 are 5 px
        // high, the others 3.
        for (int i = 0; i <= 10; ++i)
            FillRect(cr, std::round(357 + 20.3 * i), y + 6, 1, i % 5 ? 3 : 5, kLabel);
        SetFont(cr, 11);
        DrawText(cr, "Quiet", 330, y + 4, Align::Center, kTextDim);
        DrawText(cr, "Loud", 588, y + 4, Align::Center, kTextDim);
    }
    SetFont(cr, 12, false);
    DrawText(cr, "OK keeps the changes, Cancel leaves everything as it was.", 236, 517, Align::Left, kTextDim);
}

// ------------------------------------------------------------------ statistics

void PaintStats(cairo_t* cr, const PaintJob& job)
{
    // Only the surroundings are painted here: card, row stripes, headings and legend. The stripe
    // loop steps by two over twenty rows, giving ten stripes, the first at y 91 and the last at
    // 397.
    const double w = job.width;
    Backdrop(cr, job);
    Title(cr, "Statistics", w, 38);
    // The list itself is drawn by the game: keep x 70..700, y 84..470 plain.
    Card(cr, 58, 56, 660, 420, Color::Hex(0x0E1826, 0.94));
    // A stripe behind every other row of the list: the game's rows are
    // 17 px high (font 2) from y 92.
    for (int i = 0; i < 20; i += 2)
        FillRect(cr, 64, 91 + 17 * i, 648, 17, Color::Hex(0xFFFFFF, 0.035));
    SetFont(cr, 14);
    // Left edge and caption of each column. All share the baseline y 77, which keeps them above
    // the area left plain for the list.
    const std::pair<double, const char*> heads[] = {
        {78, "Level"}, {309, "Easy"}, {403, "Challenging"}, {503, "Expert"}, {622, "Efficiency"}};
    for (const auto& [x, text] : heads)
        DrawText(cr, text, x, 77, Align::Left, kTitle);
    // The rule fills y 83 to 84, ending just where the plain list area begins, and is as wide as
    // the row stripes.
    FillRect(cr, 64, 83, 648, 1, kTitle.WithAlpha(0.5));
    SetFont(cr, 12, false);
    DrawText(cr, "-  solved,   +  solved with distractions,   *  solved with double distractions", w / 2, 556,
             Align::Center, kTextDim);
    DrawText(cr, "Efficiency: how few missiles, roads and seconds a solution took.", w / 2, 574, Align::Center,
             kTextDim);
}

// ------------------------------------------------------------------ help

struct Layer {
    // Name under which PaintPiece looks the painter up.
    const char* painter;
    // An initializer_list only points at its elements and does not own them, so a Layer must not
    // be used after the table it was written in is gone.
    std::initializer_list<std::pair<const char*, const char*>> params;
    // Size the piece is painted at before ItemGrid scales it, and the animation frame handed to
    // the painter.
    int w, h, frame;
    double dx, dy;  // offset of the piece's centre from the icon's centre
};

// One entry of the help grid. The layers are painted in list order, so a road has to come before
// the flag or sign that stands on it.
struct HelpItem {
    std::initializer_list<Layer> layers;
    const char* title;
    const char* text;
};

// Draws what the help pages share, and must run before a page's own content because the backdrop
// covers the whole picture. The page number only affects the counter and the choice of footer.
void HelpFrame(cairo_t* cr, const PaintJob& job, const std::string& title, int page)
{
    const double w = job.width;
    Backdrop(cr, job);
    Title(cr, title, w, 44);
    SetFont(cr, 12);
    DrawText(cr, "Help, page " + std::to_string(page) + " of 3", 780, 28, Align::Right, kTextDim);
    const std::string footer =
        page < 3 ? "Click or Page Down: next page  -  Page Up: back a page  -  Escape: back to the game"
                 : "Click or Escape: back to the game  -  Page Up: back a page";
    // The strip starts at 560, 12 px below the cards of the help pages, which end at 548.
    FillRect(cr, 0, 560, w, 40, Color::Hex(0x000000, 0.35));
    SetFont(cr, 14);
    DrawText(cr, footer, w / 2, 585, Align::Center, kTitle);
}

void Heading(cairo_t* cr, const std::string& text, double x, double y)
{
    SetFont(cr, 17);
    DrawTextShadowed(cr, text, x, y, Align::Left, kTitle, Color::Hex(0x000000, 0.6), 1);
}

// Returns the y that DrawWrapped hands back. Callers place the next heading and paragraph relative
// to it, so a longer text pushes down what follows.
double Para(cairo_t* cr, const std::string& text, double x, double y, double width)
{
    SetFont(cr, 14, false);
    return DrawWrapped(cr, text, x, y, width, 18, kText);
}

struct KeyLine {
    const char* keys;
    const char* what;
};

// Draws count rows 24 px apart, with y as the baseline of the first. The caller must pass the real
// array length, since the pointer carries none.
void KeyTable(cairo_t* cr, const KeyLine* lines, int count, double x, double y, double keyWidth)
{
    for (int i = 0; i < count; ++i) {
        const double ly = y + i * 24;
        SetFont(cr, 13);
        // The cap is as wide as its text plus 7 px of padding on each side. The font must be set
        // again in each round, because the description below switches to another one.
        const double kw = TextWidth(cr, lines[i].keys) + 14;
        RoundedRect(cr, x, ly - 14, kw, 19, 4);
        SetColor(cr, kPanelLight);
        cairo_fill(cr);
        DrawText(cr, lines[i].keys, x + 7, ly, Align::Left, kText);
        SetFont(cr, 14, false);
        // Descriptions line up at keyWidth unless the cap is too wide. With keyWidth 270 a 200 px
        // cap leaves the text at x + 270, while a 280 px cap moves it to x + 290.
        DrawText(cr, lines[i].what, x + std::max(keyWidth, kw + 10), ly, Align::Left, kText);
    }
}

// A push, before and after: a missile fired up from the bottom-left square
// moves the middle road up, and the two sides of the square it crosses swap.
void PushExample(cairo_t* cr, const PaintJob& job, double x, double y, bool after)
{
    // The frame is 3 px larger than the 156 px grass on every side, so only a thin edge of it
    // stays visible.
    RoundedRect(cr, x - 3, y - 3, 162, 162, 7);
    SetColor(cr, kPanelEdge);
    cairo_fill(cr);
    // The two pictures use different seeds so that their grass speckles are not identical.
    GrassRect(cr, x, y, 156, 156, after ? 202 : 201);
    const double ox = x + 10, oy = y + 10;  // node (0, 0) at ox + 10, oy + 10
    // In the top-left square, "CBC" over "DBC" gives a road on the left and the bottom. "BDC" over
    // "CBC" gives one on the right and the top. So the bottom road has moved up and the left side
    // has changed places with the empty right one.
    MiniBoard(cr, after ? std::vector<std::string>{"BDC", "CBC", "BB0"} : std::vector<std::string>{"CBC", "DBC", "BB0"},
              ox, oy, 1, job.artDir);
    // Repeats MiniBoard's node formula for scale 1: 10 px in, then 58 px per node. If the spacing
    // changes there, it must change here too, or the pieces drift off the roads.
    auto node = [&](int r, int c) { return std::pair{ox + 10 + 58.0 * c, oy + 10 + 58.0 * r}; };
    const auto [lx, ly] = node(1, 0);
    // Centred in the bottom-left square, 29 px from its nodes, then lowered by 6 px. That puts its
    // top at ly + 26 and leaves room for the missile above.
    PaintPiece(cr, "launcher", {}, 18, 18, after ? 0 : 3, lx + 29 - 9, ly + 29 - 9 + 6, 1, job.artDir);
    // Shown only before the push. Its 16 px reach from ly + 10, the lower edge of the middle road,
    // to ly + 26, the top of the launcher.
    if (!after)
        PaintPiece(cr, "missile", {{"dir", "ns"}}, 16, 16, 0, lx + 29 - 8, ly + 10, 1, job.artDir);
    const auto [fx, fy] = node(1, 2);
    // Halfway down the right-hand road between the second and third node rows. Both boards have
    // that road, so the flag stands on it in either picture.
    PaintPiece(cr, "flag", {{"type", "0"}, {"dir", "v"}}, 20, 20, 0, fx - 10, fy + 29 - 10, 1, job.artDir);
    const auto [cx, cy] = node(2, 0);
    PaintPiece(cr, "car.drive", {{"type", "0"}}, 20, 20, 2, cx + 20 - 10, cy - 10, 1, job.artDir);
}

void HelpPage1(cairo_t* cr, const PaintJob& job)
{
    HelpFrame(cr, job, "How to play", 1);
    Card(cr, 24, 66, 752, 482);
    Heading(cr, "The goal", 44, 96);
    // From here y runs down the left column: each paragraph returns where it ended, and the next
    // heading and text are placed 14 and 36 px further on.
    double y = Para(cr,
                    "Cars drive the roads on their own. Every car must drive over the flags of its own colour. "
                    "When every flag of every colour is lit, the round is won. You never steer a car: you move the "
                    "roads in front of it.",
                    44, 118, 440);
    Heading(cr, "Pushing roads", 44, y + 14);
    y = Para(cr,
             "Move the launcher with the mouse; it sits in the green squares between the roads. Fire a missile "
             "with the arrow keys. A road piece that is hit slides one square on in the direction of the "
             "missile, and the two sides of the square it crosses swap. A piece cannot slide onto another road "
             "or over a car.",
             44, y + 36, 440);
    Heading(cr, "How cars turn", 44, y + 14);
    // The result is not needed, because the key table below starts at a fixed place. The text
    // above therefore has to end before y 418.
    Para(cr,
         "A car drives straight on while it can. Where the road ends, a car going up or down turns left first, "
         "else right; a car going left or right turns up first, else down. It never turns back. With no road "
         "at all it crashes.",
         44, y + 36, 440);
    PushExample(cr, job, 552, 86, false);
    PushExample(cr, job, 552, 292, true);
    SetFont(cr, 12, false);
    DrawWrapped(cr, "A missile flies up at the middle road ...", 520, 264, 230, 15, kTextDim);
    DrawWrapped(cr, "... which slides up one square; the sides of that square swap.", 520, 470, 230, 15, kTextDim);
    static const KeyLine keys[] = {{"Arrows, W A S D, keypad 8 4 6 2", "fire up, left, down, right"},
                                   {"Hold left mouse button", "the cars slow down"},
                                   {"Hold right mouse button", "the cars speed up"},
                                   {"Shift, Insert or keypad 0", "unlock the red end of the speed slider"},
                                   {"Pause", "pause and go on"}};
    Heading(cr, "Keys and mouse", 44, 418);
    // The count must match the array. Five rows from 442 put the last baseline at 538, just inside
    // the card's end at 548; a sixth would run out of it.
    KeyTable(cr, keys, 5, 44, 442, 270);
}

// Lays the items out in two columns, left to right and then down. Item 5 with top 82 lands at x
// 410, y 234.
void ItemGrid(cairo_t* cr, const PaintJob& job, const HelpItem* items, int count, double top)
{
    for (int i = 0; i < count; ++i) {
        const double x = 40 + (i % 2) * 370, y = top + (i / 2) * 76;
        const HelpItem& it = items[i];
        cairo_save(cr);
        RoundedRect(cr, x, y, 56, 56, 8);
        // Cuts long pieces such as the 240 px river to the rounded icon. The surrounding save and
        // restore end the clip before the text is drawn beside it.
        cairo_clip(cr);
        GrassRect(cr, x, y, 56, 56, 210 + i);
        for (const Layer& l : it.layers) {
            // Integer division doubles pieces of up to 20 px and leaves larger ones as they are:
            // 40 / 16 is 2, 40 / 24 is 1, and 40 / 58 is 0, which the clamp lifts to 1.
            const int scale = std::clamp(40 / std::max(l.w, l.h), 1, 2);
            // Centres the scaled piece on the icon, then shifts it by dx and dy, which are not
            // scaled. The 200 px train with dx -70 spans x - 142 to x + 58, so the clip leaves
            // only its right end visible.
            PaintPiece(cr, l.painter, l.params, l.w, l.h, l.frame, std::round(x + 28 + l.dx - l.w * scale / 2.0),
                       std::round(y + 28 + l.dy - l.h * scale / 2.0), scale, job.artDir);
        }
        cairo_restore(cr);
        SetFont(cr, 15);
        DrawText(cr, it.title, x + 68, y + 15, Align::Left, kTitle);
        SetFont(cr, 13, false);
        DrawWrapped(cr, it.text, x + 68, y + 33, 280, 16, kText);
    }
}

void HelpPage2(cairo_t* cr, const PaintJob& job)
{
    HelpFrame(cr, job, "On the board", 2);
    Card(cr, 24, 66, 752, 482);
    static const HelpItem items[] = {
        {{{"road.link", {{"dir", "h"}}, 58, 20, 0, 0, 6}, {"flag", {{"type", "1"}, {"dir", "h"}}, 20, 20, 1, 0, -2}},
         "Flags",
         "A car lights the flags of its colour. A lit flag waves and glows."},
        {{{"car.drive", {{"type", "2"}}, 20, 20, 2, 0, 0}},
         "All-terrain vehicle",
         "Drives off the road and round the edges. It must not touch its crossed flags."},
        {{{"road.link", {{"dir", "h"}}, 58, 20, 0, 0, 0}, {"gas.station", {{"dir", "ew"}}, 30, 36, 0, 0, 0}},
         "Gas station",
         "Cars burn fuel as they go and refill here. The number counts the refills left."},
        {{{"road.corner", {}, 20, 20, 4, 0, 0}, {"stop_sign", {}, 16, 16, 0, 0, 0}},
         "Stop sign",
         "A car stops here and waits until its way is clear."},
        {{{"road.corner", {}, 20, 20, 4, 0, 0}, {"mud", {}, 24, 24, 0, 0, 0}}, "Mud", "Slows a car down for a while."},
        {{{"road.corner", {}, 20, 20, 4, 0, 0}, {"oil.spill", {{"dir", "ew"}}, 24, 24, 0, 0, 0}},
         "Oil",
         "An oily car skids off the road if it turns too fast."},
        {{{"road.link", {{"dir", "h"}}, 58, 20, 0, 0, 0}, {"pit", {{"dir", "ew"}}, 18, 18, 0, 0, 0}},
         "Construction pit",
         "Swallows a car. A pit with a car in it is safe again."},
        {{{"river.piece", {{"dir", "column"}}, 24, 240, 0, 0, 0}, {"bridge", {{"dir", "ew"}}, 36, 22, 0, 0, 0}},
         "River and drawbridge",
         "Water sinks cars. Cross on a bridge, but not while it is raised."},
        {{{"track.piece", {{"dir", "row"}}, 240, 12, 0, 0, 0}, {"train", {{"dir", "e"}}, 200, 14, 0, -70, 0}},
         "Railway",
         "Trains run along the rails and flatten whatever is in the way."},
        {{{"moto.drive", {{"dir", "e"}}, 16, 16, 0, 0, 0}},
         "Motorcycle",
         "Races across the board. Points if it gets away or you shoot it; it wrecks a car it hits."},
    };
    // Ten items fill five rows, and the last icons end at y 442. That leaves room for the closing
    // note at 486, so another row would collide with it.
    ItemGrid(cr, job, items, 10, 82);
    SetFont(cr, 14, false);
    DrawWrapped(cr,
                "Motorcycles, oil, mud and the all-terrain vehicle only join in with Distractions switched on in "
                "the Options. A round is lost when the last car of a colour is lost before its flags are lit.",
                44, 486, 712, 18, kTextDim);
}

void HelpPage3(cairo_t* cr, const PaintJob& job)
{
    HelpFrame(cr, job, "Difficulty and the panel", 3);
    Card(cr, 24, 66, 752, 482);
    struct Level {
        const char* name;
        const char* text;
    };
    static const Level levels[] = {
        {"Easy", "Light the flags in any order. Roads can always be pushed."},
        {"Challenging",
         "Light each colour's flags in number order: 1, 2, 3 ... A lit flag locks the road under it. The "
         "all-terrain vehicle must stay off its own flags."},
        {"Expert",
         "As Challenging, and each flag must be one more than the last flag that car passed. Driving over a "
         "flag of another colour ends the round."},
    };
    Heading(cr, "Difficulty", 44, 96);
    double y = 118;
    // Name and text start on the same baseline in two columns. Para returns the y for the next
    // level, with 6 px added as a gap, and changes the font, which is why it is set again each
    // time.
    for (const Level& l : levels) {
        SetFont(cr, 14);
        DrawText(cr, l.name, 44, y, Align::Left, kText);
        y = Para(cr, l.text, 150, y, 300) + 6;
    }
    Heading(cr, "Distractions", 44, y + 10);
    y = Para(cr,
             "With distractions on (see Options) motorcycles, oil, mud and the all-terrain vehicle join the "
             "round. A level solved with them earns + or ++ and a bigger bonus.",
             44, y + 32, 400);
    Heading(cr, "Moving on", 44, y + 10);
    // The level buttons below sit at a fixed y of 486, so the text flowing down this column has to
    // end above that.
    Para(cr,
         "A solved round takes you to the next level. The arrows on the panel go back, try again or skip ahead: "
         "you may skip once one of the last three levels is solved.",
         44, y + 32, 400);
    // The panel itself, as the game shows it, with notes.
    const double px = 560, py = 84;
    PaintPiece(cr, "panel.upper", {}, 147, 256, 0, px, py, 1, job.artDir);
    // Subtracting half of the 10 x 18 knob centres it on px + 56, py + 228, the height at which
    // the "car speed" note points.
    PaintPiece(cr, "panel.speed_knob", {}, 10, 18, 0, px + 56 - 5, py + 228 - 9, 1, job.artDir);
    SetFont(cr, 20);
    // Sample scores, right-aligned so that both end at the same x inside the panel.
    DrawText(cr, "12,350", px + 121, py + 105, Align::Right, Color::Hex(0xFFFF00));
    DrawText(cr, "48,200", px + 121, py + 169, Align::Right, Color::Hex(0xFFFF00));
    const std::pair<double, const char*> notes[] = {
        {py + 98, "score"}, {py + 162, "best score"}, {py + 228, "car speed"}};
    SetFont(cr, 12, false);
    for (const auto& [ny, text] : notes) {
        // The pointer line runs from px - 34 to px - 4, stopping just short of the panel. Its y is
        // 7 px above the score baselines, so it meets the digits near their middle.
        FillRect(cr, px - 34, ny, 30, 1, kTitle);
        DrawText(cr, text, px - 40, ny + 4, Align::Right, kTextDim);
    }
    // The panel's buttons as they look, with their keys.
    struct Button {
        const char* caption;
        const char* text;
    };
    static const Button buttons[] = {{"Stats", "results of every level (N)"},
                                     {"Options", "difficulty, sound, display (O)"},
                                     {"Help", "these pages (H)"},
                                     {"Quit", "leave the game (Escape)"}};
    for (int i = 0; i < 4; ++i) {
        // The buttons start 28 px below the panel, which ends at 340, and the fourth one ends at
        // 530, still on the card.
        const double by = 368 + i * 42;
        PaintPiece(cr, "widget.button", {{"caption", buttons[i].caption}}, 60, 36, 0, 486, by, 1, job.artDir);
        SetFont(cr, 13, false);
        DrawText(cr, buttons[i].text, 556, by + 23, Align::Left, kText);
    }
    const char* icons[] = {"previous", "restart", "next"};
    const char* meanings[] = {"back a level", "play it again", "next level"};
    // icons and meanings are read with the same index, so their order must match.
    for (int i = 0; i < 3; ++i) {
        const double bx = 44 + i * 140;
        PaintPiece(cr, "panel.level_button", {{"icon", icons[i]}}, 30, 24, 0, bx, 486, 1, job.artDir);
        SetFont(cr, 13, false);
        DrawText(cr, meanings[i], bx + 38, 503, Align::Left, kText);
    }
}

void PaintHelp(cairo_t* cr, const PaintJob& job)
{
    // Any page number other than 1 or 2 shows the third page.
    switch (job.params.Int("page")) {
    case 1: HelpPage1(cr, job); break;
    case 2: HelpPage2(cr, job); break;
    default: HelpPage3(cr, job); break;
    }
}

}  // namespace

// Connects the names used in jobs with the painters above. The pair of null pointers closes the
// table, so new entries go before it.
const PainterEntry kScreenPainters[] = {
    {"options.background", PaintOptions},
    {"stats.background", PaintStats},
    {"help.page", PaintHelp},
    {nullptr, nullptr},
};

}  // namespace vqassets
