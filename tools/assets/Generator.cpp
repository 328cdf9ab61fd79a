/*
 * Turns a parsed manifest into a container, and into contact sheets and icons. Picture chunks are
 * painted frame by frame, each on its own canvas, and then encoded; sounds and music are produced
 * from their recipe and text files. Everything joins the container in manifest order. The contact
 * sheet and the icons use the same rendering path, so the sheet shows the pixels that go into the
 * container. The manifest and the recipes are loaded on construction and only read afterwards.
 */
#include "Generator.h"

#include "Art.h"
#include "Draw.h"
#include "Music.h"
#include "vqtools/Container.h"
#include "vqtools/Targa.h"
#include "vqtools/Wave.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace vqassets {

namespace {

AlphaMode AlphaOf(const ChunkLine& chunk)
{
    // "surface" wins if both parameters are present. ChunkPayload makes the same test to pick the
    // 24-bit format, so opaque pixels and a file without alpha go together; change both or
    // neither.
    if (chunk.params.Has("surface"))
        return AlphaMode::Opaque;
    if (chunk.params.Has("soft"))
        return AlphaMode::Soft;
    return AlphaMode::Mask;
}

std::string Where(const ChunkLine& chunk)
{
    return "manifest line " + std::to_string(chunk.line) + " (" + chunk.source + ")";
}

// Contact sheet geometry.
constexpr int kSheetWidth = 1660;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 18;
constexpr int kGap = 6;

int SheetScale(const ChunkLine& c)
{
    const int longest = std::max(c.width, c.height);
    // Whole-number zoom aiming at 128 pixels for the longer side: 20 gives 6, capped to 4; 50
    // gives 2; 200 gives 0, raised to 1. The size must not be zero.
    return std::clamp(128 / longest, 1, 4);
}

void Checkerboard(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    // Tiles are 8 wide and may overshoot, as three tiles cover a width of 20; the clip trims them
    // to the rectangle, and the restore lifts it again.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int cy = 0; cy * 8 < h; ++cy)
        for (int cx = 0; cx * 8 < w; ++cx)
            FillRect(cr, x + cx * 8, y + cy * 8, 8, 8, Color::Hex((cx + cy) % 2 ? 0xB8B8B8 : 0xD8D8D8));
    cairo_restore(cr);
}

// One picture or strip on the contact sheet. The chunk pointer refers into the manifest, which
// must outlive the cell, and the frames are kept so that layout and drawing share one rendering.
struct Cell {
    const ChunkLine* chunk;
    int index;
    std::vector<vqtools::Image> frames;
    int scale;
    int width, height;  // including the label
};

// "#index kind source", then size, frames, origin and parameters of a picture.
std::string Label(const ChunkLine& c, int index)
{
    std::ostringstream text;
    text << '#' << index << ' ' << KindName(c.kind) << ' ' << c.source;
    if (c.kind == ChunkKind::Picture || c.kind == ChunkKind::Strip) {
        text << ' ' << c.width << 'x' << c.height;
        if (c.kind == ChunkKind::Strip)
            text << " x" << c.frames;
        text << " @" << c.originX << ',' << c.originY;
    }
    const std::string extra = c.params.Describe();
    if (!extra.empty())
        text << "  " << extra;
    return text.str();
}

}  // namespace

Generator::Generator(Manifest m) : manifest(std::move(m))
{
    // With no sound file the recipe table stays empty, and a sound chunk then fails in
    // ChunkPayload. The member is used because m has been moved from.
    if (!manifest.soundFile.empty())
        sounds = ReadSoundRecipes(manifest.soundFile);
}

