// Everything that moves: cars, the all-terrain vehicle, motorcycles,
// trains, the launcher and its missiles. Vehicles are drawn facing north and
// turned to their heading; the game never mirrors a sprite.
#include "ArtUtil.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vqassets {

namespace {

using namespace palette;

const Color kGlass = Color::Hex(0x1B2836);
const Color kTyre = Color::Hex(0x141414);

// What DrawCar needs to know about a vehicle type; the sequence painters resolve it once and
// capture it in the lambda they hand on.
struct CarLook {
    Color body;
    bool jeep;
};

CarLook LookOf(const PaintJob& job)
{
    // Only type 2 gets the boxy open shape. The other types share one shape and differ just in the
    // colour that Vehicle returns.
    const int type = job.params.Int("type");
    return {Vehicle(type), type == 2};
}

// A car seen from above, nose up, centred on (cx, cy). squash 0..1 flattens
// it into a wreck; tint mixes it towards a colour (water, soot).
void DrawCar(cairo_t* cr, double cx, double cy, const CarLook& look, double squash = 0, const Color* tint = nullptr,
             double tintAmount = 0)
{
    // Squashing widens and shortens the body: at squash 1 the 10 x 16 car becomes 13.5 x 12.48,
    // and the 11 x 15 jeep becomes 14.85 x 11.7.
    const double w = (look.jeep ? 11 : 10) * (1 + 0.35 * squash), l = (look.jeep ? 15 : 16) * (1 - 0.22 * squash);
    // Greying by squash comes first and the tint goes over the result, so both can apply at once.
    // Without a tint pointer, tintAmount has no effect.
    auto col = [&](const Color& c) {
        Color out = squash > 0 ? c.Mix(Color::Hex(0x4A4A4A), 0.45 * squash) : c;
        return tint ? out.Mix(*tint, tintAmount) : out;
    };
    // Tyres peeking out at the sides.
    for (double sy : {-1.0, 1.0})
        for (double sx : {-1.0, 1.0})
            FillRect(cr, cx + sx * (w / 2 + 0.2) - 1.2, cy + sy * l * 0.29 - 2, 2.4, 4, col(kTyre));
    // The body goes over the tyres. Each tyre reaches from 1.0 inside the body edge to 1.4 outside
    // it, so only the outer 1.4 stays visible.
    RoundedRect(cr, cx - w / 2, cy - l / 2, w, l, look.jeep ? 1.6 : 3.2);
    // The gradient runs across the width, dark at both flanks and light near the middle, which
    // makes the body look rounded. Its coordinates are in the turned user space, so the shading
    // turns with the car.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    const Color b = col(look.body);
    AddStop(p, 0, b.Darker(0.3));
    AddStop(p, 0.45, b.Lighter(0.2));
    AddStop(p, 1, b.Darker(0.3));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Details are placed from the nose at fixed distances, so they do not shrink with the body
    // length; only those measured with l follow the tail.
    const double top = cy - l / 2;
    if (look.jeep) {
        FillRect(cr, cx - w / 2, top, w, 1.4, col(kTyre));                                   // front bumper
        FillRect(cr, cx - w / 2, top + l - 1.4, w, 1.4, col(kTyre));                         // rear bumper
        FillRect(cr, cx - w / 2 + 1.5, top + 3.2, w - 3, 2.2, col(kGlass));                  // windscreen
        FillRect(cr, cx - w / 2 + 1.2, top + 6, w - 2.4, 5.2, col(Color::Hex(0x3B2A1E)));    // open cabin
        FillRect(cr, cx - w / 2 + 1.2, top + 8.2, w - 2.4, 1.2, col(Color::Hex(0x222222)));  // roll bar
        FillCircle(cr, cx, top + l - 2.6, 1.8, col(kTyre));  // spare wheel
    } else {
        cairo_move_to(cr, cx - w / 2 + 1.2, top + 6.2);
        cairo_line_to(cr, cx - w / 2 + 2.0, top + 4.0);
        cairo_line_to(cr, cx + w / 2 - 2.0, top + 4.0);
        cairo_line_to(cr, cx + w / 2 - 1.2, top + 6.2);
        cairo_close_path(cr);
        SetColor(cr, col(kGlass));
        cairo_fill(cr);
        FillRect(cr, cx - w / 2 + 1.6, top + 6.2, w - 3.2, 4.6, col(look.body.Lighter(0.28)));  // roof
        FillRect(cr, cx - w / 2 + 1.8, top + 10.8, w - 3.6, 2.0, col(kGlass));                  // rear window
    }
    // Lamps survive up to half squash, then creases replace them. With PaintCarSquash, frame 1
    // (0.33) still has lamps and frame 2 (0.67) has creases. Lamp colours bypass col, so neither
    // grey nor tint changes them.
    if (squash < 0.5) {
        for (double sx : {-1.0, 1.0}) {
            FillRect(cr, cx + sx * (w / 2 - 1.9) - 0.9, top + 0.3, 1.8, 1.2, Color::Hex(0xFFF6C8));
            FillRect(cr, cx + sx * (w / 2 - 1.9) - 0.9, top + l - 1.3, 1.8, 1.0, Color::Hex(0xC0141E));
        }
    } else {  // crumple creases
        // The three creases are separate open lines in one path, so a single stroke draws them
        // all.
        cairo_set_line_width(cr, 0.8);
        for (double k : {0.3, 0.55, 0.8}) {
            cairo_move_to(cr, cx - w / 2 + 1, top + l * k);
            cairo_line_to(cr, cx, top + l * k + 1);
            cairo_line_to(cr, cx + w / 2 - 1, top + l * k - 0.5);
        }
        SetColor(cr, Color::Hex(0x222222));
        cairo_stroke(cr);
    }
}

void PaintCarDrive(cairo_t* cr, const PaintJob& job)
{
    // Here the frame number is the heading itself, so frame 2 faces east. The other car painters
    // take the heading from "dir" and use the frame as time.
    RotateHeading(cr, 10, 10, job.frame);
    DrawCar(cr, 10, 10, LookOf(job));
}

void PaintCarSquash(cairo_t* cr, const PaintJob& job)
{
    RotateHeading(cr, 10, 10, HeadingOf(job.params));
    // Dividing by 3.0 keeps the fraction: frames 0 to 3 give 0, 0.33, 0.67 and 1. An integer
    // division would leave the car whole until frame 3.
    DrawCar(cr, 10, 10, LookOf(job), job.frame / 3.0);
}

// A fireball of the given radius with a hot core (opaque, for pixel masks).
void Fireball(cairo_t* cr, double cx, double cy, double r, int seed)
{
    // Thirteen points go round the circle, the last falling on the first. Even points sit on the
    // full radius and odd ones are pulled in to between 0.72 and 0.92 of it, giving a ragged edge.
    // The first cairo_line_to acts as a move, which relies on the path being empty on entry.
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n, k = i % 2 ? 0.72 + 0.2 * Hash01(i, 0, seed) : 1.0;
        cairo_line_to(cr, cx + std::cos(a) * r * k, cy + std::sin(a) * r * k);
    }
    cairo_close_path(cr);
    SetColor(cr, Color::Hex(0xE8501E));
    cairo_fill(cr);
    FillCircle(cr, cx, cy, r * 0.62, kFire);
    FillCircle(cr, cx + r * 0.1, cy - r * 0.1, r * 0.3, kFireHot);
}

