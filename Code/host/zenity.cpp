// The file chooser and message boxes: zenity, started by absolute path with
// an argument vector (no shell ever sees the texts), its answer read from a
// pipe; a termination ends it.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/shell_internal.h"

extern char** environ;

namespace host::detail {
namespace {

// Enough for any path we accept; more is read and thrown away.
constexpr size_t kMaxAnswer = 4096;

std::vector<std::string> chooser_args(const std::string& exe, const FileDialogRequest& r)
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

// The icons of MessageBoxSpec by number; none keeps zenity's own.
constexpr const char* kBoxIcons[] = {nullptr, "dialog-error", "dialog-warning", "dialog-information"};

// One button is an information box, two a question; the texts are shown
// as they are (no markup).
std::vector<std::string> box_args(const std::string& exe, const MessageBoxSpec& spec, unsigned long attach_to)
{
    const bool question = spec.button_count == 2;
    std::vector<std::string> args{exe, question ? "--question" : "--info", "--title=" + spec.caption,
                                  "--text=" + spec.text, "--no-markup",
                                  "--ok-label=" + std::string(spec.buttons[0].label)};
    if (question) {
        args.push_back("--cancel-label=" + std::string(spec.buttons[1].label));
        if (spec.return_id == spec.buttons[1].id)
            args.push_back("--default-cancel");
    }
    if (const char* icon = kBoxIcons[spec.icon])
        args.push_back("--icon-name=" + std::string(icon));
    if (attach_to) {
        args.push_back("--attach=" + std::to_string(attach_to));
        args.push_back("--modal");
    }
    return args;
}

// Long enough to sleep, short enough that a termination is seen at once.
constexpr int kWaitSliceMs = 50;

// How a program run ended.
struct RunEnd {
    int status = -1;           // its exit status; -1: it could not start or did not exit
    bool interrupted = false;  // a termination ended it
};

// Starts the program in a process group of its own (so that whatever it
// starts can be ended with it), its output going to out_fd; its id, or -1.
pid_t spawn(const std::vector<std::string>& args, int out_fd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Collects what is written to fd until its writers close it or a
// termination comes.
void collect(int fd, std::string* out)
{
    pollfd watched{fd, POLLIN, 0};
    char buf[512];
    while (!termination_pending()) {
        if (poll(&watched, 1, kWaitSliceMs) <= 0)
            continue;  // nothing yet, or a signal
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        out->append(buf, static_cast<size_t>(n));
        if (out->size() > kMaxAnswer)
            out->resize(kMaxAnswer + 1);
    }
}

// Waits for the program's end; a termination ends its whole group at once
// (a dialog has nothing to save).
int reap(pid_t pid)
{
    int status = 0;
    for (;;) {
        if (termination_pending())
            kill(-pid, SIGKILL);
        if (waitpid(pid, &status, 0) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (errno != EINTR)
            return -1;
    }
}

// Runs the program and collects what it prints.
RunEnd run_program(const std::vector<std::string>& args, std::string* out)
{
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = spawn(args, pipe_fds[1]);
    close(pipe_fds[1]);
    RunEnd end;
    if (pid > 0) {
        collect(pipe_fds[0], out);
        end.status = reap(pid);
        // A termination outweighs whatever the program answered meanwhile.
        end.interrupted = termination_pending();
    }
    close(pipe_fds[0]);
    return end;
}

}  // namespace

std::optional<std::string> run_chooser(const std::string& exe, const FileDialogRequest& request)
{
    std::string answer;
    const RunEnd end = run_program(chooser_args(exe, request), &answer);
    if (end.interrupted || end.status != 0)
        return std::nullopt;  // 1: the user cancelled; anything else: it failed
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

int run_box(const std::string& exe, const MessageBoxSpec& spec, unsigned long attach_to)
{
    std::string ignored;
    const RunEnd end = run_program(box_args(exe, spec, attach_to), &ignored);
    if (end.interrupted || end.status == 1)
        return spec.escape_id;  // 1: Escape, the second button or the window closed
    return end.status == 0 ? spec.buttons[0].id : -1;
}

std::string find_zenity()
{
    for (const char* path : {"/usr/bin/zenity", "/usr/local/bin/zenity", "/bin/zenity"})
        if (access(path, X_OK) == 0)
            return path;
    return {};
}

}  // namespace host::detail
