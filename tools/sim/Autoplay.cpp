/*
 * Runs the sim's autoplay command from its words to an outcome. Options are parsed first and a bad
 * one fails before any play. Trace and check lines appear during play, while the table and the
 * files follow at the end, where an unwritable file or a recorded problem turns the outcome into a
 * failure.
 */
#include "Autoplay.h"

#include <cmath>
#include <fstream>
#include <ostream>

namespace vantorum::sim {

using json = nlohmann::ordered_json;

Sim::Outcome autoplayCommand(Sim& sim, const std::vector<std::string>& words, std::ostream& out) {
    AutoplayOptions o;
    std::string error;
    if (!parseAutoplayArgs(words, o, error)) {
        out << "error: " << error << '\n';
        return Sim::Outcome::Failed;
    }
    Autoplay player(sim, o);
    if (o.trace) player.traceTo(out);
    Autoplay::RowObserver progress;
    if (o.check)
        progress = [&out](const ProgressRow& row, const json&) {
            out << "check " << clockText(row.time) << " balance " << groupedText(row.points)
                << " stations " << row.stations << " asteroids " << row.asteroids << " rss "
                << shortestText(std::round(row.rssMb)) << " MB\n";
            out.flush();
        };
    const AutoplayReport& r = player.run(progress);
    if (!o.quiet) writeTable(r, out);
    bool ok = true;
    auto write = [&](const std::optional<std::string>& path,
                     void (*writer)(const AutoplayReport&, std::ostream&)) {
        if (!path) return;
        std::ofstream f(*path);
        if (f) writer(r, f);
        // Tested after the writer ran, so a failed open and a write error noticed by then share
        // one message.
        if (!f) {
            out << "error: cannot write " << *path << '\n';
            ok = false;
        }
    };
    write(o.csvPath, writeCsv);
    write(o.svgPath, writeSvg);
    if (!r.problems.empty()) {
        // Quiet mode prints no table, so the problems are spelled out before their count.
        if (o.quiet)
            for (const auto& p : r.problems) out << "problem: " << p << '\n';
        out << "error: " << r.problems.size() << " invariant faults\n";
        ok = false;
    }
    return ok ? Sim::Outcome::Ok : Sim::Outcome::Failed;
}

}  // namespace vantorum::sim
