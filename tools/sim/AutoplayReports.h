#pragma once
// What a scripted play found, and its three forms: the table on the sim's output, a CSV file
// and an SVG chart of balance, idle rate and income over game time.

#include <iosfwd>
#include <string>
#include <vector>

namespace vantorum::sim {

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

void writeTable(const AutoplayReport& report, std::ostream& out);
void writeCsv(const AutoplayReport& report, std::ostream& out);
void writeSvg(const AutoplayReport& report, std::ostream& out);

/// Game seconds as H:MM:SS.
std::string clockText(double seconds);
/// A double in its shortest round-trip form ("0" if it cannot be written).
std::string shortestText(double v);
/// A whole number with English digit groups, as the game writes it.
std::string groupedText(double v);

}  // namespace vantorum::sim
