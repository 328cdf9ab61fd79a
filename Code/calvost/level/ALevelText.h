#pragma once
// The bytes of one level text (a data-container chunk or a puzzle file),
// read whole through the file so that nothing past the text is ever read,
// and handed out line by line the way the level reader takes them.
#include <string>

class MFileMMIO;

class ALevelText {
public:
    // Largest level text accepted, in bytes.
    static constexpr long kMaxSize = 64 * 1024;

    ALevelText() = default;
    explicit ALevelText(std::string bytes) : sBytes(std::move(bytes)) {}

    // Reads n bytes from the file's position (0 <= n <= kMaxSize, else
    // false and nothing is read); the file's own errors throw.
    bool Load(MFileMMIO& file, long n);

    // Skips CR and LF bytes, then takes the bytes up to the next CR or LF
    // or the end of the text. Stores at most size - 1 bytes and terminates;
    // returns the full length of the line. At the end of the text the line
    // is empty and PastEnd() becomes true.
    long NextLine(char* buffer, long size);

    // 1-based line of the last line taken (CR LF, LF and CR each end one).
    int Line() const { return nLine; }
    // A line was asked for after the last one.
    bool PastEnd() const { return bPastEnd; }

private:
    std::string sBytes;
    size_t nPos = 0;
    int nLine = 0;      // line of the last line taken
    int nNextLine = 1;  // line at nPos
    bool bPastEnd = false;
};
