#pragma once
// The per-user single-instance lock: <lock dir>/<name>.lock, mode 0600, no
// symlink followed, held with flock until release or process end (the
// kernel drops it after a crash, so a stale file never blocks a start).
// The lock dir is Config::lock_dir, else $XDG_RUNTIME_DIR, else a private
// per-user folder below /tmp.

namespace host {

enum class InstanceLock { Acquired, AlreadyHeld, Failed };

// AlreadyHeld when another holder has the lock; Failed for any other error
// (a bad name, a folder or file that is not ours), which lets the caller run.
InstanceLock acquire_instance_lock(const char* name);
// Drops the lock held by this process, if any (host::shutdown does it).
void release_instance_lock();

}  // namespace host
