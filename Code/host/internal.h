#pragma once
// Shared plumbing of the host's services; not for the platform classes.

namespace host::detail {

// Registers a function that host::shutdown calls (last registered first).
// Registering the same function twice keeps one entry.
void on_shutdown(void (*hook)());

}  // namespace host::detail
