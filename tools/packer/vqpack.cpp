// vqpack: packs files into a chunked container.
//
//   vqpack [--entries N] OUT.mm ITEM...
//     @N              the next chunk is the first of entry N
//     KIND=FILE       one chunk of KIND (rgba, wave, midi, file) holding FILE
//     anim=F1,F2,...  one strip chunk of the Targa files F1, F2, ...
//
// Without --entries the table has one entry more than the highest @N (or
// one entry when no @N is given, starting at the first chunk).
#include "vqtools/Container.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One parsed argument. When entry is true only number is meaningful; otherwise kind and files are
// set and number stays 0.
struct Item {
    bool entry = false;
    std::uint32_t number = 0;
    std::string kind;
    std::vector<std::string> files;
};

std::uint32_t ParseNumber(const std::string& text)
{
    std::size_t used = 0;
    unsigned long v = 0;
    try {
        v = std::stoul(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoul stops at the first non-digit, so "12x" leaves used at 2 of 3 characters and is
    // rejected. It also accepts a minus sign, but "-1" wraps to a huge value that the upper limit
    // catches. That limit keeps highest + 1 in Run from overflowing.
    if (used == 0 || used != text.size() || v > 0xFFFFFFul)
        throw std::invalid_argument("bad number '" + text + "'");
    return static_cast<std::uint32_t>(v);
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    // Empty pieces are dropped: "a,,b" yields a and b, and an empty text yields an empty list,
    // which ParseItem refuses.
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

Item ParseItem(const std::string& arg)
{
    Item item;
    if (arg.size() > 1 && arg[0] == '@') {
        item.entry = true;
        item.number = ParseNumber(arg.substr(1));
        return item;
    }
    // Only the first '=' splits, so file names may contain more of them. Commas always separate
    // names, whatever the kind.
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos)
        throw std::invalid_argument("expected @N or KIND=FILE, got '" + arg + "'");
    item.kind = arg.substr(0, eq);
    item.files = SplitList(arg.substr(eq + 1));
    if (item.files.empty())
        throw std::invalid_argument("no file in '" + arg + "'");
    if (item.kind != "anim" && item.files.size() != 1)
        throw std::invalid_argument("only a strip takes several files: '" + arg + "'");
    // The result is dropped here; Run looks the code up again when it adds the chunk.
    vqtools::ChunkCodeByName(item.kind);
    return item;
}

int Run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::uint32_t entries = 0;
    bool entriesGiven = false;
    if (args.size() >= 2 && args[0] == "--entries") {
        entries = ParseNumber(args[1]);
        entriesGiven = true;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::fputs("usage: vqpack [--entries N] OUT.mm [@N] [KIND=FILE | anim=F1,F2,...]...\n", stderr);
        return 2;
    }
    const std::string out = args[0];
    std::vector<Item> items;
    std::uint32_t highest = 0;
    bool anyEntry = false;
    // All items are parsed before the writer exists, because its entry count may depend on the
    // highest @N, wherever that stands. A malformed argument thus ends the run before any input is
    // read.
    for (std::size_t i = 1; i < args.size(); ++i) {
        items.push_back(ParseItem(args[i]));
        if (items.back().entry) {
            highest = std::max(highest, items.back().number);
            anyEntry = true;
        }
    }
    // Entries count from 0, so @0 and @3 make a table of 4.
    if (!entriesGiven)
        entries = anyEntry ? highest + 1 : 1;

    vqtools::ContainerWriter writer(entries);
    // Without markers all chunks belong to entry 0; "--entries 0" leaves no entry to begin.
    if (!anyEntry && entries > 0)
        writer.BeginEntry(0);
    for (const Item& item : items) {
        if (item.entry) {
            writer.BeginEntry(item.number);
        } else if (item.kind == "anim") {
            std::vector<vqtools::Bytes> frames;
            for (const std::string& f : item.files)
                frames.push_back(vqtools::ReadWholeFile(f));
            writer.AddChunk(vqtools::kCodeStrip, vqtools::EncodeStripPayload(frames));
        } else {
            writer.AddChunk(vqtools::ChunkCodeByName(item.kind), vqtools::ReadWholeFile(item.files[0]));
        }
    }
    // Written last, so an exception from any item above skips the output.
    writer.WriteFile(out);
    return 0;
}

}  // namespace

// Exit status is 0 on success, 1 for any standard exception and 2 when no output name is given.
int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vqpack: %s\n", e.what());
        return 1;
    }
}
