/*
 * Turns the words of the autoplay command into an AutoplayOptions. CLI11 splits the words into
 * texts and flags, then each number given is converted and held against its range. An option that
 * was not given keeps the default already in the struct. On failure the error text starts with the
 * usage, and options handled before the faulty one may already have been changed.
 */
#include "AutoplayOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <utility>

namespace vantorum::sim {

namespace {

// Script numbers are always written with a decimal point, whatever the device culture.
bool number(const std::string& s, double& v) {
    // The whole text must be one finite number: "1.5" passes, while "1.5s", an empty text and
    // "inf" do not.
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

}  // namespace

bool parseAutoplayArgs(const std::vector<std::string>& w, AutoplayOptions& o, std::string& error) {
    const std::string usage =
        "usage: autoplay SECONDS [--dt DT] [--every S] [--report S] [--taps N] [--videos] "
        "[--breaks PLAY AWAY] [--check] [--rss-limit MB] [--trace] [--quiet] [--csv FILE] [--svg "
        "FILE]";
    CLI::App app{"", "autoplay"};
    app.set_help_flag();
    // An option given twice takes its last value instead of being an error.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::string seconds, dt, every, report, taps, rssLimit, csv, svg;
    std::pair<std::string, std::string> breaks;
    app.add_option("SECONDS", seconds)->required();
    app.add_option("--dt", dt);
    app.add_option("--every", every);
    app.add_option("--report", report);
    app.add_option("--taps", taps);
    app.add_option("--rss-limit", rssLimit);
    app.add_option("--breaks", breaks);
    app.add_flag("--videos", o.videos);
    app.add_flag("--check", o.check);
    app.add_flag("--trace", o.trace);
    app.add_flag("--quiet", o.quiet);
    app.add_option("--csv", csv);
    app.add_option("--svg", svg);
    // CLI11's vector parse expects the arguments in reverse order. The command's name, first in
    // `w`, is therefore last here and can be popped off.
    std::vector<std::string> reversed(w.rbegin(), w.rend());
    if (!reversed.empty()) reversed.pop_back();  // the command's own name
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = usage + " (" + e.what() + ")";
        return false;
    }
    // Set in advance for the range checks below, which simply return false; it is cleared once
    // they have passed.
    error = usage;
    // A value given must be a number within its range.
    auto value = [&](const char* name, const std::string& text, double lo, double hi, double& v) {
        // An option that was not given counts as valid and leaves `v` alone.
        return !app.count(name) || (number(text, v) && v >= lo && v <= hi);
    };
    double v = 0.0;
    if (!value("SECONDS", seconds, 0.0, 1e8, o.seconds)) return false;
    if (!value("--dt", dt, 0.001, 1.0, v)) return false;
    if (app.count("--dt")) o.dt = static_cast<float>(v);
    if (!value("--every", every, 0.01, 600.0, o.decisionEvery)) return false;
    if (!value("--report", report, 1.0, 1e8, o.reportEvery)) return false;
    if (!value("--taps", taps, 0.0, 600.0, v)) return false;
    // The fraction is cut off, so --taps 12.7 means 12 taps a minute.
    if (app.count("--taps")) o.tapsPerMinute = static_cast<int>(v);
    if (!value("--rss-limit", rssLimit, 0.0, 1e6, o.rssLimitMb)) return false;
    if (!value("--breaks", breaks.first, 0.1, 1e6, o.playMinutes) ||
        !value("--breaks", breaks.second, 0.0, 1e6, o.awayMinutes))
        return false;
    if (app.count("--csv")) o.csvPath = csv;
    if (app.count("--svg")) o.svgPath = svg;
    error.clear();
    return true;
}

}  // namespace vantorum::sim