void Smoke(cairo_t* cr, double cx, double cy, double r, int puffs, int seed, double shade)
{
    // The puffs sit on a ring at 0.55 r with radii of 0.42 r to 0.62 r, so the cloud can reach
    // about 1.17 r. They are gathered into one path and filled once, so overlaps do not build up.
    // The lighter disc drawn afterwards covers the middle that the ring may leave open.
    for (int i = 0; i < puffs; ++i) {
        const double a = 2 * M_PI * (i + Hash01(i, 1, seed)) / puffs, d = r * 0.55;
        Circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * (0.42 + 0.2 * Hash01(i, 2, seed)));
    }
    SetColor(cr, kSmoke.Lighter(shade));
    cairo_fill(cr);
    FillCircle(cr, cx, cy, r * 0.45, kSmoke.Lighter(shade + 0.15));
}

void Sparks(cairo_t* cr, double cx, double cy, double r)
{
    // Eight spokes lie 45 degrees apart, each from 0.45 r out to r. The 0.3 radian offset keeps
    // them off the axes and diagonals.
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.3;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    SetColor(cr, kFireHot);
    cairo_stroke(cr);
}

// Crash: sparks, a fireball that grows, then smoke that thins out.
void DrawCrash(cairo_t* cr, double c, double scale, int frame, const std::function<void()>& vehicle)
{
    // Radii by frame, before scaling; 0 means nothing is drawn. Both tables cover frames 0 to 5,
    // so a crash strip may have at most six frames.
    const double fire[] = {0, 5, 8, 9.5, 0, 0};
    const double smoke[] = {0, 0, 0, 7, 9, 6};
    // The vehicle is drawn first and only up to frame 2, so the sparks and the fireball lie on top
    // of it. From frame 3 it is gone.
    if (frame <= 2)
        vehicle();
    if (frame == 0)
        Sparks(cr, c, c, 9 * scale);
    if (smoke[frame] > 0)
        Smoke(cr, c, c, smoke[frame] * scale, 6, 70 + frame, frame == 5 ? 0.3 : 0.1);
    // Frame 3 is the one frame with both smoke and fire. The factor 0.7 cuts the fire from 9.5 to
    // 6.65, just under the smoke's 7, so smoke shows around its edge.
    if (fire[frame] > 0)
        Fireball(cr, c, c, fire[frame] * scale * (frame == 3 ? 0.7 : 1), 71 + frame);
    // Four embers are scattered over a box with sides of 10 * scale around the centre. They come
    // after the smoke, which would otherwise hide them.
    if (frame == 4)
        for (int i = 0; i < 4; ++i)
            FillRect(cr, c - 5 * scale + 10 * scale * Hash01(i, 4, 72), c - 5 * scale + 10 * scale * Hash01(i, 5, 72),
                     1.4, 1.4, kFire);
}

