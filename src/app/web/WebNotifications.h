#pragma once
// Local notifications on the web: a page cannot schedule one for a time when it may be
// closed, so every request answers "unavailable" and the game goes on without reminders.

#include "platform/Services.h"

namespace vantorum {

class WebNotifications : public Notifications {
  public:
    bool schedule(int, const std::string&, const std::string&, DateTime, int) override {
        return false;
    }
};

}  // namespace vantorum
