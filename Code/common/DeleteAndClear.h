#pragma once
// Deletes an owned object, such as a file's loaded picture or strip, and
// clears its pointer, so a second free or a later load finds it empty.

template <typename T>
void DeleteAndClear(T*& owned)
{
    delete owned;
    owned = nullptr;
}