void PaintCarCrash(cairo_t* cr, const PaintJob& job)
{
    const CarLook look = LookOf(job);
    const int heading = HeadingOf(job.params);
    // The turn is saved and restored inside the lambda, so it affects the car alone and the blast
    // looks the same for every heading. Squash grows by 0.3 a frame and reaches 0.6 in frame 2,
    // the last one that shows the car.
    DrawCrash(cr, 12, 1.0, job.frame, [&] {
        cairo_save(cr);
        RotateHeading(cr, 12, 12, heading);
        DrawCar(cr, 12, 12, look, job.frame * 0.3);
        cairo_restore(cr);
    });
}

// Rings spreading on water (light, opaque lines).
void Ripples(cairo_t* cr, double c, double r0, int rings, double alpha)
{
    cairo_set_line_width(cr, 1.1);
    for (int i = 0; i < rings; ++i) {
        // The vertical squeeze is undone before the stroke. The path keeps its oval shape through
        // cairo_restore, while the line keeps an even width; stroking inside the scaled space
        // would thin it at the top and bottom.
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_scale(cr, 1, 0.8);
        Circle(cr, 0, 0, r0 + 3.2 * i);
        cairo_restore(cr);
        SetColor(cr, Color::Hex(0xDDF0FF, alpha));
        cairo_stroke(cr);
    }
}

void Bubbles(cairo_t* cr, double c, int count, int seed)
{
    // Centres fall in a 10 x 10 box around (c, c), with radii from 0.9 to 1.9. Positions come from
    // the seed, so each run draws the same bubbles.
    for (int i = 0; i < count; ++i)
        FillCircle(cr, c - 5 + 10 * Hash01(i, 0, seed), c - 5 + 10 * Hash01(i, 1, seed), 0.9 + Hash01(i, 2, seed),
                   Color::Hex(0xE9F6FF));
}

