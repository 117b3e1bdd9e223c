#pragma once
// Starting desktop helpers (xdg-open, systemd-run, ...) straight from an argument vector:
// no shell ever sees the arguments, so an address or a text cannot become a command.

#include <string>
#include <vector>

namespace vantorum {

class ChildProcess {
  public:
    /// Whether `program` is an executable file in PATH (or a path that is one).
    static bool inPath(const std::string& program);
    /// Starts argv[0] (looked up in PATH) and leaves it running; reap() collects it later.
    /// False when it could not be started.
    static bool startDetached(const std::vector<std::string>& argv);
    /// Starts argv[0] and waits up to `timeoutSeconds` for it; true only when it ran and
    /// exited with status 0. A helper that overruns is killed.
    static bool run(const std::vector<std::string>& argv, double timeoutSeconds = 5.0);
    /// Collects detached helpers that have ended, so none is left a zombie.
    static void reap();
};

}  // namespace vantorum
