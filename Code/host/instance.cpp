// The per-user single-instance lock. flock locks belong to the open file,
// so the kernel drops them when the process ends, however it ends; a lock
// file left behind by a crash is simply locked again by the next start.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/host.h"
#include "host/instance.h"
#include "host/internal.h"

namespace host {
namespace {

int g_lock_fd = -1;

bool owned_private_dir(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// /tmp/vellquorrant-<uid>, made private; empty when someone else's folder
// (or a symlink) squats the name.
std::string fallback_dir()
{
    const std::string dir = "/tmp/vellquorrant-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return owned_private_dir(dir.c_str()) ? dir : std::string();
}

std::string lock_dir()
{
    if (!config().lock_dir.empty())
        return config().lock_dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    return fallback_dir();
}

bool valid_name(const char* name)
{
    return name && *name && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

}  // namespace

InstanceLock acquire_instance_lock(const char* name)
{
    const std::string dir = lock_dir();
    if (!valid_name(name) || dir.empty())
        return InstanceLock::Failed;
    const std::string path = dir + "/" + name + ".lock";
    const int fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return InstanceLock::Failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        return InstanceLock::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? InstanceLock::AlreadyHeld : InstanceLock::Failed;
    }
    release_instance_lock();
    g_lock_fd = fd;
    detail::on_shutdown(release_instance_lock);
    return InstanceLock::Acquired;
}

void release_instance_lock()
{
    if (g_lock_fd >= 0)
        close(g_lock_fd);
    g_lock_fd = -1;
}

}  // namespace host
