#pragma once
// What the scripted player is asked to do: how long to play, at which frame length, how often
// it acts and reports, and what it writes. Read from the sim's `autoplay` command.

#include <optional>
#include <string>
#include <vector>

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

}  // namespace vantorum::sim
