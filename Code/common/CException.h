#pragma once
// The engine's exceptions: thrown by value with the raising source file's
// path (relative to the repository) and line. Only the container search and
// the entry point catch them.

class BWindow;

class CException {
public:
    CException(const char* file, int line) : pszFile(file), nLine(line) {}
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException() = default;

    // Builds "file: <path>line: <n>" into the shared report buffer.
    void Format() const;
    // Shows the report in a modal stop box with an OK button over the
    // owner window (none: a box of its own).
    void Report(const BWindow* owner) const;
    // The shared report buffer, as the last Format left it.
    static const char* Text();

    const char* pszFile;
    int nLine;
};

// Bad, missing or unreadable file data.
class CFileException : public CException {
public:
    using CException::CException;
};

// An allocation that failed while loading assets.
class CMemException : public CException {
public:
    using CException::CException;
};
