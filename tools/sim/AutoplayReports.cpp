/*
 * Renders one finished play report as a padded text table, as CSV or as a self-contained SVG
 * chart, each to a stream the caller supplies. The writers only read the report and share no
 * state, so they can run in any order. Small helpers shape the numbers: clock and grouped forms
 * for people, the shortest exact form for the CSV and for chart coordinates. A negative opening
 * time means the system has not opened, and each writer has its own way to show that. All three
 * index six opening times, so that vector must never be shorter.
 */
#include "AutoplayReports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/NumberText.h"

namespace vantorum::sim {

// Rounds to a whole second before splitting, so the parts always agree: 3725.6 becomes 3726 and
// prints as 1:02:06. Negative input prints as 0:00:00, and hours grow without wrapping into days.
std::string clockText(double seconds) {
    auto s = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// std::to_chars ignores the locale, so the decimal mark is always a point and cannot be mistaken
// for a CSV separator.
std::string shortestText(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::string groupedText(double v) {
    return numtext::n0(v, Culture::english());
}

void writeTable(const AutoplayReport& r, std::ostream& out) {
    // Text that fills its column or overflows it is kept whole and gets one space, so a huge
    // balance shifts the rest of its line but loses no digits.
    auto pad = [](const std::string& x, std::size_t w) {
        return x.size() >= w ? x + " " : x + std::string(w - x.size(), ' ');
    };
    out << "autoplay: " << clockText(r.played) << " of game time; " << r.stationsBuilt
        << " stations built, " << r.purchases << " purchases, " << r.asteroidsTapped
        << " asteroids tapped, pirates fought " << r.piratesFought << " paid " << r.piratesPaid
        << ", events " << r.eventsClosed << ", idle collected " << r.idleCollected << ", videos "
        << r.videosWatched << ", refused actions " << r.refusedActions << "\n";
    out << "star system opened at\n";
    for (int k = 0; k < 6; ++k)
        out << "  " << (k + 1) << "          "
            << (r.systemOpened[k] < 0.0 ? std::string("-") : clockText(r.systemOpened[k])) << "\n";
    // These widths must match those in the row loop below, or the headings drift away from their
    // columns.
    out << pad("time", 11) << pad("balance", 26) << pad("idle rate/s", 22) << pad("income/s", 20)
        << pad("stations", 9) << pad("furthest", 9) << pad("research M/S/E", 15) << "guns\n";
    for (const ProgressRow& row : r.rows) {
        out << pad(clockText(row.time), 11) << pad(groupedText(row.points), 26)
            << pad(groupedText(row.idlerate), 22) << pad(groupedText(row.income), 20)
            << pad(std::to_string(row.stations), 9) << pad(std::to_string(row.conquered), 9)
            << pad(std::to_string(row.researchMines) + "/" + std::to_string(row.researchShips) +
                       "/" + std::to_string(row.researchEngines),
                   15)
            << row.gunsLevel << "\n";
    }
    for (const auto& p : r.problems) out << "problem: " << p << "\n";
}

// The heading names and the values in the row loop are paired by position only, so a new column
// has to go into both at the same place.
void writeCsv(const AutoplayReport& r, std::ostream& out) {
    out << "seconds,points,idlerate,income,stations,conqueredPlanets,technologyLevel_Mines,"
           "technologyLevel_Ships,technologyLevel_Engines,gunsLevel,asteroids,rss_mb\n";
    // Time is cut to milliseconds and memory to tenths, while points and rates keep full
    // precision: 12.34567 seconds is written as 12.346.
    for (const ProgressRow& row : r.rows)
        out << shortestText(std::round(row.time * 1000.0) / 1000.0) << ','
            << shortestText(row.points) << ',' << shortestText(row.idlerate) << ','
            << shortestText(row.income) << ',' << row.stations << ',' << row.conquered << ','
            << row.researchMines << ',' << row.researchShips << ',' << row.researchEngines << ','
            << row.gunsLevel << ',' << row.asteroids << ','
            << shortestText(std::round(row.rssMb * 10.0) / 10.0) << '\n';
    // A second table follows after a blank line, so a reader must split the output there. An
    // unopened system leaves its field empty instead of writing -1, which could pass for a time.
    out << "\nstar system,opened_seconds\n";
    for (int k = 0; k < 6; ++k)
        out << (k + 1) << ','
            << (r.systemOpened[k] < 0.0
                    ? std::string()
                    : shortestText(std::round(r.systemOpened[k] * 1000.0) / 1000.0))
            << '\n';
}

void writeSvg(const AutoplayReport& r, std::ostream& out) {
    const double W = 900, H = 520, left = 80, right = 860, top = 50, bottom = 450;
    // The span in hours, taken from at least one second of play so that X never divides by zero.
    double tmax = std::max(r.played, 1.0) / 3600.0;
    // Starting at 1 keeps the divisor in Y above zero even when there are no rows or every value
    // is tiny.
    double ymax = 1.0;
    for (const ProgressRow& row : r.rows)
        for (double x : {row.points, row.idlerate, row.income})
            ymax = std::max(ymax, std::log10(std::max(x, 1.0)));
    // Rounding up to a whole decade puts the top grid line on the frame: a peak of 2.5 million has
    // a logarithm near 6.4, so the axis ends at 1e7.
    ymax = std::ceil(ymax);
    auto X = [&](double seconds) { return left + (right - left) * (seconds / 3600.0) / tmax; };
    // SVG y grows downwards, so larger values are subtracted from the bottom. Values under 1 are
    // drawn as 1, on the base line, because zero has no logarithm. With ymax 7, a value of 1000
    // lands at 450 - 400 * 3 / 7, about 278.6.
    auto Y = [&](double value) {
        return bottom - (bottom - top) * std::log10(std::max(value, 1.0)) / ymax;
    };
    auto f = [](double x) { return shortestText(std::round(x * 10.0) / 10.0); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" viewBox=\"0 0 " << W << ' ' << H
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#0b1020\"/>\n";
    out << "<text x=\"" << W / 2
        << "\" y=\"28\" fill=\"#e0e6ff\" font-size=\"16\" text-anchor=\"middle\">Vantorum "
           "autoplay: balance, idle rate and income over game time</text>\n";
    for (int d = 0; d <= static_cast<int>(ymax); ++d) {
        double y = bottom - (bottom - top) * d / ymax;
        out << "<line x1=\"" << left << "\" y1=\"" << f(y) << "\" x2=\"" << right << "\" y2=\""
            << f(y) << "\" stroke=\"#2a3350\"/>\n";
        out << "<text x=\"" << left - 8 << "\" y=\"" << f(y + 4)
            << "\" fill=\"#9aa4c8\" text-anchor=\"end\">1e" << d << "</text>\n";
    }
    const int hours = static_cast<int>(std::ceil(tmax));
    // Integer division keeps the tick labels apart: up to 23 hours gives a tick every hour, 30
    // hours one every two.
    const int stepH = std::max(1, hours / 12);
    for (int h = 0; h <= hours; h += stepH) {
        double x = X(h * 3600.0);
        // The hour count was rounded up, so the last tick can fall past the frame. In a 2.5 hour
        // play the tick for hour 3 would be at x 1016, and the loop ends before drawing it.
        if (x > right + 0.5) break;
        out << "<line x1=\"" << f(x) << "\" y1=\"" << bottom << "\" x2=\"" << f(x) << "\" y2=\""
            << bottom + 5 << "\" stroke=\"#9aa4c8\"/>\n";
        out << "<text x=\"" << f(x) << "\" y=\"" << bottom + 20
            << "\" fill=\"#9aa4c8\" text-anchor=\"middle\">" << h << "h</text>\n";
    }
    out << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << right - left
        << "\" height=\"" << bottom - top << "\" fill=\"none\" stroke=\"#9aa4c8\"/>\n";
    // Systems that open close together get their labels on lower rows instead of overlapping.
    constexpr double kLabelWidth = 64.0;
    // The x where the last label in each row ends; the start value lies far to the left, so every
    // row begins free.
    double rowEnd[5] = {-1e9, -1e9, -1e9, -1e9, -1e9};
    // The first system gets no marker, which leaves at most five labels for the five rows.
    for (int k = 1; k < 6; ++k) {
        if (r.systemOpened[k] < 0.0) continue;
        double x = X(r.systemOpened[k]);
        out << "<line x1=\"" << f(x) << "\" y1=\"" << top << "\" x2=\"" << f(x) << "\" y2=\""
            << bottom << "\" stroke=\"#ffc800\" stroke-dasharray=\"4 4\"/>\n";
        // Takes the highest row whose last label has ended by x. With lines at 100 and 130, the
        // first label reaches 167, so the second drops to row 1.
        int row = 0;
        while (row < 4 && rowEnd[row] > x) ++row;
        rowEnd[row] = x + 3 + kLabelWidth;
        out << "<text x=\"" << f(x + 3) << "\" y=\"" << top + 14 + 14 * row
            << "\" fill=\"#ffc800\">system " << (k + 1) << "</text>\n";
    }
    // The member pointer lets one loop draw all three curves and their legend entries.
    struct Series {
        const char* name;
        const char* color;
        double ProgressRow::*field;
    };
    const Series series[] = {{"balance", "#ffc800", &ProgressRow::points},
                             {"idle rate /s", "#33ddcc", &ProgressRow::idlerate},
                             {"income /s", "#ff6688", &ProgressRow::income}};
    int i = 0;
    for (const Series& se : series) {
        out << "<polyline fill=\"none\" stroke=\"" << se.color << "\" stroke-width=\"2\" points=\"";
        for (const ProgressRow& row : r.rows)
            out << f(X(row.time)) << ',' << f(Y(row.*se.field)) << ' ';
        out << "\"/>\n";
        double ly = bottom + 45;
        double lx = left + 200.0 * i;
        out << "<line x1=\"" << f(lx) << "\" y1=\"" << f(ly) << "\" x2=\"" << f(lx + 30)
            << "\" y2=\"" << f(ly) << "\" stroke=\"" << se.color << "\" stroke-width=\"2\"/>\n";
        out << "<text x=\"" << f(lx + 36) << "\" y=\"" << f(ly + 4) << "\" fill=\"#e0e6ff\">"
            << se.name << "</text>\n";
        ++i;
    }
    out << "<text x=\"" << right << "\" y=\"" << bottom + 49
        << "\" fill=\"#9aa4c8\" text-anchor=\"end\">game hours; "
           "log scale</text>\n";
    out << "</svg>\n";
}

}  // namespace vantorum::sim