// Shrinks the user space by size about (c, c), then turns it to the heading.
void ShrinkAndTurn(cairo_t* cr, double c, double size, int heading)
{
    // Moving to (c, c), scaling and moving back keeps that point fixed. The change stays in the
    // context, so callers wrap this in cairo_save and cairo_restore.
    cairo_translate(cr, c, c);
    cairo_scale(cr, size, size);
    cairo_translate(cr, -c, -c);
    RotateHeading(cr, c, c, heading);
}

// Sinking: the vehicle shrinks and blues under the surface, then only
// ripples and bubbles are left.
void DrawSink(cairo_t* cr, double c, int frame, const std::function<void(double, double)>& vehicle)
{
    // Size and tint by frame for frames 0 to 5. A size of 0 means the vehicle is under, so the
    // callback runs for frames 0 to 3 only and never with a zero scale, which cairo would reject.
    const double size[] = {1.0, 0.86, 0.7, 0.5, 0, 0};
    const double tint[] = {0.0, 0.3, 0.55, 0.75, 0, 0};
    if (size[frame] > 0)
        vehicle(size[frame], tint[frame]);
    if (frame == 0)
        Ripples(cr, c, 8.5, 1, 0.95);
    // The rings widen with time: frame 1 has one of radius 5.4, while frame 4 has two, at 9.6 and
    // 12.8.
    if (frame >= 1 && frame <= 4)
        Ripples(cr, c, 4 + frame * 1.4, frame >= 3 ? 2 : 1, 0.9);
    if (frame >= 3)
        Bubbles(cr, c, frame == 5 ? 2 : 4, 80 + frame);
    if (frame == 5)
        Ripples(cr, c, 9, 1, 0.7);
}

void PaintCarSink(cairo_t* cr, const PaintJob& job)
{
    const CarLook look = LookOf(job);
    const int heading = HeadingOf(job.params);
    // DrawSink decides when and how small; this lambda decides what. Squash stays 0, so the car
    // keeps its shape and only mixes towards kWaterDeep.
    DrawSink(cr, 12, job.frame, [&](double size, double tint) {
        cairo_save(cr);
        ShrinkAndTurn(cr, 12, size, heading);
        DrawCar(cr, 12, 12, look, 0, &kWaterDeep, tint);
        cairo_restore(cr);
    });
}

// ------------------------------------------------------------------ motorcycles

const Color kRider = Color::Hex(0xF2F2F2);
const Color kHelmet = Color::Hex(0x19B3A6);

void DrawMotorcycle(cairo_t* cr, double cx, double cy, int frame, double squash = 0)
{
    // Squash widens the body, handlebar and rider by up to 1.8 times but leaves the length alone,
    // unlike DrawCar. The wheels and helmet keep their size.
    const double spread = 1 + 0.8 * squash;
    auto col = [&](const Color& c) { return squash > 0 ? c.Mix(Color::Hex(0x555555), 0.5 * squash) : c; };
    FillRect(cr, cx - 1, cy - 7, 2, 3.4, col(kTyre));        // front wheel
    FillRect(cr, cx - 1.2, cy + 3.6, 2.4, 3.6, col(kTyre));  // rear wheel
    RoundedRect(cr, cx - 1.8 * spread, cy - 4.5, 3.6 * spread, 9, 1.5);
    SetColor(cr, col(kMotorcycle));
    cairo_fill(cr);
    FillRect(cr, cx - 3.6 * spread, cy - 3.6, 7.2 * spread, 1.1, col(kSteel));  // handlebar
    // Scaling about the rider's own centre turns the shoulder circle into an oval without shifting
    // it. The helmet follows outside this block, so it stays round and on top.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 0.6);
    cairo_scale(cr, spread, 1);
    Circle(cr, 0, 0, 2.6);  // rider's shoulders
    cairo_restore(cr);
    SetColor(cr, col(kRider));
    cairo_fill(cr);
    FillCircle(cr, cx, cy - 0.6, 1.7, col(kHelmet));
    // The exact comparison with 0 holds because an undamaged motorcycle gets the default squash.
    // Only PaintMotoDrive passes the real frame; the others pass 0 and so never show the puff.
    if (frame == 1 && squash == 0) {  // exhaust puff
        FillCircle(cr, cx + 1.2, cy + 7.4, 0.9, Color::Hex(0xB8BCC2));
    }
}

