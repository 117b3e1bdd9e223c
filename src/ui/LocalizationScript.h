#pragma once
// English or German: the run-time texts as class-wide properties, and the behaviour that
// gives a scene label its German text on a German device.
//
// German is chosen exactly when the device reports the system language "German"; the
// test is made afresh on every call, nothing is cached.

#include <string>

#include "platform/Behaviour.h"

namespace vantorum {

struct Platform;

class LocalizationScript : public Behaviour {
  public:
    static constexpr bool LOCALIZATION_ENABLED = true;
    /// The German text of the label on this object; empty means it has none.
    std::string german;

    /// Replaces the label's text with `german` on a German device. A switched-off
    /// behaviour gets no creation steps, so code that writes the label first switches it off.
    void start() override;

    /// Whether the device's system language selects German.
    static bool IsGerman(const Platform& p);

    // The run-time texts; "{0}" is replaced by the caller.
    static std::string BuildStation(const Platform& p);
    static std::string IdleRevenue(const Platform& p);
    static std::string ChanceToDefeat(const Platform& p);
    static std::string Notifictation_HangarFull(const Platform& p);
    static std::string Error_Ad(const Platform& p);
    static std::string Info_StarSystemAvailable(const Platform& p);
    static std::string Event_Party(const Platform& p);
    static std::string Event_Fire(const Platform& p);
    static std::string Event_Found(const Platform& p);
    static std::string Hint_1(const Platform& p);
    static std::string Hint_2(const Platform& p);
};

}  // namespace vantorum
