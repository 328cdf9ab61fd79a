#pragma once
// The base of the modal dialogs: filled through setters, shown once.
// Dialogs live on their caller's stack and are never deleted through it.
#include "host/winapi.h"

class BDialog {
public:
    // Runs the dialog modally over the owner window (0: none).
    virtual int Show(host::Hwnd owner) = 0;

protected:
    BDialog() = default;
    ~BDialog() = default;
};
