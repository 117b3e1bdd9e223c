/*
 * Checks one state of the game, given as the sim's JSON, and returns a line of text for each rule
 * it breaks. The readers in stateread replace absent or wrongly typed values by a default, and the
 * checks build on them. A walk over the whole tree looks for non-finite numbers first, then the
 * levels, cargo and counts are compared with limits taken from the game's own scripts. The process
 * memory reading at the end is independent of the state.
 */
#include "AutoplayInvariants.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "AutoplayReports.h"
#include "core/GalaxyScript.h"
#include "dialogs/DialogMothership.h"
#include "dialogs/DialogPlanetScript.h"
#include "dialogs/ResearchScript.h"

namespace vantorum::sim {

using json = nlohmann::ordered_json;

namespace stateread {

// The key must exist and hold a number; a string such as "5" is not converted and gives `def`.
double num(const json& j, const char* key, double def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return def;
    return it->get<double>();
}

// A fractional number is accepted and loses its fraction, so 2.9 reads as 2.
int integer(const json& j, const char* key, int def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return def;
    return it->get<int>();
}

std::string text(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

}  // namespace stateread

using stateread::integer;
using stateread::num;
using stateread::text;

namespace {

// Descends through objects and arrays and carries the path along, so a fault names its place, for
// example "state.stations[2].planetCargo is not finite".
void findNonFinite(const json& j, const std::string& path, std::vector<std::string>& out) {
    if (j.is_number_float()) {
        if (!std::isfinite(j.get<double>())) out.push_back(path + " is not finite");
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            findNonFinite(it.value(), path + "." + it.key(), out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            findNonFinite(j[i], path + "[" + std::to_string(i) + "]", out);
    }
}

}  // namespace

std::vector<std::string> checkInvariants(const json& s) {
    std::vector<std::string> out;
    findNonFinite(s, "state", out);
    // A state without a galaxy has no levels or balance to check, so just the non-finite faults
    // are returned.
    if (!s.contains("galaxy")) return out;
    const json& g = s["galaxy"];
    const int tm = integer(g, "technologyLevel_Mines", 1);
    const int ts = integer(g, "technologyLevel_Ships", 1);
    const int te = integer(g, "technologyLevel_Engines", 1);
    // Records the fault and goes on, so one call can report several.
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(what);
    };
    expect(num(g, "points") >= 0.0, "negative balance " + shortestText(num(g, "points")));
    expect(num(g, "idlerate") >= 1.0, "idle rate below 1: " + shortestText(num(g, "idlerate")));
    expect(tm >= 1 && tm <= ResearchScript::kTopMinesLevel,
           "mines research level " + std::to_string(tm));
    expect(ts >= 1, "ships research level " + std::to_string(ts));
    expect(te >= 1, "engines research level " + std::to_string(te));
    expect(num(g, "remainingBosstTime") >= 0.0, "negative boost time");
    // A mine is held back by two limits, its own top level and the level that mines research
    // allows; the lower one counts.
    const int maxMine = std::min(DialogPlanetScript::kTopMineLevel, GalaxyScript::maxMineLevel(tm));
    const int maxShip = GalaxyScript::maxShipLevel(ts);
    int built = 0;
    for (const json& st : s.value("stations", json::array())) {
        const std::string id = text(st, "UniqueID");
        // Counted here to be compared with the galaxy's own station number after the loop.
        built += st.value("HasStation", false) ? 1 : 0;
        for (const char* key : {"planetCargo", "stationCargo"})
            expect(num(st, key) >= 0.0, id + " " + key + " negative");
        for (const json& c : st.value("transporterCargo", json::array()))
            expect(c.is_number() && c.get<double>() >= 0.0, id + " shuttle cargo negative");
        const json& mines = st["mineLevel"];
        for (std::size_t i = 0; i < mines.size(); ++i) {
            int l = mines[i].get<int>();
            // The first mine starts at level 1 and the other rows may be at 0, meaning not bought.
            // The lower bound also lifts the upper one for the first row, so level 1 passes there
            // whatever the research limit says.
            expect(l >= (i == 0 ? 1 : 0) && l <= std::max(maxMine, i == 0 ? 1 : 0),
                   id + " mine " + std::to_string(i + 1) + " level " + std::to_string(l));
        }
        const json& shuttles = st["transportLevel"];
        for (std::size_t i = 0; i < shuttles.size(); ++i) {
            int l = shuttles[i].get<int>();
            expect(l >= (i == 0 ? 1 : 0) && l <= std::max(maxShip, 1),
                   id + " shuttle " + std::to_string(i + 1) + " level " + std::to_string(l));
        }
    }
    // The galaxy keeps its station number apart from the stations' HasStation flags, and this
    // catches the two drifting apart.
    expect(integer(g, "stationmultiplier") == built,
           "stationmultiplier " + std::to_string(integer(g, "stationmultiplier")) + " but " +
               std::to_string(built) + " stations built");
    if (s.contains("mothership") && s["mothership"].is_object()) {
        const json& m = s["mothership"];
        int guns = integer(m, "gunsLevel", 1);
        expect(guns >= 1 && guns <= DialogMothership::kTopGunsLevel,
               "guns level " + std::to_string(guns));
        const json& ships = m["transportLevel"];
        for (std::size_t i = 0; i < ships.size(); ++i) {
            int l = ships[i].get<int>();
            // Collectors share the level limit of the shuttles, which comes from ships research.
            expect(l >= (i == 0 ? 1 : 0) && l <= std::max(maxShip, 1),
                   "collector " + std::to_string(i + 1) + " level " + std::to_string(l));
        }
    }
    for (const json& c : s.value("collectors", json::array()))
        expect(num(c, "cargo") >= 0.0, "collector cargo negative");
    const int asteroids = s.value("asteroids", 0);
    expect(asteroids >= 0 && asteroids <= 35, "asteroids " + std::to_string(asteroids));
    return out;
}

double residentMb() {
    std::ifstream in("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0.0;
    // The file counts memory in pages, taken here as 4096 bytes: 25600 resident pages make 100 MB.
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace vantorum::sim
