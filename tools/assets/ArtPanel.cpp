// The status panel, buttons, dialogs and the other widgets.
#include "ArtUtil.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vqassets {

namespace {

using namespace palette;

// The values double as frame numbers: the push, arrow and level buttons pass job.frame straight in
// as the state, so reordering them would change which picture each frame shows.
enum ButtonState { kNormal = 0, kPressed = 1, kDisabled = 2 };

// The face of every push button: raised when normal, sunk when pressed,
// grey when disabled. Returns the offset its caption or icon moves by.
double ButtonFace(cairo_t* cr, double w, double h, int state, const Color& base = kButton)
{
    // Buttons lower than 21 px get tighter corners, for example 6 at a height of 18. The inner
    // outlines use r - 1 and r - 2 to stay parallel to the rim, so the height must be above 6 for
    // the last radius to remain positive.
    const double r = std::min(7.0, h / 3);
    const Color face = state == kDisabled ? kButtonDisabled : base;
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    SetColor(cr, kPanelEdge);
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
    // A pressed face is darkest at the top, which reads as a hollow; the other states run from
    // light to dark and look raised. A disabled button keeps the raised shape and loses only its
    // colour, whatever base was passed.
    if (state == kPressed)
        FillVertical(cr, 1.5, h - 1.5, face.Darker(0.35), face.Darker(0.05));
    else
        FillVertical(cr, 1.5, h - 1.5, face.Lighter(0.3), face.Darker(0.2));
    cairo_new_path(cr);
    if (state != kPressed) {
        RoundedRect(cr, 2.5, 2.5, w - 5, h / 2 - 2, r - 2);
        SetColor(cr, Color::Hex(0xFFFFFF, 0.14));
        cairo_fill(cr);
    }
    // The face does not move anything itself; each caller has to add this offset to what it draws
    // on top, or the caption would stay still while the button sinks.
    return state == kPressed ? 1 : 0;
}

Color CaptionColour(int state) { return state == kDisabled ? Color::Hex(0xB4BAC2) : kText; }

// A caption that fits the button.
void Caption(cairo_t* cr, const std::string& text, double w, double h, int state, double shift)
{
    // Starts from 42% of the height, so 24 px gives size 10, and shrinks by one until 5 px stay
    // free on each side. The font is set again before each measurement because TextWidth is given
    // only the context and the text. At size 8 the loop stops even if the text is still too wide.
    double size = std::round(h * 0.42);
    SetFont(cr, size);
    while (size > 8 && TextWidth(cr, text) > w - 10)
        SetFont(cr, --size);
    if (state != kDisabled)
        DrawTextCenteredShadowed(cr, text, w / 2 + shift, h / 2 + shift, CaptionColour(state),
                                 Color::Hex(0x0A1422, 0.8), 1);
    else
        DrawTextCentered(cr, text, w / 2 + shift, h / 2 + shift, CaptionColour(state));
}

void PaintButton(cairo_t* cr, const PaintJob& job)
{
    const double shift = ButtonFace(cr, job.width, job.height, job.frame);
    Caption(cr, job.params.Text("caption"), job.width, job.height, job.frame, shift);
}

// Icons for the small buttons, drawn around (cx, cy) in the caption colour.
void ArrowIcon(cairo_t* cr, double cx, double cy, double s, bool left)
{
    // The sign mirrors the triangle: the tip lies s to one side of cx and the base 0.6 * s to the
    // other. No colour is set here, so the caller's source colour applies.
    const double d = left ? -1 : 1;
    cairo_move_to(cr, cx + d * s, cy);
    cairo_line_to(cr, cx - d * s * 0.6, cy - s * 0.95);
    cairo_line_to(cr, cx - d * s * 0.6, cy + s * 0.95);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void RestartIcon(cairo_t* cr, double cx, double cy, double s)
{
    cairo_set_line_width(cr, s * 0.42);
    // The ring runs from -63 to 261 degrees, leaving a 36 degree gap around the top.
    cairo_arc(cr, cx, cy, s * 0.75, -M_PI * 0.35, M_PI * 1.45);
    cairo_stroke(cr);
    // The arrowhead sits on the start of the ring, so this angle and the 0.75 radius must match
    // those of the arc above.
    const double a = -M_PI * 0.35, x = cx + std::cos(a) * s * 0.75, y = cy + std::sin(a) * s * 0.75;
    cairo_move_to(cr, x + s * 0.55, y - s * 0.05);
    cairo_line_to(cr, x - s * 0.2, y - s * 0.6);
    cairo_line_to(cr, x - s * 0.12, y + s * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Runs draw twice, first as the shadow and then as the icon, differing only in colour and offset.
// The callback must therefore set no colour of its own, and it must fill or stroke its whole path,
// since cairo_restore does not bring back an earlier path.
void IconShadowed(cairo_t* cr, int state, double shift, const std::function<void()>& draw)
{
    if (state != kDisabled) {
        cairo_save(cr);
        cairo_translate(cr, shift + 1, shift + 1);
        SetColor(cr, Color::Hex(0x0A1422, 0.8));
        draw();
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, shift, shift);
    SetColor(cr, CaptionColour(state));
    draw();
    cairo_restore(cr);
}

void PaintArrowButton(cairo_t* cr, const PaintJob& job)
{
    const double shift = ButtonFace(cr, job.width, job.height, job.frame);
    // Any value other than "left" gives an arrow to the right.
    const bool left = job.params.Text("dir") == "left";
    IconShadowed(cr, job.frame, shift,
                 [&] { ArrowIcon(cr, job.width / 2.0, job.height / 2.0, job.height * 0.28, left); });
}

void PaintLevelButton(cairo_t* cr, const PaintJob& job)
{
    const double shift = ButtonFace(cr, job.width, job.height, job.frame);
    const std::string icon = job.params.Text("icon");
    const double cx = job.width / 2.0, cy = job.height / 2.0, s = job.height * 0.3;
    IconShadowed(cr, job.frame, shift, [&] {
        // Only "restart" gets the ring; "previous" points left and any other name points right.
        // The ring's radius is just 0.75 of the size it is given, so the factor 1.2 brings it to
        // 0.9 * s, close to the arrow's reach.
        if (icon == "restart")
            RestartIcon(cr, cx, cy, s * 1.2);
        else
            ArrowIcon(cr, cx, cy, s, icon == "previous");
    });
}

// Dialog buttons: frames 0 and 1 answer yes, 2 and 3 answer no.
void PaintDialogButton(cairo_t* cr, const PaintJob& job)
{
    const bool yes = job.frame < 2;
    // Odd frames are the pressed ones, so frame 3 is "No" held down. There is no disabled picture
    // here.
    const int state = job.frame % 2 ? kPressed : kNormal;
    const double shift =
        ButtonFace(cr, job.width, job.height, state, yes ? Color::Hex(0x2E8B57) : Color::Hex(0xB23A3A));
    const double cx = 22 + shift, cy = job.height / 2.0 + shift;
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The first pass draws the mark 1 px down and to the right in a dark tone, and the second lays
    // the light mark over it. The colour can be set after the path because cairo reads it only
    // when stroking.
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? 1 : 0;
        if (yes) {
            cairo_move_to(cr, cx - 5 + o, cy + o);
            cairo_line_to(cr, cx - 1.5 + o, cy + 3.5 + o);
            cairo_line_to(cr, cx + 5 + o, cy - 4 + o);
        } else {
            cairo_move_to(cr, cx - 4 + o, cy - 4 + o);
            cairo_line_to(cr, cx + 4 + o, cy + 4 + o);
            cairo_move_to(cr, cx + 4 + o, cy - 4 + o);
            cairo_line_to(cr, cx - 4 + o, cy + 4 + o);
        }
        SetColor(cr, pass == 0 ? Color::Hex(0x0A1422, 0.7) : kText);
        cairo_stroke(cr);
    }
    SetFont(cr, 14);
    DrawTextCenteredShadowed(cr, yes ? "Yes" : "No", 45 + shift, cy, kText, Color::Hex(0x0A1422, 0.7), 1);
}

// ------------------------------------------------------------------ dialogs

void DialogBody(cairo_t* cr, double w, double h)
{
    RoundedRect(cr, 4, 4, w - 8, h - 8, 12);
    // The shadow is given the outline just traced and has to come before the panel, which covers
    // the part under the body.
    SoftShadow(cr, 3, 4, 0.35);
    Panel(cr, 4, 4, w - 8, h - 8, 12, kPanelLight);
    RoundedRect(cr, 6, 6, w - 12, 24, 10);
    SetColor(cr, kSign);
    cairo_fill(cr);
    // Squares off the lower corners of the header: its rounding of 10 px begins at y 20, and this
    // strip fills from there to the header's end at y 30.
    FillRect(cr, 6, 20, w - 12, 10, kSign);
    SetFont(cr, 13);
    DrawText(cr, "VELLQUORRANT", w / 2, 23, Align::Center, kText);
}

void PaintQuitDialog(cairo_t* cr, const PaintJob& job)
{
    DialogBody(cr, job.width, job.height);
    SetFont(cr, 24);
    DrawTextShadowed(cr, "Quit the game?", job.width / 2.0, 58, Align::Center, kTitle, Color::Hex(0x000000, 0.6));
    SetFont(cr, 12, false);
    DrawText(cr, "Your place on the current level is kept.", job.width / 2.0, 78, Align::Center, kTextDim);
}

// The picture dialog: a card with a small scene from the board.
void PaintCardDialog(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width;
    DialogBody(cr, w, job.height);
    // A framed view of two cars on their way to the flags.
    const double vx = 44, vy = 40, vw = 312, vh = 146;
    // The frame reaches 3 px beyond the view on each side. The scene is then clipped to the view
    // itself, so no road or car can spill over the frame, and the clip is lifted before the
    // captions are written.
    Well(cr, vx - 3, vy - 3, vw + 6, vh + 6, 6);
    cairo_save(cr);
    cairo_rectangle(cr, vx, vy, vw, vh);
    cairo_clip(cr);
    GrassRect(cr, vx, vy, vw, vh, 101);
    const double ox = vx + 18, oy = vy + 3;  // node (0, 0) at ox + 10, oy + 10
    // Three rows of five symbols. With ox 62 and oy 43, node (0, 0) lies at (72, 53), and nx and
    // ny step 58 px from node to node. Pieces go on after the roads so that they lie on top.
    MiniBoard(cr, {"BBBBC", "D0B0C", "BBBB0"}, ox, oy, 1, job.artDir);
    auto nx = [&](int c) { return ox + 10 + 58.0 * c; };
    auto ny = [&](int r) { return oy + 10 + 58.0 * r; };
    PaintPiece(cr, "car.drive", {{"type", "0"}}, 20, 20, 2, nx(0) + 18, ny(0) - 10, 1, job.artDir);
    PaintPiece(cr, "car.drive", {{"type", "1"}}, 20, 20, 6, nx(3) + 10, ny(2) - 10, 1, job.artDir);
    // Half a step of 29 puts the flag midway between two nodes, and 10 is half its size. Here that
    // gives x = 304 - 10 = 294 and y = 53 + 29 - 10 = 72.
    PaintPiece(cr, "flag", {{"type", "0"}, {"dir", "v"}}, 20, 20, 2, nx(4) - 10, ny(0) + 29 - 10, 1, job.artDir);
    PaintPiece(cr, "flag", {{"type", "1"}, {"dir", "h"}}, 20, 20, 0, nx(1) + 29 - 10, ny(2) - 10, 1, job.artDir);
    PaintPiece(cr, "flag", {{"type", "0"}, {"dir", "h"}}, 20, 20, 0, nx(2) + 29 - 10, ny(1) - 10, 1, job.artDir);
    // Half a step in both directions places the launcher in the middle of the block between four
    // nodes; it is 18 px wide, hence 9 instead of 10.
    PaintPiece(cr, "launcher", {}, 18, 18, 3, nx(1) + 29 - 9, ny(0) + 29 - 9, 1, job.artDir);
    cairo_restore(cr);
    SetFont(cr, 18);
    DrawTextShadowed(cr, "Every car to its flags!", w / 2, 208, Align::Center, kTitle, Color::Hex(0x000000, 0.6));
    SetFont(cr, 12, false);
    DrawText(cr, "Push the roads and clear the way.", w / 2, 226, Align::Center, kTextDim);
}

// ------------------------------------------------------------------ status panel

void PanelBackground(cairo_t* cr, double w, double h)
{
    // Covers the whole panel, so it has to run before anything else is drawn there.
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, kPanel.Lighter(0.04), kPanel.Darker(0.08));
    cairo_new_path(cr);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 3)
            if (Hash01(x, y, 111) > 0.9)
                FillRect(cr, x, y, 1, 1, kPanel.Lighter(0.07));
    FillRect(cr, 0, 0, 1, h, kPanelLight.Lighter(0.1));
    FillRect(cr, w - 1, 0, 1, h, kPanelEdge);
}

// Leaves the size 11 font selected, so text drawn afterwards in another size needs its own
// SetFont.
void Label(cairo_t* cr, const std::string& text, double x, double y)
{
    SetFont(cr, 11);
    DrawTextShadowed(cr, text, x, y, Align::Left, kLabel, Color::Hex(0x000000, 0.7), 1);
}

void PaintUpperPanel(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width;
    PanelBackground(cr, w, job.height);
    // Road-sign logo.
    RoundedRect(cr, 8, 8, w - 16, 38, 6);
    // The white plate shows as a 2 px rim around the coloured one laid inside it.
    SetColor(cr, Color::Hex(0xFFFFFF));
    cairo_fill(cr);
    RoundedRect(cr, 10, 10, w - 20, 34, 5);
    SetColor(cr, kSign);
    cairo_fill(cr);
    SetFont(cr, 14);
    DrawTextCentered(cr, "VELLQUORRANT", w / 2, 27, kText);
    // Score wells: the digits are drawn centred on y 145 and 209 (panel 98 and 162), right edge x 774.
    Label(cr, "SCORE", 10, 78);
    // The well spans y 84 to 112, which puts its middle on the digits' centre at 98; the second
    // one, 64 px lower, does the same for 162. Moving a well means moving its digits too.
    Well(cr, 8, 84, w - 16, 28, 5);
    Label(cr, "HIGH SCORE", 10, 142);
    Well(cr, 8, 148, w - 16, 28, 5);
    // Speed slider track, x 678..771 at y 275 (panel 25..118 at 228); beyond the mark at 753 is danger.
    Label(cr, "SPEED", 10, 204);
    // Panel coordinates are the screen's less (653, 47): 678 becomes 25, 753 becomes 100 and 275
    // becomes 228. The knob's travel has to keep to the same numbers.
    const double ty = 228, x0 = 25, x1 = 118, mark = 100;
    RoundedRect(cr, x0 - 3, ty - 3, x1 - x0 + 6, 6, 3);
    SetColor(cr, kInset);
    cairo_fill(cr);
    FillRect(cr, x0, ty - 1, mark - x0, 2, Color::Hex(0x4FBF6A));
    // Five dashes, at 100, 104, 108, 112 and 116; the last is 2 px wide and ends exactly at x1.
    for (double x = mark; x < x1; x += 4)
        FillRect(cr, x, ty - 2, 2, 4, Color::Hex(0xE0443A));
    // Seven ticks, 15.5 px apart. That step is exact in binary, so the last tick lands on 118 and
    // passes the <= test. Rounding moves the halves, such as 40.5 to 41, onto whole pixels to keep
    // the ticks sharp.
    for (double x = x0; x <= x1; x += (x1 - x0) / 6)
        FillRect(cr, std::round(x), ty + 5, 1, 3, kLabel);
    FillRect(cr, mark, ty - 7, 1, 14, Color::Hex(0xE0443A));
    SetFont(cr, 8);
    DrawText(cr, "SLOW", x0 - 2, ty + 17, Align::Left, kTextDim);
    DrawText(cr, "FAST", x1 + 2, ty + 17, Align::Right, kTextDim);
}

void PaintLowerPanel(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width;
    PanelBackground(cr, w, job.height);
    // Level plate: name at y 414, level buttons at 453, grade at 483 (panel 111, 150, 180).
    Label(cr, "LEVEL", 10, 86);
    // The well runs from y 93 to 193, and the two rules at 131 and 168 split it into three bands
    // whose middles fall close to 111, 150 and 180, where the name, buttons and grade go.
    Well(cr, 6, 93, w - 12, 100, 6);
    FillRect(cr, 12, 131, w - 24, 1, kPanelLight);
    FillRect(cr, 12, 168, w - 24, 1, kPanelLight);
    // Tray under the four buttons (660..787 x 502..579).
    RoundedRect(cr, 3, 196, w - 6, 84, 7);
    // On the screen the panel's top is y 303, so the buttons take y 199 to 276 here, and the tray
    // from 196 to 280 leaves a narrow margin around them.
    SetColor(cr, kPanel.Darker(0.25));
    cairo_fill(cr);
}

void PaintBanner(cairo_t* cr, const PaintJob& job)
{
    std::string text = job.params.Text("text");
    // Underscores stand for spaces in the parameter, so a banner cannot show an underscore itself.
    for (char& c : text)
        if (c == '_')
            c = ' ';
    RoundedRect(cr, 4, 4, job.width - 8, job.height - 8, 14);
    SoftShadow(cr, 2, 3, 0.4);
    // Traced again so that the body does not depend on the path SoftShadow leaves behind. The fill
    // below then preserves it for the border.
    RoundedRect(cr, 4, 4, job.width - 8, job.height - 8, 14);
    SetColor(cr, Color::Hex(0x0E1622, 0.86));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kTitle);
    cairo_stroke(cr);
    SetFont(cr, 34);
    DrawTextCenteredShadowed(cr, text, job.width / 2.0, job.height / 2.0, kText, Color::Hex(0x000000, 0.8), 2);
}

