#include "AutoplayOptions.h"

#include <charconv>
#include <cmath>

namespace vantorum::sim {

bool parseAutoplayArgs(const std::vector<std::string>& w, AutoplayOptions& o, std::string& error) {
    auto number = [](const std::string& s, double& v) {
        if (s.empty()) return false;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
    };
    error =
        "usage: autoplay SECONDS [--dt DT] [--every S] [--report S] [--taps N] [--videos] "
        "[--breaks PLAY AWAY] [--check] [--rss-limit MB] [--trace] [--quiet] [--csv FILE] [--svg "
        "FILE]";
    if (w.size() < 2 || !number(w[1], o.seconds) || o.seconds < 0.0 || o.seconds > 1e8)
        return false;
    for (std::size_t i = 2; i < w.size(); ++i) {
        const std::string& a = w[i];
        double v = 0.0;
        auto value = [&](double lo, double hi) {
            return i + 1 < w.size() && number(w[++i], v) && v >= lo && v <= hi;
        };
        if (a == "--dt") {
            if (!value(0.001, 1.0)) return false;
            o.dt = static_cast<float>(v);
        } else if (a == "--every") {
            if (!value(0.01, 600.0)) return false;
            o.decisionEvery = v;
        } else if (a == "--report") {
            if (!value(1.0, 1e8)) return false;
            o.reportEvery = v;
        } else if (a == "--taps") {
            if (!value(0.0, 600.0)) return false;
            o.tapsPerMinute = static_cast<int>(v);
        } else if (a == "--rss-limit") {
            if (!value(0.0, 1e6)) return false;
            o.rssLimitMb = v;
        } else if (a == "--breaks") {
            if (!value(0.1, 1e6)) return false;
            o.playMinutes = v;
            if (!value(0.0, 1e6)) return false;
            o.awayMinutes = v;
        } else if (a == "--videos") {
            o.videos = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--csv" || a == "--svg") {
            if (i + 1 >= w.size()) return false;
            (a == "--csv" ? o.csvPath : o.svgPath) = w[++i];
        } else {
            return false;
        }
    }
    error.clear();
    return true;
}

}  // namespace vantorum::sim
