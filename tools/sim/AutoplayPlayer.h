#pragma once
// A scripted player for vantorum-sim. It plays only through the game's own buttons and taps
// (the sim's press and tap commands) and reads the screen from the sim's state, as a sensible
// person would: collects idle revenue, builds the next station, buys the upgrade that pays
// back soonest, moves the mothership, taps asteroids, answers pirates and closes hints. It
// records how the galaxy opens up over game time.

#include <functional>
#include <iosfwd>
#include <memory>

#include <nlohmann/json.hpp>

#include "AutoplayOptions.h"
#include "AutoplayReports.h"
#include "Sim.h"

namespace vantorum::sim {

class Autoplay {
  public:
    Autoplay(Sim& sim, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    using RowObserver =
        std::function<void(const ProgressRow&, const nlohmann::ordered_json& state)>;
    /// Plays options.seconds of game time; `onRow` sees every progression row with the state.
    const AutoplayReport& run(const RowObserver& onRow = {});
    const AutoplayReport& report() const;
    /// Every action and its refusal, one line each.
    void traceTo(std::ostream& out);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantorum::sim
