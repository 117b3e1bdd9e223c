#pragma once
// Reminders through the desktop's user scheduler: each id becomes a systemd user timer
// that runs notify-send at the due local time. Scheduling an id again replaces its pending
// timer. Where there is no user scheduler or notifier, scheduling reports false.

#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace vantorum {

class DesktopNotifications : public Notifications {
  public:
    using Runner = std::function<bool(const std::vector<std::string>& argv)>;
    /// `runner` starts a helper and waits for it (ChildProcess::run by default; tests pass
    /// a recorder).
    explicit DesktopNotifications(Runner runner = {});

    bool schedule(int id, const std::string& title, const std::string& text, DateTime due,
                  int repeatSeconds) override;

    /// The scheduler's unit for a reminder id.
    static std::string unitName(int id);
    /// The command lines that replace the reminder `id` (stop the old one, start the new).
    static std::vector<std::vector<std::string>> commands(int id, const std::string& title,
                                                          const std::string& text, DateTime due,
                                                          int repeatSeconds);

  private:
    Runner runner_;
    bool checked_ = false;
    bool available_ = false;
};

}  // namespace vantorum
