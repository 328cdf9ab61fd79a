#pragma once
// The settings store: registry keys and values kept in one per-user text
// file. Key paths and value names compare case-insensitively. Every change
// is written through at once, atomically; a change that cannot be written
// is refused with 29 and leaves the store as it was. A store path that
// exists but is no readable regular file (a folder, a FIFO, a link leading
// nowhere) refuses every change with 5; a linked store is written at the
// link's target. Lines the store does not understand are kept in the file.
// The store is loaded on first use after host::init (every call gives 6
// before it) and dropped by host::shutdown. After the load the store holds
// Config::install_keys, written at once when any was missing. Problems with
// the file are told once per session on standard error.
#include <cstdint>

#include "host/winapi.h"

namespace host {

// Opens the existing key sub below parent ("A\\B" walks several levels;
// empty or null: parent itself). Never creates. 0; 2 missing; 6 bad parent;
// 87 bad path or null out. *out is 0 after a failure.
long reg_open_key(HKey parent, const char* sub, HKey* out);

// Opens sub below parent, or creates it when its own parent key exists
// (one level at a time). Names have no blanks at their ends. 0; 2 when a
// level above sub is missing; 5; 6; 87; 29 when the store file cannot be
// written. *out is 0 after a failure.
long reg_create_key(HKey parent, const char* sub, HKey* out);

// Reads a value (null or empty name: the key's default value). type and
// data may be null; *size is the buffer size in, the byte count out. A
// REG_SZ comes back terminated and counts its terminator. 0; 2 no such
// value; 6 bad key; 87 data without size; 234 buffer too small (*size is
// then the size needed, the buffer is untouched).
long reg_query_value(HKey key, const char* name, uint32_t* type, void* data, uint32_t* size);

// Stores a REG_DWORD (size 4) or REG_SZ (its characters; one trailing
// terminator is dropped) of at most 64 KiB; names up to 255 bytes.
// 0; 5; 6; 87 bad type, size or name; 29 not written (nothing changed).
long reg_set_value(HKey key, const char* name, uint32_t type, const void* data, uint32_t size);

// Removes a value. 0; 2 no such value; 5; 6; 29 not written (nothing changed).
long reg_delete_value(HKey key, const char* name);

}  // namespace host