void PaintMotoDrive(cairo_t* cr, const PaintJob& job)
{
    RotateHeading(cr, 8, 8, HeadingOf(job.params));
    // The turn is already in place, so the 0.3 shift in frame 1 runs towards the rear wheel on any
    // heading, giving a slight shake.
    DrawMotorcycle(cr, 8, 8 + (job.frame == 1 ? 0.3 : 0), job.frame);
}

void PaintMotoSquash(cairo_t* cr, const PaintJob& job)
{
    RotateHeading(cr, 8, 8, HeadingOf(job.params));
    DrawMotorcycle(cr, 8, 8, 0, job.frame / 3.0);
}

void PaintMotoCrash(cairo_t* cr, const PaintJob& job)
{
    const int heading = HeadingOf(job.params);
    // The blast is scaled to 0.85 for the smaller vehicle: the frame 2 fireball has radius 6.8
    // instead of the car's 8.
    DrawCrash(cr, 10, 0.85, job.frame, [&] {
        cairo_save(cr);
        RotateHeading(cr, 10, 10, heading);
        DrawMotorcycle(cr, 10, 10, 0, job.frame * 0.3);
        cairo_restore(cr);
    });
}

void PaintMotoSink(cairo_t* cr, const PaintJob& job)
{
    const int heading = HeadingOf(job.params);
    // The tint is ignored, so a motorcycle sinks by shrinking alone and keeps its colours.
    DrawSink(cr, 10, job.frame, [&](double size, double) {
        cairo_save(cr);
        ShrinkAndTurn(cr, 10, size, heading);
        DrawMotorcycle(cr, 10, 10, 0);
        cairo_restore(cr);
    });
}

// Warning ring drawn behind a motorcycle waiting at the edge of the board.
void PaintMotoWarning(cairo_t* cr, const PaintJob&)
{
    cairo_set_line_width(cr, 3);
    Circle(cr, 14, 14, 11.5);
    SetColor(cr, kWarning);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    // Dark dashes over the solid ring leave alternating bands. The circle is about 72.3 long and a
    // dash with its gap is 8, so nine pairs fit almost evenly and the seam hardly shows.
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    Circle(cr, 14, 14, 11.5);
    SetColor(cr, Color::Hex(0x1A1A1A));
    cairo_stroke(cr);
    // The dash pattern stays in the context until changed, so it is cleared here to keep the thin
    // outer line solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 1);
    Circle(cr, 14, 14, 13.2);
    SetColor(cr, Color::Hex(0x000000, 0.5));
    cairo_stroke(cr);
}

// ------------------------------------------------------------------ trains