std::vector<vqtools::Image> Generator::RenderFrames(const ChunkLine& chunk) const
{
    const PainterEntry& painter = FindPainter(chunk.source);
    const AlphaMode alpha = AlphaOf(chunk);
    std::vector<vqtools::Image> frames;
    for (int f = 0; f < chunk.frames; ++f) {
        // A new canvas for each frame means nothing carries over from the one before; painters
        // tell frames apart only by the number in the job.
        Canvas canvas(chunk.width, chunk.height);
        const PaintJob job{chunk.params, chunk.width, chunk.height, f, manifest.artDir};
        cairo_save(canvas.Context());
        painter.paint(canvas.Context(), job);
        cairo_restore(canvas.Context());
        // Cairo remembers the first error in the context and ignores later drawing, so one check
        // after painting catches a failure in any call.
        if (cairo_status(canvas.Context()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(Where(chunk) +
                                     ": drawing failed: " + cairo_status_to_string(cairo_status(canvas.Context())));
        vqtools::Image image = canvas.ToImage(alpha);
        image.originX = chunk.originX;
        image.originY = chunk.originY;
        frames.push_back(std::move(image));
    }
    return frames;
}

vqtools::Bytes Generator::ChunkPayload(const ChunkLine& chunk) const
{
    switch (chunk.kind) {
    case ChunkKind::Picture:
    case ChunkKind::Strip: {
        const auto depth = chunk.params.Has("surface") ? vqtools::TargaDepth::Rgb24 : vqtools::TargaDepth::Rgba32;
        std::vector<vqtools::Bytes> targas;
        for (const vqtools::Image& frame : RenderFrames(chunk))
            targas.push_back(vqtools::EncodeTarga(frame, depth, vqtools::TargaPacking::Smaller));
        // A picture is stored as a bare Targa of its first frame, so the chunk needs at least one;
        // a strip packs all its frames into one payload.
        if (chunk.kind == ChunkKind::Picture)
            return targas.front();
        return vqtools::EncodeStripPayload(targas);
    }
    case ChunkKind::Sound: {
        auto it = sounds.find(chunk.source);
        if (it == sounds.end())
            throw std::runtime_error(Where(chunk) + ": no such sound recipe");
        return vqtools::EncodeWave(Synthesize(it->second), kSampleRate);
    }
    case ChunkKind::Music: return ComposeMidi(manifest.musicDir + "/" + chunk.source + ".txt");
    }
    // Reached only if kind holds a value outside the cases above, as each of them returns or
    // throws.
    throw std::logic_error("unknown chunk kind");
}

vqtools::Bytes Generator::BuildContainer() const
{
    vqtools::ContainerWriter writer(static_cast<std::uint32_t>(manifest.entryCount));
    for (const EntryBlock& entry : manifest.entries) {
        writer.BeginEntry(static_cast<std::uint32_t>(entry.number));
        for (const ChunkLine& chunk : entry.chunks) {
            // Argument errors are rethrown with the manifest line in front, so the user can find
            // the chunk. A missing sound recipe is a runtime_error that already names its line, so
            // it passes through untouched.
            try {
                writer.AddChunk(vqtools::ChunkCodeByName(KindName(chunk.kind)), ChunkPayload(chunk));
            } catch (const std::invalid_argument& e) {
                throw std::runtime_error(Where(chunk) + ": " + e.what());
            }
        }
    }
    return writer.Finish();
}

void Generator::WriteContactSheet(int entryNumber, const std::string& path) const
{
    const EntryBlock* entry = manifest.FindEntry(entryNumber);
    if (!entry)
        throw std::runtime_error("entry " + std::to_string(entryNumber) + " is not in the manifest");

    std::vector<Cell> cells;
    std::vector<std::string> audio;
    int index = 0;
    for (const ChunkLine& c : entry->chunks) {
        // Counted from 1 over all chunks, audio included, so the number in a label is the chunk's
        // position in the entry.
        ++index;
        if (c.kind == ChunkKind::Sound || c.kind == ChunkKind::Music) {
            audio.push_back(Label(c, index));
            continue;
        }
        Cell cell{&c, index, RenderFrames(c), SheetScale(c), 0, 0};
        // The gap falls between frames only, hence the last one is taken off: four frames of width
        // 20 at scale 4 give 4 * (80 + 6) - 6 = 338.
        cell.width = c.frames * (c.width * cell.scale + kGap) - kGap;
        cell.height = kLabelHeight + c.height * cell.scale;
        cells.push_back(std::move(cell));
    }

    // Flow layout: cells left to right, wrapping at the sheet width.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kMargin, y = kMargin + 40, rowHeight = 0, widest = 0;
    for (Cell& cell : cells) {
        // The canvas does not exist until the layout has fixed its size, so the label width is
        // estimated at 7 pixels a character. The cap of 1628 keeps a long label from claiming more
        // than a row.
        const int labelWidth = static_cast<int>(Label(*cell.chunk, cell.index).size()) * 7;
        const int w = std::max(cell.width, std::min(labelWidth, kSheetWidth - 2 * kMargin));
        // The first cell of a row is never wrapped. A cell wider than the sheet would otherwise
        // leave an empty row behind and still not fit.
        if (x > kMargin && x + w > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + 2 * kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + 3 * kGap;
        rowHeight = std::max(rowHeight, cell.height);
        widest = std::max(widest, x);
    }
    const int audioTop = y + rowHeight + 3 * kGap;
    const int height = audioTop + static_cast<int>(audio.size()) * 18 + kMargin;
    // The sheet is only as wide as its longest row, but at least 600 and at most 1660.
    const int width = std::clamp(widest + kMargin, 600, kSheetWidth);

    Canvas sheet(width, height);
    cairo_t* cr = sheet.Context();
    FillRect(cr, 0, 0, width, height, Color::Hex(0x2B2F36));
    SetFont(cr, 20);
    DrawText(cr, "Entry " + std::to_string(entry->number) + ": " + entry->title, kMargin, kMargin + 20, Align::Left,
             Color::Hex(0xFFFFFF));
    // places was filled in the same order as cells, so one index serves both.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const ChunkLine& c = *cell.chunk;
        SetFont(cr, 11, false);
        DrawText(cr, Label(*cell.chunk, cell.index), places[i].x, places[i].y + 12, Align::Left, Color::Hex(0xE0E6EE));
        for (int f = 0; f < c.frames; ++f) {
            const double fx = places[i].x + f * (c.width * cell.scale + kGap), fy = places[i].y + kLabelHeight;
            // The checkerboard goes down first, so transparent parts of the frame show up against
            // it.
            Checkerboard(cr, fx, fy, c.width * cell.scale, c.height * cell.scale);
            PaintImage(cr, cell.frames[f], fx, fy, cell.scale);
        }
    }
    // Audio has nothing to picture, so its labels are listed below the cells, 18 pixels apart,
    // matching the room reserved in height.
    SetFont(cr, 12, false);
    for (std::size_t i = 0; i < audio.size(); ++i)
        DrawText(cr, audio[i], kMargin, audioTop + 14 + 18 * static_cast<double>(i), Align::Left, Color::Hex(0xFFE08A));
    WritePng(sheet.Surface(), path);
}

void Generator::WriteIcons(const std::string& dir) const
{
    std::filesystem::create_directories(dir);
    for (const auto& [id, size] : {std::pair{101, 32}, std::pair{107, 16}}) {
        // A chunk made by hand lets the icons go through RenderFrames as if the manifest had
        // listed them. frames keeps its default, which must be at least 1 for front() to be valid.
        ChunkLine icon;
        icon.kind = ChunkKind::Picture;
        icon.width = icon.height = size;
        icon.source = "icon";
        // AlphaOf only checks that the name is present; it selects the soft alpha mode for the
        // rounded corners.
        icon.params.Set("soft", "");
        const vqtools::Image image = RenderFrames(icon).front();
        const std::string stem = dir + "/icon" + std::to_string(id);
        WritePng(image, stem + ".png");
        // The raw file holds only pixels, four bytes each and no header, so whoever reads it must
        // know the size.
        vqtools::Bytes raw;
        for (std::uint32_t p : image.pixels)
            vqtools::PutU32BE(raw, p);  // 0xRRGGBBAA: R, G, B, A
        vqtools::WriteWholeFile(stem + ".rgba", raw);
    }
}

}  // namespace vqassets
