#pragma once
// Painters: the drawing code behind every picture and strip frame. A
// manifest line names its painter; the painter draws one frame of the given
// size into a cleared (transparent) canvas.
#include "Params.h"
#include "Raster.h"

#include <cairo.h>
#include <string>

namespace vqassets {

struct PaintJob {
    const Params& params;
    int width, height;
    int frame;
    const std::string& artDir;  // vector sources
};

using Painter = void (*)(cairo_t* cr, const PaintJob& job);

struct PainterEntry {
    const char* name;
    Painter paint;
};

// Finds a painter by name; throws std::invalid_argument for an unknown one.
const PainterEntry& FindPainter(const std::string& name);

// Painter tables of the art files.
extern const PainterEntry kBoardPainters[];
extern const PainterEntry kVehiclePainters[];
extern const PainterEntry kPanelPainters[];
extern const PainterEntry kScreenPainters[];
extern const PainterEntry kIntroPainters[];

// Renders an SVG file of the art folder into the rectangle (x, y, w, h).
void PaintSvg(cairo_t* cr, const std::string& artDir, const std::string& file, double x, double y, double w, double h);

}  // namespace vqassets