// Frame = (beyond the mark ? 1 : 0) + (unlocked ? 2 : 0).
void PaintSpeedKnob(cairo_t* cr, const PaintJob& job)
{
    // The two facts are independent: frame 3 is a red knob with the kWarning rim, and frame 2 has
    // that rim around a pale knob.
    const bool beyond = job.frame % 2 == 1, unlocked = job.frame >= 2;
    const Color c = beyond ? Color::Hex(0xE0443A) : Color::Hex(0xC9D3DF);
    RoundedRect(cr, 0.5, 0.5, 9, 17, 3);
    SetColor(cr, unlocked ? kWarning : kPanelEdge);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 6, 14, 2);
    FillVertical(cr, 2, 16, c.Lighter(0.3), c.Darker(0.25));
    cairo_new_path(cr);
    for (double y : {6.5, 9.0, 11.5})
        FillRect(cr, 3, y - 0.5, 4, 1, c.Darker(0.45));
}

void PaintStartLight(cairo_t* cr, const PaintJob& job)
{
    RoundedRect(cr, 0.5, 0.5, 39, 15, 5);
    SetColor(cr, Color::Hex(0x111418));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, Color::Hex(0x5A6570));
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // Lamp centres fall at 8, 20 and 32, symmetrical in the 40 px housing.
        const double cx = 8 + 12 * i;
        // Frames 1 to 3 light the red lamps one by one; frame 4 turns all three green.
        const bool on = job.frame == 4 || i < job.frame;
        // In frame 2, for example, lamps 0 and 1 are red and lamp 2 stays dark; in frame 0 all
        // three are dark.
        const Color lamp = job.frame == 4 ? Color::Hex(0x38E05A) : on ? Color::Hex(0xFF3B2F) : Color::Hex(0x3A1414);
        if (on) {
            // The glow reaches 7 px, so the one around x 20 begins at 13, just past the previous
            // lamp's edge at 12.4, and does not tint it.
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, 8, 0, cx, 8, 7);
            AddStop(g, 0, lamp.WithAlpha(0.6));
            AddStop(g, 1, lamp.WithAlpha(0));
            cairo_set_source(cr, g);
            Circle(cr, cx, 8, 7);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        FillCircle(cr, cx, 8, 4.4, lamp);
        FillCircle(cr, cx - 1.3, 6.7, 1.3, Color::Hex(0xFFFFFF, on ? 0.7 : 0.15));
    }
}

