#pragma once
// Turns the manifest into the asset container, contact sheets and icons.
#include "Manifest.h"
#include "Synth.h"
#include "vqtools/Bytes.h"
#include "vqtools/Image.h"

#include <map>
#include <string>
#include <vector>

namespace vqassets {

class Generator {
public:
    explicit Generator(Manifest manifest);

    // Every frame of a picture (one) or strip, as the container stores it.
    std::vector<vqtools::Image> RenderFrames(const ChunkLine& chunk) const;

    // The whole container file.
    vqtools::Bytes BuildContainer() const;

    // One PNG with every picture and strip frame of an entry, labelled.
    void WriteContactSheet(int entry, const std::string& path) const;

    // The window icons: icon101 (32 x 32) and icon107 (16 x 16), each as PNG
    // and as raw RGBA bytes (4 per pixel, rows top down).
    void WriteIcons(const std::string& dir) const;

private:
    vqtools::Bytes ChunkPayload(const ChunkLine& chunk) const;

    Manifest manifest;
    std::map<std::string, SoundRecipe> sounds;
};

}  // namespace vqassets
