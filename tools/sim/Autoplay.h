#pragma once
// A scripted player for vantorum-sim. It plays only through the game's own buttons and taps
// (the sim's press and tap commands) and reads the screen from the sim's state, as a sensible
// person would: collects idle revenue, builds the next station, buys the upgrade that pays
// back soonest, moves the mothership, taps asteroids, answers pirates and closes hints. It
// records how the galaxy opens up over game time.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Sim.h"

namespace vantorum::sim {

struct AutoplayOptions {
    double seconds = 3600.0;  // game time to play
    // Frame length, as on a phone at 60 frames a second. The game is frame-rate dependent:
    // collector ships dock only within 0.01 of the mothership and the mothership parks only
    // within 0.02 of its target, so at 1/30 s with engines research 3 or more (or with the
    // boost) ships and mothership can step across their targets for ever.
    float dt = 1.0f / 60.0f;
    double decisionEvery = 1.0;   // game seconds between two actions
    double reportEvery = 3600.0;  // one progression row per this many game seconds
    int tapsPerMinute = 20;       // asteroid taps while looking at a station
    bool videos = false;          // watch rewarded videos (boost, doubled idle revenue)
    double playMinutes = 0.0;     // with breaks: minutes of play before the phone is put away
    double awayMinutes = 0.0;     // and minutes away (game time runs on; idle revenue waits)
    bool check = false;           // check the state's invariants at every row
    double rssLimitMb = 64.0;     // allowed memory growth after the first rows (with check)
    bool quiet = false;           // no table on the output
    bool trace = false;           // print every action the player takes
    std::optional<std::string> csvPath;
    std::optional<std::string> svgPath;
};

/// Parses "autoplay SECONDS [--dt DT] [--every S] [--report S] [--taps N] [--videos]
/// [--breaks PLAY AWAY]
/// [--check] [--rss-limit MB] [--trace] [--quiet] [--csv FILE] [--svg FILE]" (words[0] is
/// "autoplay").
bool parseAutoplayArgs(const std::vector<std::string>& words, AutoplayOptions& out,
                       std::string& error);

struct ProgressRow {
    double time = 0.0;  // game seconds since the autoplay began
    double points = 0.0;
    double idlerate = 0.0;
    double income = 0.0;  // measured ★/s over the last minutes
    int stations = 0;     // stationmultiplier
    int conquered = 0;    // conqueredPlanets
    int researchMines = 1, researchShips = 1, researchEngines = 1;
    int gunsLevel = 1;
    int asteroids = 0;
    double rssMb = 0.0;
};

struct AutoplayReport {
    double played = 0.0;
    std::vector<double> systemOpened = std::vector<double>(6, -1.0);  // [k-1]; -1: not yet
    std::vector<ProgressRow> rows;
    int purchases = 0;
    int stationsBuilt = 0;
    int asteroidsTapped = 0;
    int piratesFought = 0;
    int piratesPaid = 0;
    int eventsClosed = 0;
    int idleCollected = 0;
    int videosWatched = 0;
    int refusedActions = 0;             // presses or taps the game did not take
    std::vector<std::string> problems;  // invariant violations found by the checks
};

/// Invariants of a game state: no NaN or infinity anywhere, no negative balance or cargo,
/// levels within their limits, a bounded number of asteroids. Returns one line per fault.
std::vector<std::string> checkInvariants(const nlohmann::ordered_json& state);

/// Resident memory of this process in MB (from /proc/self/statm), 0 when unknown.
double residentMb();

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

void writeTable(const AutoplayReport& report, std::ostream& out);
void writeCsv(const AutoplayReport& report, std::ostream& out);
void writeSvg(const AutoplayReport& report, std::ostream& out);

/// The sim's `autoplay` command: plays, prints the table, writes the files.
Sim::Outcome autoplayCommand(Sim& sim, const std::vector<std::string>& words, std::ostream& out);

}  // namespace vantorum::sim