// ------------------------------------------------------------------ options widgets

void PaintChoice(cairo_t* cr, const PaintJob& job)
{
    // Frame 0 is an empty choice. A disabled one never shows the dot, so whether it was selected
    // cannot be seen.
    const bool on = job.frame == 1, disabled = job.frame == 2;
    FillCircle(cr, 12, 12, 11.5, kPanelEdge);
    Circle(cr, 12, 12, 10);
    FillVertical(cr, 2, 22, disabled ? kButtonDisabled : kButtonLight,
                 disabled ? kButtonDisabled.Darker(0.2) : kButtonDark);
    cairo_new_path(cr);
    FillCircle(cr, 12, 12, 6.5, kInset);
    if (on) {
        Circle(cr, 12, 12, 5);
        // The inner circle sits up and to the left of the dot's centre, which moves the bright
        // spot there and makes the dot look round.
        cairo_pattern_t* p = cairo_pattern_create_radial(10.5, 10.5, 0.5, 12, 12, 5);
        AddStop(p, 0, {1, 0.95, 0.7});
        AddStop(p, 1, kGold);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void PaintOptionKnob(cairo_t* cr, const PaintJob&)
{
    RoundedRect(cr, 0.5, 0.5, 11, 21, 3.5);
    SetColor(cr, kPanelEdge);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 8, 18, 2.5);
    FillVertical(cr, 2, 20, kGold.Lighter(0.4), kGold.Darker(0.25));
    cairo_new_path(cr);
    // The grip lines are centred on y 11, the middle of the 22 px knob, and run from x 3.5 to 8.5
    // around its centre at 6.
    for (double y : {8.0, 11.0, 14.0})
        FillRect(cr, 3.5, y - 0.5, 5, 1, kGold.Darker(0.5));
}

}  // namespace

// Several names can share drawing code but not a painter here, and the null row has to stay last.
const PainterEntry kPanelPainters[] = {
    {"widget.button", PaintButton},
    {"widget.arrow_button", PaintArrowButton},
    {"panel.level_button", PaintLevelButton},
    {"dialog.button", PaintDialogButton},
    {"dialog.quit", PaintQuitDialog},
    {"dialog.card", PaintCardDialog},
    {"panel.upper", PaintUpperPanel},
    {"panel.lower", PaintLowerPanel},
    {"panel.banner", PaintBanner},
    {"panel.speed_knob", PaintSpeedKnob},
    {"game.start_light", PaintStartLight},
    {"options.choice", PaintChoice},
    {"options.knob", PaintOptionKnob},
    {nullptr, nullptr},
};

}  // namespace vqassets
