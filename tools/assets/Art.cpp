/*
 * Looks up drawing functions by name and renders SVG art with librsvg onto a cairo canvas, turning
 * an unknown name or a library error into a C++ exception.
 */
#include "Art.h"

#include <librsvg/rsvg.h>

#include <cstring>
#include <stdexcept>

namespace vqassets {

const PainterEntry& FindPainter(const std::string& name)
{
    // Tables are searched in this order and the first match wins. Each must end with an entry
    // whose name is null, which stops the inner loop.
    for (const PainterEntry* table :
         {kBoardPainters, kVehiclePainters, kPanelPainters, kScreenPainters, kIntroPainters})
        for (const PainterEntry* p = table; p->name; ++p)
            if (name == p->name)
                return *p;
    throw std::invalid_argument("unknown painter '" + name + "'");
}

void PaintSvg(cairo_t* cr, const std::string& artDir, const std::string& file, double x, double y, double w, double h)
{
    const std::string path = artDir + "/" + file;
    GError* error = nullptr;
    auto fail = [&](const char* what) {
        // The text is copied before the error that owns it is freed.
        const std::string message = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        throw std::runtime_error(what + path + ": " + message);
    };
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle)
        fail("cannot read ");
    const RsvgRectangle viewport{x, y, w, h};
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Released before the result is tested, so a failed rendering does not leak the handle.
    g_object_unref(handle);
    if (!ok)
        fail("cannot render ");
}

}  // namespace vqassets
