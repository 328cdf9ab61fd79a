#pragma once
// The asset manifest: every chunk of the asset container in load order.
//
// Directives:
//   entries N          size of the entry table
//   sounds FILE        the sound recipes (relative to the manifest)
//   music DIR          the folder of the note files
//   art DIR            the folder of the vector sources
//   entry N [words]    the chunks below are entry N
// Chunk lines, five columns and optional parameters:
//   KIND SIZE ORIGIN FRAMES SOURCE [key=value | flag]...
//   KIND   rgba (picture), anim (strip), wave (sound), midi (music)
//   SIZE   WxH for pictures and strips, - otherwise
//   ORIGIN X,Y drawing offset (signed) for pictures and strips, - otherwise
//   FRAMES frame count of a strip, - otherwise
//   SOURCE painter name, sound recipe name or note file name
// "#" starts a comment.
#include "Params.h"

#include <string>
#include <vector>

namespace vqassets {

enum class ChunkKind { Picture, Strip, Sound, Music };

struct ChunkLine {
    ChunkKind kind = ChunkKind::Picture;
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    int frames = 1;
    std::string source;
    Params params;
    int line = 0;  // in the manifest, for messages
};

struct EntryBlock {
    int number = 0;
    std::string title;
    std::vector<ChunkLine> chunks;
};

struct Manifest {
    int entryCount = 0;
    std::string soundFile;  // resolved paths
    std::string musicDir;
    std::string artDir;
    std::vector<EntryBlock> entries;  // in increasing entry order

    const EntryBlock* FindEntry(int number) const;
};

// Parses a manifest file; throws std::runtime_error naming the line on any fault.
Manifest ReadManifest(const std::string& path);

// The kind's manifest word ("rgba", "anim", "wave", "midi"), also its chunk name.
const char* KindName(ChunkKind kind);

}  // namespace vqassets
