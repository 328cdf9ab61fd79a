#pragma once
// The first fault found in one level text, by line, with the words that
// tell the level's author what to mend.
#include <cstddef>

class ALevelFault {
public:
    // Keeps the fault when none is kept yet or it stands on an earlier line.
    void Note(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Clear();

    bool Any() const { return nLine > 0; }
    int Line() const { return nLine; }
    const char* What() const { return szWhat; }

    // "<file>: level <n>, line <l>: <what>" into out (always terminated).
    void Format(char* out, size_t size, const char* file, int level) const;

private:
    int nLine = 0;
    char szWhat[160] = "";
};