// Locomotive and two wagons, 14 x 200, nose at the top.
void DrawTrainNorth(cairo_t* cr, int frame)
{
    // Locomotive.
    RoundedRect(cr, 1, 0, 12, 58, 2);
    SetColor(cr, kTrain);
    cairo_fill(cr);
    // The warning-coloured nose is laid over the square front of the body, its curves meeting at
    // the tip (7, 0).
    cairo_move_to(cr, 1, 8);
    cairo_curve_to(cr, 1, 1, 4, 0, 7, 0);
    cairo_curve_to(cr, 10, 0, 13, 1, 13, 8);
    cairo_close_path(cr);
    SetColor(cr, kWarning);
    cairo_fill(cr);
    FillRect(cr, 2.5, 9, 9, 5, kGlass);                // cab windows
    FillRect(cr, 3, 17, 8, 36, kTrain.Lighter(0.18));  // roof
    for (double y = 20; y < 52; y += 5)
        FillRect(cr, 4, y, 6, 1.5, kTrain.Darker(0.3));  // vents
    FillRect(cr, 1, 55, 12, 3, kWarning);
    // The beacon is the only part of the train that depends on the frame.
    FillCircle(cr, 7, 15.5, 1.3, frame == 0 ? Color::Hex(0xFF9A1A) : Color::Hex(0x8A4A10));  // beacon, blinking
    // Wagons with couplings.
    for (double y0 : {62.0, 132.0}) {
        // The coupling fills the 4-unit gap ahead of each wagon. The locomotive ends at 58, the
        // wagons span 62 to 128 and 132 to 198, so the train fits its length of 200.
        FillRect(cr, 6, y0 - 4, 2, 4, Color::Hex(0x222222));
        RoundedRect(cr, 1, y0, 12, 66, 1.5);
        SetColor(cr, kTrainWagon);
        cairo_fill(cr);
        for (double y = y0 + 3; y < y0 + 64; y += 6)
            FillRect(cr, 2, y, 10, 1.2, kTrainWagon.Darker(0.3));
        FillRect(cr, 6.3, y0 + 2, 1.4, 62, kTrainWagon.Lighter(0.2));
    }
}

void PaintTrain(cairo_t* cr, const PaintJob& job)
{
    // A long train cannot turn about a fixed centre and stay in its box, so each case rotates
    // about the origin and shifts the result back. For east, a point (x, y) lands at (200 - y, x):
    // the nose at y 0 reaches the right edge and the tail the left. Headings not listed are drawn
    // facing north.
    switch (HeadingOf(job.params)) {
    case 2:
        cairo_translate(cr, 200, 0);
        cairo_rotate(cr, M_PI / 2);
        break;
    case 4:
        cairo_translate(cr, 14, 200);
        cairo_rotate(cr, M_PI);
        break;
    case 6:
        cairo_translate(cr, 0, 14);
        cairo_rotate(cr, -M_PI / 2);
        break;
    default: break;
    }
    DrawTrainNorth(cr, job.frame);
}

// ------------------------------------------------------------------ launcher

