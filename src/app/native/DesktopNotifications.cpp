/*
 * Turns a reminder into command lines for the user's systemd and passes them in order to a
 * replaceable runner. schedule() looks for the helpers on its first call only, keeps the answer in
 * the object, then runs the list built by commands(). The last command of that list is the one
 * that sets the new timer, and its result is the one reported.
 */
#include "app/native/DesktopNotifications.h"

#include <utility>

#include "app/native/ChildProcess.h"

namespace vantorum {

DesktopNotifications::DesktopNotifications(Runner runner) : runner_(std::move(runner)) {
    if (!runner_) {
        runner_ = [](const std::vector<std::string>& argv) { return ChildProcess::run(argv, 5.0); };
    } else {
        // A runner passed in by the caller skips the PATH lookup, so the outcome then depends on
        // that runner alone.
        checked_ = true;
        available_ = true;
    }
}

std::string DesktopNotifications::unitName(int id) {
    return "vantorum-reminder-" + std::to_string(id);
}

std::vector<std::vector<std::string>> DesktopNotifications::commands(
    int id, const std::string& title, const std::string& text, DateTime due, int repeatSeconds) {
    const std::string unit = unitName(id);
    std::string when = due.toStringSeconds();  // local "YYYY-MM-DDTHH:MM:SS"
    // The ten characters of YYYY-MM-DD put the T at index 10; a calendar expression gets a space
    // there.
    if (when.size() > 10 && when[10] == 'T') when[10] = ' ';
    std::vector<std::string> start = {"systemd-run",
                                      "--user",
                                      "--quiet",
                                      "--collect",
                                      "--unit=" + unit,
                                      "--on-calendar=" + when,
                                      "--timer-property=AccuracySec=1s"};
    // Zero or a negative value leaves a timer that fires once; 3600 adds a further firing 3600 s
    // after each activation.
    if (repeatSeconds > 0)
        start.push_back("--on-unit-active=" + std::to_string(repeatSeconds) + "s");
    for (const char* a : {"notify-send", "--app-name=Vantorum", "--icon=vantorum"})
        start.push_back(a);
    // Ends notify-send's options, so a title that begins with a dash is still shown as text.
    start.push_back("--");
    start.push_back(title);
    start.push_back(text);
    // The unit name is fixed per id, so the old units must be stopped and their failed state
    // cleared before systemd-run can take the name again. schedule() relies on the start command
    // being last.
    return {{"systemctl", "--user", "stop", unit + ".timer", unit + ".service"},
            {"systemctl", "--user", "reset-failed", unit + ".timer", unit + ".service"},
            std::move(start)};
}

bool DesktopNotifications::schedule(int id, const std::string& title, const std::string& text,
                                    DateTime due, int repeatSeconds) {
    if (!checked_) {
        checked_ = true;
        available_ = ChildProcess::inPath("systemd-run") && ChildProcess::inPath("systemctl") &&
                     ChildProcess::inPath("notify-send");
    }
    if (!available_) return false;
    const auto cmds = commands(id, title, text, due, repeatSeconds);
    // Stopping a timer that is not there fails harmlessly; only the new schedule counts.
    for (std::size_t i = 0; i + 1 < cmds.size(); ++i) (void)runner_(cmds[i]);
    const bool ok = runner_(cmds.back());
    // No user manager (a container, a bare X session): ask no more in this run.
    if (!ok) available_ = false;
    return ok;
}

}  // namespace vantorum
