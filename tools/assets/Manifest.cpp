/*
 * Reads the manifest text into a Manifest and refuses malformed lines, so that users of the result
 * can rely on the ranges checked here. ReadManifest goes line by line: Words cuts a line into
 * words, directives are handled in place, and any other line goes through ParseChunk into the
 * newest entry. The helpers throw LineError or std::invalid_argument without knowing where they
 * are; ReadManifest counts the lines and turns both into a std::runtime_error with path and line.
 * The kKinds table serves both directions, word to kind and kind to word.
 */
#include "Manifest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vqassets {

namespace {

// Derives from std::invalid_argument, the type WholeNumber throws, so one catch in ReadManifest
// handles both.
struct LineError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Splits at the first separator, so "64x32" gives 64 and 32. A second separator stays in the right
// half, where WholeNumber rejects it, as it does an empty half.
void ParsePair(const std::string& text, char sep, int& a, int& b)
{
    const std::size_t at = text.find(sep);
    if (at == std::string::npos)
        throw LineError("expected A" + std::string(1, sep) + "B, got '" + text + "'");
    a = WholeNumber(text.substr(0, at));
    b = WholeNumber(text.substr(at + 1));
}

// Each chunk kind with its manifest word, which is also its container chunk name.
const struct {
    ChunkKind kind;
    const char* name;
} kKinds[] = {
    {ChunkKind::Picture, "rgba"}, {ChunkKind::Strip, "anim"}, {ChunkKind::Sound, "wave"}, {ChunkKind::Music, "midi"}};

ChunkKind ParseKind(const std::string& word)
{
    for (const auto& k : kKinds)
        if (word == k.name)
            return k.kind;
    throw LineError("unknown directive or chunk kind '" + word + "'");
}

ChunkLine ParseChunk(const std::vector<std::string>& words)
{
    // Words 0 to 4 are indexed below without further checks, so this must come first.
    if (words.size() < 5)
        throw LineError("a chunk line needs KIND SIZE ORIGIN FRAMES SOURCE");
    ChunkLine c;
    c.kind = ParseKind(words[0]);
    const bool image = c.kind == ChunkKind::Picture || c.kind == ChunkKind::Strip;
    if (image) {
        ParsePair(words[1], 'x', c.width, c.height);
        ParsePair(words[2], ',', c.originX, c.originY);
        if (c.width < 1 || c.height < 1 || c.width > 4096 || c.height > 4096)
            throw LineError("size outside 1..4096");
        if (c.originX < -32768 || c.originX > 32767 || c.originY < -32768 || c.originY > 32767)
            throw LineError("origin outside the 16-bit range");
    } else if (words[1] != "-" || words[2] != "-") {
        throw LineError("sounds and music take no size or origin (use -)");
    }
    if (c.kind == ChunkKind::Strip) {
        c.frames = WholeNumber(words[3]);
        if (c.frames < 1 || c.frames > 64)
            throw LineError("strip frame count outside 1..64");
    } else if (words[3] != "-") {
        throw LineError("only strips have a frame count (use -)");
    }
    c.source = words[4];
    for (std::size_t i = 5; i < words.size(); ++i) {
        // Only the first '=' splits, so a value may contain more of them. A bare word is stored
        // with an empty value and still answers Has; a repeated key keeps its last value.
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            c.params.Set(words[i], "");
        else
            c.params.Set(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    if (c.params.Has("surface") && (c.kind != ChunkKind::Picture || c.originX != 0 || c.originY != 0))
        throw LineError("a surface is a picture with origin 0,0");
    return c;
}

// Splits on blanks; a double-quoted word may hold blanks ("caption=\"Full screen\"").
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // any records that a word has begun even if it is still empty, so "" yields an empty word
    // while a run of blanks yields none.
    bool quoted = false, any = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && ch == '#') {
            // Leaves the loop, not the function: the word gathered so far is still pushed below.
            break;
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += ch;
            any = true;
        }
    }
    if (quoted)
        throw LineError("unterminated quote");
    if (any)
        words.push_back(word);
    return words;
}

}  // namespace

// The pointer refers into entries, so adding an entry may leave it dangling. A number inside the
// table can still have no block, which gives nullptr.
const EntryBlock* Manifest::FindEntry(int number) const
{
    for (const EntryBlock& e : entries)
        if (e.number == number)
            return &e;
    return nullptr;
}

const char* KindName(ChunkKind kind)
{
    for (const auto& k : kKinds)
        if (kind == k.kind)
            return k.name;
    return "?";
}

Manifest ReadManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read manifest " + path);
    const std::filesystem::path base = std::filesystem::path(path).parent_path();
    // Joins a path to the manifest's folder and folds the dots without touching the disk: for
    // assets/list.txt, ../art becomes art. An absolute path replaces the folder.
    auto resolve = [&](const std::string& rel) { return (base / rel).lexically_normal().string(); };

    Manifest m;
    std::string line;
    int lineNo = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            const std::vector<std::string> w = Words(line);
            if (w.empty())
                continue;
            if (w[0] == "entries" && w.size() == 2) {
                m.entryCount = WholeNumber(w[1]);
                if (m.entryCount < 1 || m.entryCount > 1000)
                    throw LineError("entry count outside 1..1000");
            } else if (w[0] == "sounds" && w.size() == 2) {
                m.soundFile = resolve(w[1]);
            } else if (w[0] == "music" && w.size() == 2) {
                m.musicDir = resolve(w[1]);
            } else if (w[0] == "art" && w.size() == 2) {
                m.artDir = resolve(w[1]);
            } else if (w[0] == "entry" && w.size() >= 2) {
                EntryBlock e;
                e.number = WholeNumber(w[1]);
                // entryCount is 0 until the entries directive is read, so that directive has to
                // come before the first entry.
                if (e.number < 0 || e.number >= m.entryCount)
                    throw LineError("entry number outside the table");
                // Strict order also rules out duplicates, so FindEntry has at most one match.
                if (!m.entries.empty() && e.number <= m.entries.back().number)
                    throw LineError("entries must come in increasing order");
                for (std::size_t i = 2; i < w.size(); ++i)
                    e.title += (i > 2 ? " " : "") + w[i];
                m.entries.push_back(e);
            } else {
                if (m.entries.empty())
                    throw LineError("chunk line before the first entry");
                m.entries.back().chunks.push_back(ParseChunk(w));
                m.entries.back().chunks.back().line = lineNo;
            }
        }
    } catch (const std::invalid_argument& e) {  // LineError or a number that is none
        throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + e.what());
    }
    if (m.entryCount == 0)
        throw std::runtime_error(path + ": no 'entries' directive");
    return m;
}

}  // namespace vqassets
