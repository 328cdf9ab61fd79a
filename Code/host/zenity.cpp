// The file chooser: zenity, started by absolute path with an argument
// vector (no shell ever sees the texts), its answer read from a pipe.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/shell_internal.h"

extern char** environ;

namespace host::detail {
namespace {

// Enough for any path we accept; more is read and thrown away.
constexpr size_t kMaxAnswer = 4096;

std::vector<std::string> chooser_args(const std::string& exe, const test::FileDialogRequest& r)
{
    std::vector<std::string> args{exe, "--file-selection", "--title=" + std::string(r.save ? "Save" : "Open")};
    if (r.save)
        args.push_back("--save");
    if (!r.initial_name.empty())
        args.push_back("--filename=" + r.initial_name);
    // The chosen filter goes first: zenity preselects the first one.
    std::vector<FileFilter> filters = r.filters;
    const size_t chosen = r.filter_index > 0 ? static_cast<size_t>(r.filter_index - 1) : 0;
    if (chosen < filters.size())
        std::rotate(filters.begin(), filters.begin() + static_cast<long>(chosen), filters.begin() + static_cast<long>(chosen) + 1);
    for (const FileFilter& f : filters) {
        std::string patterns = f.second;
        for (char& c : patterns)
            if (c == ';')
                c = ' ';  // "*.a;*.b" lists patterns; zenity separates them by blanks
        args.push_back("--file-filter=" + f.first + " | " + patterns);
    }
    return args;
}

// Runs the program and collects what it prints; its exit status, or -1.
int run_program(const std::vector<std::string>& args, std::string* out)
{
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return -1;
    }
    char buf[512];
    for (;;) {
        const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out->append(buf, static_cast<size_t>(n));
        if (out->size() > kMaxAnswer)
            out->resize(kMaxAnswer + 1);
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<std::string> run_chooser(const std::string& exe, const test::FileDialogRequest& request)
{
    std::string answer;
    if (run_program(chooser_args(exe, request), &answer) != 0)
        return std::nullopt;  // 1: the user cancelled; anything else: it failed
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

std::string find_zenity()
{
    for (const char* path : {"/usr/bin/zenity", "/usr/local/bin/zenity", "/bin/zenity"})
        if (access(path, X_OK) == 0)
            return path;
    return {};
}

}  // namespace host::detail
