/*
 * Looks up helper programs and starts them directly, without a shell. Both ways of starting share
 * one spawn step: run then blocks until the child ends or its time is up, while startDetached
 * notes the pid and returns at once. Noted pids are collected by reap, which startDetached calls
 * first, so finished children do not pile up as zombies. The pid list has no lock, so its callers
 * must not overlap.
 */
#include "app/native/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <signal.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace vantorum {
namespace {

std::vector<pid_t>& detached() {
    static std::vector<pid_t> pids;
    return pids;
}

bool spawn(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which must stay unchanged until the spawn returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The helpers get no input and their chatter stays off the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

}  // namespace

bool ChildProcess::inPath(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    const std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With <=, a trailing colon still yields its empty entry, which stands for the current folder.
    // For "/usr/bin:/bin" start goes 0, 9, 14 and stops past the length of 13.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string_view::npos) end = dirs.size();
        std::string full;
        full.reserve(end - start + program.size() + 2);
        if (end == start) full.push_back('.');
        for (std::size_t i = start; i < end; ++i) full.push_back(dirs[i]);
        full.push_back('/');
        full.append(program);
        struct stat st {};
        // Folders can pass X_OK as well, hence the test for a regular file.
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool ChildProcess::startDetached(const std::vector<std::string>& argv) {
    reap();
    pid_t pid = 0;
    if (!spawn(argv, pid)) return false;
    detached().push_back(pid);
    return true;
}

bool ChildProcess::run(const std::vector<std::string>& argv, double timeoutSeconds) {
    pid_t pid = 0;
    if (!spawn(argv, pid)) return false;
    const double stepSeconds = 0.005;
    // Time is counted in 5 ms sleeps, not read from a clock, so the real wait can run longer. A
    // timeout of 0 still polls once before the kill.
    for (double waited = 0.0;; waited += stepSeconds) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0 && errno != EINTR) return false;
        if (waited >= timeoutSeconds) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay a zombie.
            waitpid(pid, &status, 0);
            return false;
        }
        const timespec ts{0, static_cast<long>(stepSeconds * 1e9)};
        nanosleep(&ts, nullptr);
    }
}

void ChildProcess::reap() {
    auto& pids = detached();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so the pid goes too. A result of 0
        // means still running and keeps it.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace vantorum