// A turret with four barrels; frame 0 is the muzzle flash, the last frame
// is the turret at rest.
void PaintLauncher(cairo_t* cr, const PaintJob& job)
{
    const double flash[] = {1.0, 0.6, 0.3, 0};
    // Frames past 3 use the last value, so the turret stays at rest however long the strip is.
    const double f = flash[std::min(job.frame, 3)];
    if (f > 0) {
        for (int k = 0; k < 4; ++k) {
            cairo_save(cr);
            // One north-facing flash is drawn four times, at headings 0, 2, 4 and 6. Its tip stays
            // at the edge while its half width shrinks from 3.3 in frame 0 to 1.55 in frame 2.
            RotateHeading(cr, 9, 9, 2 * k);
            cairo_move_to(cr, 9, 0);
            cairo_line_to(cr, 9 + 2.5 * f + 0.8, 3);
            cairo_line_to(cr, 9 - 2.5 * f - 0.8, 3);
            cairo_close_path(cr);
            SetColor(cr, kFireHot);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // The barrels cover the base of the flash and are themselves covered by the discs that follow.
    // The dark disc reaches up to 3.4, so only the stretch from 2.5 to 3.4 sticks out.
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        RotateHeading(cr, 9, 9, 2 * k);
        FillRect(cr, 7.5, 2.5, 3, 4, kLauncher.Darker(0.35));
        FillRect(cr, 8.2, 2.5, 1.4, 4, kLauncher.Lighter(0.3));
        cairo_restore(cr);
    }
    FillCircle(cr, 9, 9, 5.6, Color::Hex(0x1A1A1A));
    FillCircle(cr, 9, 9, 4.8, kWarning);
    Circle(cr, 9, 9, 3.2);
    // The inner circle is off centre, up and to the left, which puts the highlight there and makes
    // the cap look domed.
    cairo_pattern_t* p = cairo_pattern_create_radial(8, 8, 0.5, 9, 9, 3.2);
    AddStop(p, 0, {0.85, 0.88, 0.92});
    AddStop(p, 1, kLauncher);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (f > 0) {
        FillCircle(cr, 9, 9, 1.4 * f + 0.4, kFireHot);
    }
}

// Missile: a slim dart, the same both ways (it serves both headings of its
// axis), then a small blast.
void PaintMissile(cairo_t* cr, const PaintJob& job)
{
    // One quarter turn is enough because the dart looks the same after a half turn; keep that
    // symmetry when changing its shape.
    if (IsHorizontal(job.params))
        RotateHeading(cr, 8, 8, 2);
    if (job.frame == 0) {
        cairo_move_to(cr, 8, 1.5);
        cairo_line_to(cr, 9.6, 4.5);
        cairo_line_to(cr, 9.6, 11.5);
        cairo_line_to(cr, 8, 14.5);
        cairo_line_to(cr, 6.4, 11.5);
        cairo_line_to(cr, 6.4, 4.5);
        cairo_close_path(cr);
        SetColor(cr, Color::Hex(0xE9EDF2));
        cairo_fill(cr);
        FillRect(cr, 6.4, 5, 3.2, 1.5, kStopRed);
        FillRect(cr, 6.4, 9.5, 3.2, 1.5, kStopRed);
        FillRect(cr, 7.4, 6.5, 1.2, 3, kFireHot);
        return;
    }
    // Entry 0 only keeps the index equal to the frame, since frame 0 has returned above. Frames 1
    // to 3 are fire growing from 3.5 to 7, and frames 4 and 5 are smoke.
    const double r[] = {0, 3.5, 5.5, 7, 7.4, 6};
    if (job.frame >= 4)
        Smoke(cr, 8, 8, r[job.frame], 5, 90 + job.frame, job.frame == 5 ? 0.3 : 0.15);
    else
        Fireball(cr, 8, 8, r[job.frame], 91 + job.frame);
}

// ------------------------------------------------------------------ icon

// The window icon: the title's first letter tile, in a 32-unit box.
void PaintIcon(cairo_t* cr, const PaintJob& job)
{
    // All measures below are in 32nds of the icon, so at 16 pixels the 2-unit white line becomes
    // one pixel wide.
    cairo_scale(cr, job.width / 32.0, job.height / 32.0);
    RoundedRect(cr, 1, 1, 30, 30, 6);
    FillVertical(cr, 1, 31, kSign.Lighter(0.2), kSign.Darker(0.2));
    // FillVertical keeps its path. Without this reset the white stroke would also trace the outer
    // tile, as RoundedRect only adds to the path.
    cairo_new_path(cr);
    RoundedRect(cr, 3, 3, 26, 26, 4.5);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Color::Hex(0xFFFFFF));
    cairo_stroke(cr);
    SetFont(cr, 22);
    DrawTextCentered(cr, "V", 16, 16.5, Color::Hex(0xFFFFFF));
    RoundedRect(cr, 1, 1, 30, 30, 6);
    cairo_set_line_width(cr, 1);
    SetColor(cr, Color::Hex(0x0E3A20));
    cairo_stroke(cr);
}

}  // namespace

// Painters are looked up by these names, which must match the source given in a chunk; WriteIcons
// asks for "icon" directly. The null pair marks the end, so new entries go before it.
const PainterEntry kVehiclePainters[] = {
    {"car.drive", PaintCarDrive},
    {"car.squash", PaintCarSquash},
    {"car.crash", PaintCarCrash},
    {"car.sink", PaintCarSink},
    {"moto.drive", PaintMotoDrive},
    {"moto.squash", PaintMotoSquash},
    {"moto.crash", PaintMotoCrash},
    {"moto.sink", PaintMotoSink},
    {"moto.warning", PaintMotoWarning},
    {"train", PaintTrain},
    {"launcher", PaintLauncher},
    {"missile", PaintMissile},
    {"icon", PaintIcon},
    {nullptr, nullptr},
};

}  // namespace vqassets
