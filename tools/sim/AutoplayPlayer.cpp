/*
 * Plays the game through the sim's commands and records how it progresses. The loop in run() lets
 * frames pass, then look() turns the state JSON and the panel fields into a View, measure()
 * updates the income and trip times, and decide() picks what to do. Upgrades are compared by the
 * income worth() expects from them. A choice is carried out one screen step per look, through
 * pursue() and navigate(), so it is made afresh each time. look() has to come before measure() and
 * decide(), because both work on its snapshot.
 */
#include "AutoplayPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string_view>

#include "AutoplayInvariants.h"
#include "core/GalaxyScript.h"
#include "dialogs/DialogMothership.h"
#include "dialogs/DialogPlanetScript.h"
#include "dialogs/ResearchScript.h"
#include "events/PiratesScript.h"
#include "platform/Components.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "world/AsteroidScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum::sim {

using json = nlohmann::ordered_json;
using stateread::integer;
using stateread::num;
using stateread::text;

namespace {

// ---------------------------------------------------------------------------------------
// Reading the screen

// The panels the player looks for. Whether each is shown is read from the scene's field
// registry at every look, as the state's `fields` section shows it, instead of searching
// the state's 160-odd fields by key for every question.
constexpr std::array<std::string_view, 15> kWatched{
    "GuiScript.panel_PlanetMines", "GuiScript.panel_StationTransports",
    "GuiScript.panel_Mothership",  "GuiScript.panel_Research",
    "GuiScript.panel_SystemList",  "GuiScript.panel_Boost",
    "GuiScript.panel_Options",     "GuiScript.panel_Event",
    "GuiScript.panel_SaveNotice",  "GuiScript.panel_Pirates",
    "GuiScript.panel_idlepoints",  "GuiScript.panel_RateAndShare",
    "GuiScript.panel_Hint",        "FeedbackScript.panel_CargoHelp",
    "GuiScript.panel_Dialogs",
};

// The largest std::size_t, which cannot be a position in the field list.
constexpr std::size_t kNotRegistered = ~std::size_t{0};

// Where each watched key stands in the registry (its last entry, as the state shows it).
struct WatchedFields {
    // Compared by address to notice that another scene was loaded.
    const Scene* scene = nullptr;
    std::size_t count = 0;
    std::array<std::size_t, kWatched.size()> index{};

    // Tells whether the remembered positions still hold. The size is compared before the list is
    // indexed, which keeps the positions in range. Comparing the keys as well catches a registry
    // of the same length in another order.
    bool current(const Scene& sc) const {
        const auto& list = sc.fields();
        if (&sc != scene || list.size() != count) return false;
        for (std::size_t i = 0; i < kWatched.size(); ++i)
            if (index[i] != kNotRegistered && list[index[i]].key != kWatched[i]) return false;
        return true;
    }
    // Later entries overwrite earlier ones, so a key registered twice ends up at its last
    // position.
    void find(const Scene& sc) {
        const auto& list = sc.fields();
        scene = &sc;
        count = list.size();
        index.fill(kNotRegistered);
        for (std::size_t f = 0; f < list.size(); ++f)
            for (std::size_t i = 0; i < kWatched.size(); ++i)
                if (list[f].key == kWatched[i]) index[i] = f;
    }
};

// Takes the first thing the entry refers to, in the order object, label, image, toggle, and asks
// whether its game object is active together with its parents. An entry with none of the four
// counts as hidden.
bool fieldShown(const FieldEntry& e) {
    GameObject* o = e.object;
    if (!o && e.label) o = e.label->gameObject();
    if (!o && e.image) o = e.image->gameObject();
    if (!o && e.toggle) o = e.toggle->gameObject();
    return o && o->activeInHierarchy();
}

struct Slot {
    std::string id;
    int system = 0, planet = 0, cm = 0;
    bool built = false;
    std::array<int, 3> mine{}, shuttle{};
    double planetCargo = 0.0, stationCargo = 0.0;
    // Borrowed from the scene, and null when bindScene() found no script with this id. Such a slot
    // is left out of the reckoning.
    const StationScript* script = nullptr;
};

// What the player sees at one moment.
struct View {
    // The defaults here are what the player sees while the state has no galaxy.
    double points = 0.0, idlerate = 1.0;
    int stations = 0, conquered = 0, tm = 1, ts = 1, te = 1;
    float boostTime = 0.0f, boost = 1.0f;
    std::array<bool, 6> systemActive{};
    std::vector<Slot> slots;
    std::array<int, 3> ms{};
    std::array<double, 3> shipCargo{};
    std::array<bool, 3> shipInSpace{};
    int guns = 1;
    std::string msStation;
    bool msMoving = false;
    int camSystem = 0;
    std::string camStation;
    // Below 1 the camera is still gliding, and navigate() waits.
    float camCounter = 1.0f;
    int asteroids = 0;
    bool fight = false;
};

// ---------------------------------------------------------------------------------------
// Pirates: the chance of winning a whole fight at a volley hit chance of `chance` percent.

// Each volley hits one side (the pirates with `chance` percent) for a damage drawn from the
// fight's range; w[r][g] is the chance to win from strengths r (pirates) and g (mothership).
double fightWinChance(int chance) {
    // The table depends on `chance` alone, so each chance is worked out once and remembered.
    static std::map<int, double> memo;
    if (auto it = memo.find(chance); it != memo.end()) return it->second;
    constexpr int kStrength = PiratesScript::FIGHT_STRENGTH;
    constexpr int kDamages = PiratesScript::DAMAGE_END - PiratesScript::DAMAGE_MIN;
    const double q = std::clamp(chance, 0, 100) / 100.0;
    // Working table, refilled for each new chance. Strengths of 0 or less are answered in the loop
    // and are not looked up here.
    static double w[kStrength + 1][kStrength + 1];
    // Strengths are filled upwards because a cell needs the cells a volley leads to: w[r - d][g]
    // from an earlier row and w[r][g - d] from earlier in the same row. This relies on a damage of
    // at least 1. At a chance of 100 the second term is zero and each cell becomes 1; at 0 each
    // becomes 0.
    for (int r = 1; r <= kStrength; ++r)
        for (int g = 1; g <= kStrength; ++g) {
            double sum = 0.0;
            for (int d = PiratesScript::DAMAGE_MIN; d < PiratesScript::DAMAGE_END; ++d) {
                sum += q * (r - d <= 0 ? 1.0 : w[r - d][g]);
                sum += (1.0 - q) * (g - d <= 0 ? 0.0 : w[r][g - d]);
            }
            w[r][g] = sum / kDamages;
        }
    return memo[chance] = w[kStrength][kStrength];
}

// Share of the balance a raid costs when answered well at this gun level: paying costs the
// pirates' share, a lost fight the whole balance.
double raidLoss(int guns) {
    // The cheaper answer counts. With a win chance of 0.9 a fight costs 0.1 of the balance on
    // average, and paying is better only if its share is below that.
    double win = fightWinChance(MothershipScript::calcGunChangce(guns));
    return std::min(1.0 - GuiScript::PIRATES_KEEP, 1.0 - win);
}

// Raids per second that open the pirates dialog, by how far the galaxy is conquered: one raid
// check per mean parked interval, times the share of checks that bring the pirates.
double pirateRate(int conquered) {
    double share = 1.0;
    if (GuiScript::rollsRandomEvent(conquered)) {
        int pirates = 0;
        // Goes through the possible rolls once each, so the share follows the game's own table
        // instead of a copied number.
        for (int roll = 0; roll < GuiScript::RANDOM_EVENT_ROLLS; ++roll)
            if (GuiScript::randomEventOf(roll) == GuiScript::RandomEvent::Pirates) ++pirates;
        share = static_cast<double>(pirates) / GuiScript::RANDOM_EVENT_ROLLS;
    }
    // The interval is a whole number drawn from [min, end).
    const double mean =
        (PiratesScript::RAID_INTERVAL_MIN + PiratesScript::raidIntervalEnd(conquered) - 1) / 2.0;
    // For example, a mean of 300 seconds with half the checks bringing pirates gives 0.5 / 300,
    // one raid in 600 seconds.
    return share / mean;
}

}  // namespace

// Holds all that the player remembers between looks, and the code that reads, reckons and acts on
// it. `s` and `v` are replaced at each look; the rest lasts for the whole run.
struct Autoplay::Impl {
    enum class Kind {
        Mine,
        Shuttle,
        Collector,
        Guns,
        ResearchMines,
        ResearchShips,
        ResearchEngines
    };
    // One thing that could be bought next. `price` is what the next press costs, while `bundle`
    // also holds the later purchases without which the gain does not come. A research step of 100
    // that frees upgrades for 300 has a bundle of 400, and at a gain of 2 it pays back in 200
    // seconds.
    struct Candidate {
        Kind kind;
        int slot = -1;  // index into View::slots
        int n = 0;      // 1..3
        double price = 0.0;
        double bundle = 0.0;  // what must be spent in all for the gain
        double gain = 0.0;    // ★/s
    };
    // One thing to bring about on the screen: be at a station, have a panel open, press.
    struct Target {
        // Empty when the press does not depend on where the camera is, as with research.
        std::string station;
        // Both are empty when the button needs no panel, as with building a station.
        std::string panel, opener;
        std::string press;
        double spend = 0.0;
        std::string key;  // for refusal counting
    };

    Sim& sim;
    AutoplayOptions o;
    std::ostream* trace = nullptr;
    AutoplayReport rep;
    std::ostringstream sink;
    // Game time played so far in seconds, including time away during breaks.
    double t = 0.0;
    json s;
    View v;
    WatchedFields watched;
    std::array<bool, kWatched.size()> panelShown{};
    // Script pointers by station id, borrowed from the scene that was loaded when run() began.
    std::map<std::string, const StationScript*> scripts;
    const ResearchScript* research = nullptr;

    double income = 0.0;  // measured ★/s
    double lastPoints = 0.0, lastTime = 0.0, spent = 0.0;
    // Seconds between two deliveries of each collector, starting from a guess of 60 until
    // deliveries have been measured.
    std::array<double, 3> tripTime{60.0, 60.0, 60.0};
    // Negative until a first delivery was seen, since one delivery alone gives no interval.
    std::array<double, 3> lastDelivery{-1.0, -1.0, -1.0};
    std::array<double, 3> prevCargo{};
    std::string msHeading;
    double msHeadingSince = 0.0;
    std::string navTarget;
    int navSteps = 0;
    // Time until which something is left alone, by a target's key or by "station " and the id.
    // Entries are not removed; they lapse as `t` passes them.
    std::map<std::string, double> blockedUntil;
    std::map<std::string, int> refusals;
    std::array<bool, 6> wasActive{};
    double tapCredit = 0.0;
    double nextRow = 0.0;
    double sessionStart = 0.0;
    int decisions = 0;

    Impl(Sim& sim_, AutoplayOptions o_) : sim(sim_), o(std::move(o_)) {}

    bool press(const std::string& handler) { return command("press " + handler); }
    // Runs one line and counts a refusal when it does not succeed. Callers also use refusals to
    // find out what the screen allows, so refusedActions includes such tries and is not a count of
    // errors.
    bool command(const std::string& line) {
        // Emptied first, so the trace shows this command's answer alone.
        sink.str({});
        bool ok = sim.execute(line, sink) == Sim::Outcome::Ok;
        if (!ok) ++rep.refusedActions;
        if (trace) {
            std::string said = sink.str();
            if (!said.empty() && said.back() == '\n') said.pop_back();
            *trace << clockText(t) << ' ' << line << (ok ? "" : "  (" + said + ")") << "  [camera "
                   << v.camSystem << ' ' << (v.camStation.empty() ? "-" : v.camStation) << ' '
                   << shortestText(v.camCounter) << "]\n";
        }
        return ok;
    }

    // Remembers the station scripts and the research script, whose price and rate formulas the
    // reckoning uses. It has to run before the first look(), which attaches the scripts to the
    // slots.
    void bindScene() {
        scripts.clear();
        research = nullptr;
        const Scene* scene = sim.runtime().scene();
        if (!scene) return;
        for (auto* obj : scene->allObjects())
            for (auto& c : obj->components()) {
                if (auto* st = dynamic_cast<const StationScript*>(c.get()))
                    scripts[st->UniqueID] = st;
                if (auto* r = dynamic_cast<const ResearchScript*>(c.get())) research = r;
            }
    }

    // Builds a new View and replaces the old one at the end, so pointers into v.slots hold only
    // until the next look.
    void look() {
        sim.state(s);  // in place: the same nodes serve every look
        lookAtPanels();
        View n;
        if (!s.contains("galaxy")) {
            v = n;
            return;
        }
        const json& g = s["galaxy"];
        n.points = num(g, "points");
        n.idlerate = num(g, "idlerate", 1.0);
        n.stations = integer(g, "stationmultiplier");
        n.conquered = integer(g, "conqueredPlanets");
        n.tm = integer(g, "technologyLevel_Mines", 1);
        n.ts = integer(g, "technologyLevel_Ships", 1);
        n.te = integer(g, "technologyLevel_Engines", 1);
        n.boostTime = static_cast<float>(num(g, "remainingBosstTime"));
        n.boost = static_cast<float>(num(g, "boost", 1.0));
        const json& act = g["systemActive"];
        for (std::size_t k = 0; k < 6 && k < act.size(); ++k)
            n.systemActive[k] = act[k].get<bool>();
        for (const json& st : s["stations"]) {
            Slot sl;
            sl.id = text(st, "UniqueID");
            // "STAT-K-k-"
            if (sl.id.size() >= 8) {
                // The id has the star system at position 5 and the planet at position 7, each one
                // digit: "STAT-3-2-" gives system 3 and planet 2. A shorter id leaves both at 0.
                sl.system = sl.id[5] - '0';
                sl.planet = sl.id[7] - '0';
            }
            sl.cm = integer(st, "costmultiplier");
            sl.built = st.value("HasStation", false);
            for (int i = 0; i < 3; ++i) {
                sl.mine[i] = st["mineLevel"][i].get<int>();
                sl.shuttle[i] = st["transportLevel"][i].get<int>();
            }
            sl.planetCargo = num(st, "planetCargo");
            sl.stationCargo = num(st, "stationCargo");
            auto it = scripts.find(sl.id);
            sl.script = it == scripts.end() ? nullptr : it->second;
            n.slots.push_back(sl);
        }
        if (s["mothership"].is_object()) {
            const json& m = s["mothership"];
            for (int i = 0; i < 3; ++i) n.ms[i] = m["transportLevel"][i].get<int>();
            n.guns = integer(m, "gunsLevel", 1);
            n.msStation = text(m, "currentStation");
            n.msMoving = m.value("moving", false);
        }
        int i = 0;
        for (const json& c : s["collectors"]) {
            // The view has room for three collectors; further ones are ignored.
            if (i >= 3) break;
            n.shipCargo[i] = num(c, "cargo");
            n.shipInSpace[i] = c.value("isInSpace", false);
            ++i;
        }
        if (s["camera"].is_object()) {
            const json& c = s["camera"];
            // Without a current system the value is no number and becomes 0, which navigate()
            // takes as being outside every system.
            n.camSystem = c["currentSystem"].is_number() ? c["currentSystem"].get<int>() : 0;
            n.camStation = text(c, "currentStation");
            n.camCounter = static_cast<float>(num(c, "counter", 1.0));
        }
        n.asteroids = s.value("asteroids", 0);
        n.fight = s["pirates"].is_object() && s["pirates"].value("runningFight", false);
        v = std::move(n);
    }

    // Works from the live registry and does not need the state JSON. The positions are searched
    // again when they no longer fit; otherwise a look costs one check per watched panel.
    void lookAtPanels() {
        panelShown.fill(false);
        const Scene* scene = sim.runtime().scene();
        if (!scene) return;
        if (!watched.current(*scene)) watched.find(*scene);
        const auto& list = scene->fields();
        for (std::size_t i = 0; i < kWatched.size(); ++i)
            if (watched.index[i] != kNotRegistered)
                panelShown[i] = fieldShown(list[watched.index[i]]);
    }

    // Whether the panel was shown at the last look.
    bool shown(std::string_view key) const {
        // A key that is not in kWatched gives false even if its panel is open, so a panel asked
        // about here has to be listed there too.
        for (std::size_t i = 0; i < kWatched.size(); ++i)
            if (kWatched[i] == key) return panelShown[i];
        return false;
    }

    // Measured income and collector trip times, from two looks in a row.
    void measure() {
        // Zero on the first call from run(), which then sets the starting values without producing
        // a sample.
        const double span = t - lastTime;
        if (span > 0.0) {
            // Purchases since the last look are added back, so buying does not look like lost
            // income: from 100 to 130 points in 1 second with 50 spent is 80 a second. A balance
            // that fell for another reason counts as no income.
            double sample = std::max(0.0, (v.points - lastPoints + spent) / span);
            // The weight grows with the time covered. A look after 1 second moves the average by
            // 1/300 of the difference, and one after 300 seconds or more replaces it.
            double a = std::min(1.0, span / 300.0);
            income += (sample - income) * a;
        }
        for (int i = 0; i < 3; ++i) {
            // A ship empties only at the mothership: that is one delivery.
            if (prevCargo[i] > 0.0 && v.shipCargo[i] == 0.0) {
                // The first delivery only starts the clock. Later ones move the average by 30
                // percent: from 60 seconds, a measured 40 gives 54. The clamp keeps a near-zero or
                // very long gap from upsetting it.
                if (lastDelivery[i] >= 0.0)
                    tripTime[i] +=
                        (std::clamp(t - lastDelivery[i], 2.0, 3600.0) - tripTime[i]) * 0.3;
                lastDelivery[i] = t;
            }
            prevCargo[i] = v.shipCargo[i];
        }
        lastPoints = v.points;
        lastTime = t;
        spent = 0.0;
        for (int k = 0; k < 6; ++k) {
            // Keeps the first time a system was seen open; a negative value in the report means
            // not yet.
            if (v.systemActive[k] && !wasActive[k] && rep.systemOpened[k] < 0.0)
                rep.systemOpened[k] = t;
            wasActive[k] = v.systemActive[k];
        }
    }

    // ------------------------------------------------------------------------------------
    // The economy as the player reckons it.

    struct Levels {
        // A copy of the levels that worth() judges, so an upgrade can be tried out without
        // touching the view. The station lists run parallel to v.slots.
        std::vector<std::array<int, 3>> mine, shuttle;
        std::vector<bool> built;
        std::array<int, 3> ms{};
        double speed = 1.0;  // the engines' speed multiplier
    };

    Levels levelsNow() const {
        Levels l;
        for (const Slot& sl : v.slots) {
            l.mine.push_back(sl.mine);
            l.shuttle.push_back(sl.shuttle);
            l.built.push_back(sl.built);
        }
        l.ms = v.ms;
        l.speed = GalaxyScript::speedMultiplier(v.te);
        return l;
    }

    // Income the player expects: mines feed shuttles feed collectors; what cannot be carried
    // further still counts a little, since a later upgrade carries it.
    // A station's mine rate and shuttle capacity per row at its level and one above: the
    // offers of one decision change one level each, so these are all worth() needs.
    struct RowTerms {
        // Indexed by row and then by 0 for the present level or 1 for the next one.
        std::array<std::array<double, 2>, 3> rate{}, lift{};
    };
    static double liftOf(const StationScript& st, int k, std::int64_t level) {
        return st.calcCargo(level) * StationScript::shuttleSpeedFactor(k + 1) *
               StationScript::SHIPRATE;
    }
    // Worked out once per decision and shared by the many calls of worth(). Slots without a script
    // keep zeros, and worth() skips them.
    std::vector<RowTerms> rowTerms() const {
        std::vector<RowTerms> out(v.slots.size());
        for (std::size_t i = 0; i < v.slots.size(); ++i) {
            const Slot& sl = v.slots[i];
            if (!sl.script) continue;
            for (int k = 0; k < 3; ++k)
                for (int up = 0; up < 2; ++up) {
                    out[i].rate[k][up] = sl.script->calcRate(k + 1, sl.mine[k] + up);
                    out[i].lift[k][up] = liftOf(*sl.script, k, sl.shuttle[k] + up);
                }
        }
        return out;
    }

    // Estimates income for the given levels as a chain: mines produce, shuttles lift at most that,
    // collectors carry at most what was lifted or is waiting. The narrowest link sets the result,
    // so an upgrade elsewhere gains little.
    double worth(const Levels& l, const std::vector<RowTerms>& terms) const {
        const double boost = v.boost;
        double produced = 0.0, lifted = 0.0, waiting = 0.0;
        for (std::size_t i = 0; i < v.slots.size(); ++i) {
            const Slot& sl = v.slots[i];
            if (!l.built[i] || !sl.script) continue;
            double m = 0.0, cap = 0.0;
            for (int k = 0; k < 3; ++k) {
                // Levels above the present one. A step of 0 or 1 is in the prepared terms;
                // anything else is calculated directly.
                const int mineUp = l.mine[i][k] - sl.mine[k];
                const int liftUp = l.shuttle[i][k] - sl.shuttle[k];
                m += mineUp == 0 || mineUp == 1 ? terms[i].rate[k][mineUp]
                                                : sl.script->calcRate(k + 1, l.mine[i][k]);
                cap += liftUp == 0 || liftUp == 1 ? terms[i].lift[k][liftUp]
                                                  : liftOf(*sl.script, k, l.shuttle[i][k]);
            }
            m *= l.speed * boost;
            cap *= boost;
            produced += m;
            lifted += std::min(m, cap);
            // Cargo already at the station is taken as if it were used up over 15 minutes, so 1800
            // waiting counts as 2 a second.
            waiting += sl.stationCargo / 900.0;
        }
        const double now = GalaxyScript::speedMultiplier(v.te);
        double carried = 0.0;
        // The trip times were measured with the present engines, so the capacity is scaled by the
        // speed ratio: at twice the speed a trip of 60 seconds carries as much as one of 30.
        for (int k = 0; k < 3; ++k)
            carried += MothershipScript::calcCargo(l.ms[k]) / tripTime[k] * (l.speed / now) * boost;
        const double supply = lifted + waiting;
        const double income = std::min(supply, carried);
        // With 10 produced, 8 lifted, nothing waiting and 6 carried, this is 6 + 0.25 * 2 + 0.1 *
        // 2 = 6.7. The small shares keep an upgrade ahead of a bottleneck from being worth
        // nothing.
        return income + 0.25 * (supply - income) + 0.1 * (produced - lifted);
    }

    // Lists what could be bought with the gain each purchase would bring over the present levels.
    // Whether it is affordable, blocked or reachable is not asked here; decide() does that.
    std::vector<Candidate> candidates() const {
        std::vector<Candidate> out;
        const Levels base = levelsNow();
        const std::vector<RowTerms> terms = rowTerms();
        const double w0 = worth(base, terms);
        const int maxMine = GalaxyScript::maxMineLevel(v.tm);
        const int maxShip = GalaxyScript::maxShipLevel(v.ts);
        auto gainOf = [&](const Levels& l) { return worth(l, terms) - w0; };
        // An offer under its research cap is a candidate. Above it, the best blocked offer of
        // each station counts towards the research that would free it.
        struct Blocked {
            double gain = 0.0, price = 0.0;
        };
        Blocked blockedMines, blockedShips;
        Levels work = base;
        // Tries the three rows of one station, for its mines or for its shuttles.
        auto stationOffers = [&](std::size_t i, Kind kind, int cap, Blocked& blocked) {
            const Slot& sl = v.slots[i];
            const bool mines = kind == Kind::Mine;
            const std::array<int, 3>& levels = mines ? sl.mine : sl.shuttle;
            Blocked best;
            for (int k = 0; k < 3; ++k) {
                if (k == 2 && levels[1] == 0) continue;  // its row is hidden
                const int lvl = levels[static_cast<std::size_t>(k)];
                if (mines && lvl >= DialogPlanetScript::kTopMineLevel) continue;
                // One level up on the working copy, put back after.
                int& level = (mines ? work.mine : work.shuttle)[i][static_cast<std::size_t>(k)];
                level = lvl + 1;
                Candidate c{kind, static_cast<int>(i), k + 1};
                c.price = c.bundle = mines ? sl.script->calcPrice(k + 1, lvl + 1)
                                           : sl.script->calcTransportPrice(lvl + 1);
                c.gain = gainOf(work);
                // Has to be put back before the next row is tried, or that row's gain would
                // include this upgrade.
                level = lvl;
                if (lvl < cap)
                    out.push_back(c);
                else if (c.gain / c.price > best.gain / std::max(best.price, 1.0))
                    best = {c.gain, c.price};
            }
            // One offer per station is added, the one with the most gain for its price, so
            // research is not credited with every row at once.
            blocked.gain += best.gain;
            blocked.price += best.price;
        };
        for (std::size_t i = 0; i < v.slots.size(); ++i) {
            if (!v.slots[i].built || !v.slots[i].script) continue;
            stationOffers(i, Kind::Mine, maxMine, blockedMines);
            stationOffers(i, Kind::Shuttle, maxShip, blockedShips);
        }
        if (v.stations > 0) {
            for (int k = 0; k < 3; ++k) {
                if (k == 2 && v.ms[1] == 0) continue;
                int lvl = v.ms[k];
                Levels l = base;
                l.ms[k] = lvl + 1;
                Candidate c{Kind::Collector, -1, k + 1};
                c.price = c.bundle = MothershipScript::calcTransportPrice(lvl + 1);
                c.gain = gainOf(l);
                // Ships research frees shuttles and collectors alike, so capped collectors add to
                // the same sum as capped shuttles.
                if (lvl >= maxShip) {
                    blockedShips.gain += c.gain;
                    blockedShips.price += c.price;
                } else {
                    out.push_back(c);
                }
            }
            if (v.guns < DialogMothership::kTopGunsLevel) {
                // Guns pay off only where a fight becomes worth it: reckon up to the best level.
                const double risk = pirateRate(v.conquered) * std::max(v.points, income * 600.0);
                Candidate best{Kind::Guns};
                double spend = 0.0;
                for (int g = v.guns + 1; g <= DialogMothership::kTopGunsLevel; ++g) {
                    spend += MothershipScript::calcGunPrice(g);
                    double gain = risk * (raidLoss(v.guns) - raidLoss(g));
                    // A single level may bring no gain while paying is still the better answer.
                    // The loop therefore looks further and keeps the level with the least spending
                    // per gain. If levels cost 100 and 200 and only the second helps, the bundle
                    // is 300.
                    if (gain > 0.0 &&
                        (best.gain <= 0.0 || spend / gain < best.bundle / best.gain)) {
                        best.gain = gain;
                        best.bundle = spend;
                    }
                }
                // Only the next level can be bought at once; `bundle` keeps the whole path for the
                // comparison.
                best.price = MothershipScript::calcGunPrice(v.guns + 1);
                if (best.gain > 0.0) out.push_back(best);
            }
        }
        if (research) {
            if (v.tm < ResearchScript::kTopMinesLevel && blockedMines.gain > 0.0) {
                Candidate c{Kind::ResearchMines};
                c.price = research->calcPrice(v.tm + 1);
                // Research alone earns nothing here, so the upgrades it frees are part of the
                // cost: 500 for the research and 300 for the upgrades make a bundle of 800.
                c.bundle = c.price + blockedMines.price;
                c.gain = blockedMines.gain;
                out.push_back(c);
            }
            if (blockedShips.gain > 0.0) {
                Candidate c{Kind::ResearchShips};
                c.price = research->calcPrice(v.ts + 1);
                c.bundle = c.price + blockedShips.price;
                c.gain = blockedShips.gain;
                out.push_back(c);
            }
            if (v.stations > 0) {
                Levels l = base;
                l.speed = GalaxyScript::speedMultiplier(v.te + 1);
                Candidate c{Kind::ResearchEngines};
                c.price = c.bundle = research->calcPrice(v.te + 1);
                c.gain = gainOf(l);
                if (c.gain > 0.0) out.push_back(c);
            }
        }
        // decide() divides by the gain, so offers with none must not get through.
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const Candidate& c) { return c.gain <= 1e-12; }),
                  out.end());
        return out;
    }

    Target targetOf(const Candidate& c) const {
        // This local `t` hides the game time of the same name inside the function.
        Target t;
        t.spend = c.price;
        const std::string n = std::to_string(c.n);
        switch (c.kind) {
            case Kind::Mine:
                t.station = v.slots[c.slot].id;
                t.panel = "GuiScript.panel_PlanetMines";
                t.opener = "GuiScript.Click_Edit_Mines";
                t.press = "DialogPlanetScript.Click_Upgrade" + n;
                // The key tells rows apart, as in "mine STAT-1-2- 3", so a refusal of one row does
                // not block the others.
                t.key = "mine " + t.station + " " + n;
                break;
            case Kind::Shuttle:
                t.station = v.slots[c.slot].id;
                t.panel = "GuiScript.panel_StationTransports";
                t.opener = "GuiScript.Click_Edit_Station";
                t.press = "DialogStationScript.Click_Upgrade" + n;
                t.key = "shuttle " + t.station + " " + n;
                break;
            case Kind::Collector:
            case Kind::Guns:
                // The mothership's panel is reached at the station where it is parked. An empty
                // name would read as "any place", so decide() drops these offers while it is not
                // at a station.
                t.station = v.msStation;
                t.panel = "GuiScript.panel_Mothership";
                t.opener = "GuiScript.Click_Edit_Mothership";
                t.press = c.kind == Kind::Guns ? "DialogMothership.Click_UpgradeGuns"
                                               : "DialogMothership.Click_Upgrade" + n;
                t.key = c.kind == Kind::Guns ? "guns" : "collector " + n;
                break;
            case Kind::ResearchMines:
            case Kind::ResearchShips:
            case Kind::ResearchEngines:
                t.panel = "GuiScript.panel_Research";
                t.opener = "GuiScript.Click_Research";
                t.press = std::string("ResearchScript.Click_Upgrade") +
                          (c.kind == Kind::ResearchMines   ? "Mines"
                           : c.kind == Kind::ResearchShips ? "Ships"
                                                           : "Engines");
                t.key = t.press;
                break;
        }
        return t;
    }

    // ------------------------------------------------------------------------------------
    // Acting on the screen: one step toward a target per look.

    struct PanelClose {
        const char* panel;
        const char* close;
    };
    // The dialogs that can stand in the way, each with its own close button. When several are
    // shown, openDialog() reports the one listed first.
    static constexpr std::array<PanelClose, 8> kDialogs{{
        {"GuiScript.panel_PlanetMines", "DialogPlanetScript.Click_Close"},
        {"GuiScript.panel_StationTransports", "DialogStationScript.Click_Close"},
        {"GuiScript.panel_Mothership", "DialogMothership.Click_Close"},
        {"GuiScript.panel_Research", "ResearchScript.Click_Close"},
        {"GuiScript.panel_SystemList", "GuiScript.CloseDialogs"},
        {"GuiScript.panel_Boost", "GuiScript.CloseDialogs"},
        {"GuiScript.panel_Options", "GuiScript.CloseDialogs"},
        {"GuiScript.panel_Event", "GuiScript.CloseDialogs"},
    }};

    std::string openDialog() const {
        for (const auto& d : kDialogs)
            if (shown(d.panel)) return d.panel;
        return {};
    }

    void closeDialog(const std::string& panel) {
        // The dialog's own button is tried first; if it is refused, or the panel is not in the
        // table, the general close is used.
        for (const auto& d : kDialogs)
            if (panel == d.panel && press(d.close)) return;
        press("GuiScript.CloseDialogs");
    }

    const Slot* slotById(const std::string& id) const {
        for (const Slot& sl : v.slots)
            if (sl.id == id) return &sl;
        return nullptr;
    }

    // Any built station of the system will do, as it serves as a stop on the way to a planet
    // without one.
    const Slot* builtIn(int system) const {
        for (const Slot& sl : v.slots)
            if (sl.built && sl.system == system) return &sl;
        return nullptr;
    }

    // One step of bringing the camera to a station; false when it is already there.
    // Built stations are reached through the station list; other planets by zooming out
    // and tapping. The camera can lose track of its star system after a long glide across
    // the galaxy (it rests in a system with no current system, the zoom button hidden);
    // then the planet is tapped directly or the list flies to a station of that system.
    bool navigate(const std::string& id) {
        if (v.camStation == id) {
            navTarget.clear();
            navSteps = 0;
            return false;
        }
        if (navTarget != id) {
            navTarget = id;
            navSteps = 0;
        }
        // Looks spent waiting for a glide count too. After 40 without arriving, the station is
        // left alone for 5 minutes so the player can do something else.
        if (++navSteps > 40) {
            blockedUntil["station " + id] = t + 300.0;
            navTarget.clear();
            return true;
        }
        if (v.camCounter < 1.0f) return true;  // still gliding
        const Slot* sl = slotById(id);
        if (!sl) return true;
        const std::string sys = std::to_string(sl->system);
        const std::string planet = std::to_string(sl->planet);
        // The station list is used for built stations, so an unbuilt target needs a neighbour in
        // its system. Null means the list cannot help.
        const Slot* hop = sl->built ? sl : builtIn(sl->system);
        const std::string open = openDialog();
        // With the list open, the station's button is tried first, then the next page. When both
        // are refused the list is closed.
        if (open == "GuiScript.panel_SystemList") {
            // The star system may be on another page of the list.
            if (!hop || (!press("SystemListScript[" + std::to_string(hop->system) +
                                "].Click_Station" + std::to_string(hop->planet)) &&
                         !press("SystemListPanel.Click_NextPage")))
                closeDialog(open);
            return true;
        }
        if (!open.empty()) {
            closeDialog(open);
            return true;
        }
        // Null when the camera is at no station.
        const Slot* at = slotById(v.camStation);
        if (sl->built) {
            // The first three steps go through the list. If that has not worked, the planet is
            // tapped from its own system or from no system, and otherwise the player zooms out and
            // tries again.
            if (navSteps <= 3)
                press("GuiScript.Click_List");
            else if (!at && (v.camSystem == sl->system || v.camSystem == 0))
                command("tap-planet " + sys + " " + planet);
            else
                press("GuiScript.Click_ZoomOut");
            return true;
        }
        if (at) {
            // Zooming out leads to the target's own system, or is the way on when no station there
            // is built. From elsewhere the list flies to the neighbour `hop`.
            if (at->system == sl->system || !hop) {
                press("GuiScript.Click_ZoomOut");
            } else {
                press("GuiScript.Click_List");
            }
        } else if (v.camSystem == sl->system) {
            command("tap-planet " + sys + " " + planet);
        } else if (v.camSystem != 0) {
            press("GuiScript.Click_ZoomOut");
        } else if (!command("tap-system " + sys) && !command("tap-planet " + sys + " " + planet)) {
            if (hop) {
                // Neither the system nor the planet could be tapped. The list is the next way,
                // then the zoom to the ship; if that is refused as well, the station is left alone
                // for 2 minutes.
                press("GuiScript.Click_List");
            } else if (!press("GuiScript.Click_ZoomShip")) {
                blockedUntil["station " + id] = t + 120.0;
            }
        }
        return true;
    }

    // One step toward pressing the target's button; true once pressed.
    bool pursue(const Target& tg) {
        // Does one thing per call: go to the station, close another dialog, open the right panel,
        // or press. At the right station with no dialog open, a mine upgrade takes two calls, one
        // to open the panel and one to press.
        if (!tg.station.empty() && v.camStation != tg.station) {
            navigate(tg.station);
            return false;
        }
        const std::string open = openDialog();
        if (!open.empty() && open != tg.panel) {
            closeDialog(open);
            return false;
        }
        if (!tg.panel.empty() && open != tg.panel) {
            press(tg.opener);
            return false;
        }
        if (!press(tg.press)) {
            // A refusal may pass, so the press is tried again at later looks. The third one blocks
            // this target for 5 minutes and starts the count anew.
            if (++refusals[tg.key] >= 3) {
                blockedUntil[tg.key] = t + 300.0;
                refusals[tg.key] = 0;
            }
            return false;
        }
        // measure() adds this back to the balance at the next look.
        spent += tg.spend;
        return true;
    }

    bool blocked(const std::string& key) const {
        auto it = blockedUntil.find(key);
        return it != blockedUntil.end() && it->second > t;
    }

    // Panels that ask for an answer before anything else.
    bool answerPanels() {
        // True means this look is used up and decide() must not act. During a fight nothing is
        // pressed. The order of the questions below decides which panel is answered when several
        // are shown.
        if (v.fight) return true;
        // A saved game that could not be read is told above every other panel.
        if (shown("GuiScript.panel_SaveNotice")) {
            press("GuiScript.Click_CloseSaveNotice");
            return true;
        }
        if (shown("GuiScript.panel_Pirates")) {
            int chance = MothershipScript::calcGunChangce(v.guns);
            // Fights from a win chance of 80 percent on and with the mothership at a station. If
            // the fight button is refused, the condition fails and paying is tried instead.
            if (fightWinChance(chance) >= 0.8 && !v.msStation.empty() &&
                press("PiratesScript.Fight")) {
                ++rep.piratesFought;
            } else if (press("GuiScript.Click_PiratesPay")) {
                // The payment is booked as spending, so it does not pull the measured income down.
                spent += v.points - GuiScript::pointsAfterPaying(v.points);
                ++rep.piratesPaid;
            }
            return true;
        }
        if (shown("GuiScript.panel_idlepoints")) {
            // Falls back to the plain button when the doubled revenue is refused.
            if (o.videos && press("GuiScript.Click_CollectIdle_x2")) {
                ++rep.videosWatched;
            } else {
                press("GuiScript.Click_CollectIdle");
            }
            ++rep.idleCollected;
            return true;
        }
        if (shown("GuiScript.panel_RateAndShare")) {
            if (!press("GuiScript.Click_Rate_DontAskAgain")) press("GuiScript.CloseDialogs");
            return true;
        }
        if (shown("GuiScript.panel_Event")) {
            press("GuiScript.CloseDialogs");
            ++rep.eventsClosed;
            return true;
        }
        if (shown("GuiScript.panel_Hint")) {
            press("GuiScript.Click_CloseHints");
            return true;
        }
        // The cargo explanation after the first station: read once and closed.
        if (shown("FeedbackScript.panel_CargoHelp")) {
            press("FeedbackScript.Click_CloseCargoHelp");
            return true;
        }
        // Also clears a boost panel that decide() opened without getting the boost.
        if (shown("GuiScript.panel_Boost") || shown("GuiScript.panel_Options")) {
            press("GuiScript.CloseDialogs");
            return true;
        }
        return false;
    }

    // The unbuilt station with the lowest `cm` in an open star system; on a tie the first in the
    // list stays. The range test on the system protects the array index behind it.
    const Slot* nextSite() const {
        const Slot* best = nullptr;
        for (const Slot& sl : v.slots)
            if (!sl.built && sl.script && sl.system >= 1 && sl.system <= 6 &&
                v.systemActive[sl.system - 1] && (!best || sl.cm < best->cm))
                best = &sl;
        return best;
    }

    void maybeTapAsteroid() {
        // Taps are saved up in fractions. At 20 a minute and one decision a second, each decision
        // adds a third of a tap. The cap of 3 limits the burst after a stretch without targets.
        tapCredit += o.decisionEvery * o.tapsPerMinute / 60.0;
        tapCredit = std::min(tapCredit, 3.0);
        if (tapCredit < 1.0 || v.asteroids == 0 || v.camStation.empty()) return;
        const Slot* sl = slotById(v.camStation);
        if (!sl || !sl->built || shown("GuiScript.panel_Dialogs") || shown("GuiScript.panel_Hint"))
            return;
        // Like a finger: the oldest asteroid that is in the picture and not behind a button.
        const Scene* scene = sim.runtime().scene();
        const AsteroidScript* best = nullptr;
        Vec2 point{};
        for (const auto* a : scene->findAll<AsteroidScript>()) {
            // An asteroid already marked for removal is still in the scene but can no longer be
            // hit.
            if (a->gameObject()->pendingDestroy()) continue;
            auto p = sim.screenPointOf(a->gameObject()->position());
            if (!p || widgets::isPointOverWidget(*scene, *p, 1080.0f, 1920.0f)) continue;
            if (!best || a->age > best->age) {
                best = a;
                point = *p;
            }
        }
        if (!best) return;
        // The credit is used up even if the tap is refused. The tap bypasses command(), so it is
        // neither traced nor counted as a refused action.
        tapCredit -= 1.0;
        if (sim.execute("tap-screen " + shortestText(point.x) + " " + shortestText(point.y),
                        sink) == Sim::Outcome::Ok)
            ++rep.asteroidsTapped;
    }

    // Takes the next step in a fixed order: open questions, an asteroid tap, the boost, the next
    // station, then upgrades. A tap leaves the look free for a further step, while the others end
    // it.
    void decide() {
        if (answerPanels()) return;
        maybeTapAsteroid();

        if (o.videos && v.boostTime < 30.0f && openDialog().empty()) {
            if (press("GuiScript.Click_Boost") && press("GuiScript.Click_BoostCommit"))
                ++rep.videosWatched;
            return;
        }
        // The mothership counts as there once the station's volume holds it: at low frame
        // rates it can keep stepping across its target without ever parking.
        if (!msHeading.empty() && (v.msStation == msHeading || t - msHeadingSince > 900.0))
            msHeading.clear();

        // The lower bound keeps the divisions below finite before any income was measured.
        const double rate = std::max(income, 0.05);
        const Slot* site = nextSite();
        // So large that without a site the player is not saving and no payback is too long.
        double toStation = 1e300;
        if (site) {
            const double cost = site->script->getStationCost();
            // Seconds until the station can be paid: at a cost of 1000 with 400 in hand and 2 a
            // second, 300.
            toStation = std::max(0.0, cost - v.points) / rate;
            const bool parked = v.msStation == site->id;
            if (v.points >= cost && parked && !blocked("station " + site->id)) {
                Target tg{site->id,           "", "", "GuiScript.Click_Build_Station", cost,
                          "build " + site->id};
                if (pursue(tg)) {
                    ++rep.stationsBuilt;
                    ++rep.purchases;
                }
                return;
            }
            // The mothership flies there once the price is saved: parked elsewhere meanwhile,
            // its collector ships keep their short trips.
            if (v.points >= cost && !parked && msHeading != site->id &&
                !blocked("station " + site->id)) {
                Target tg{site->id,          "", "", "GuiScript.Click_Move_Mothership", 0.0,
                          "move " + site->id};
                if (pursue(tg)) {
                    msHeading = site->id;
                    msHeadingSince = t;
                }
                return;
            }
        }
        // Within 20 minutes of the next station, purchases that would not pay back before it are
        // left out.
        const bool saving = toStation < 1200.0;

        auto list = candidates();
        const Candidate* best = nullptr;
        double bestScore = 1e300;
        for (const Candidate& c : list) {
            // Nothing was ever blocked: no target needs spelling out to ask.
            if (!blockedUntil.empty()) {
                Target tg = targetOf(c);
                if (blocked(tg.key) || (!tg.station.empty() && blocked("station " + tg.station)))
                    continue;
            }
            if ((c.kind == Kind::Collector || c.kind == Kind::Guns) && v.msStation.empty())
                continue;
            const double payback = c.bundle / c.gain;
            if (saving && payback > toStation) continue;
            // Time to save up the whole bundle plus the time it takes to pay back. A bundle of 500
            // with 200 in hand, 3 a second and a gain of 2 scores 100 + 250 = 350, and the lowest
            // score wins.
            const double score = std::max(0.0, c.bundle - v.points) / rate + payback;
            if (score < bestScore) {
                bestScore = score;
                best = &c;
            }
        }
        if (best && best->price > v.points) {
            // Save for the best one, unless something affordable pays back before it is reached.
            const double wait = (best->price - v.points) / rate;
            const Candidate* now = nullptr;
            for (const Candidate& c : list) {
                if (c.price > v.points || (!blockedUntil.empty() && blocked(targetOf(c).key)))
                    continue;
                if ((c.kind == Kind::Collector || c.kind == Kind::Guns) && v.msStation.empty())
                    continue;
                if (c.bundle / c.gain < wait &&
                    (!now || c.bundle / c.gain < now->bundle / now->gain))
                    now = &c;
            }
            // Null when nothing affordable pays back in time; the player then falls through to
            // idle() and saves.
            best = now;
        }
        if (best) {
            if (pursue(targetOf(*best))) ++rep.purchases;
            return;
        }
        idle();
    }

    // Nothing to buy: close what is open and watch the richest station, tapping asteroids.
    void idle() {
        const Slot* richest = nullptr;
        double bestRate = -1.0;
        for (const Slot& sl : v.slots) {
            if (!sl.built || !sl.script || (!blockedUntil.empty() && blocked("station " + sl.id)))
                continue;
            double r = sl.script->getRateSum();
            if (r > bestRate) {
                bestRate = r;
                richest = &sl;
            }
        }
        const Slot* here = slotById(v.camStation);
        // Stays at whatever built station the camera is at, and flies to the richest only from
        // elsewhere.
        if (richest && !(here && here->built)) {
            navigate(richest->id);
            return;
        }
        const std::string open = openDialog();
        if (!open.empty()) closeDialog(open);
    }

    // Copies the last look and the measured income, so it belongs after look() and measure().
    void addRow() {
        ProgressRow r;
        r.time = t;
        r.points = v.points;
        r.idlerate = v.idlerate;
        r.income = income;
        r.stations = v.stations;
        r.conquered = v.conquered;
        r.researchMines = v.tm;
        r.researchShips = v.ts;
        r.researchEngines = v.te;
        r.gunsLevel = v.guns;
        r.asteroids = v.asteroids;
        r.rssMb = residentMb();
        rep.rows.push_back(r);
    }

    const AutoplayReport& run(const RowObserver& onRow) {
        // Nobody sees the screen while the player plays fast: the display's tags wait, and
        // are placed again on the first frame after.
        struct Unseen {
            Platform& p;
            explicit Unseen(Platform& q) : p(q) { p.displayUnseen = true; }
            // Runs on leaving run() by any way, including an exception, so the display does not
            // stay switched off.
            ~Unseen() { p.displayUnseen = false; }
            Unseen(const Unseen&) = delete;
            Unseen& operator=(const Unseen&) = delete;
        } unseen(sim.platform());
        // Comes before the first look, since the slots take their scripts from it.
        bindScene();
        if (o.videos) command("video finished");
        // The first frame shows only the star systems that are open.
        sim.runFrames(1, o.dt);
        look();
        lastPoints = v.points;
        measure();
        const int framesPerLook =
            std::max(1, static_cast<int>(std::lround(o.decisionEvery / o.dt)));
        // The true length of a step, which can differ from decisionEvery: with 1 second and a
        // frame of 0.3 it is 3 frames, 0.9 seconds.
        const double step = framesPerLook * static_cast<double>(o.dt);
        auto row = [&]() {
            addRow();
            if (o.check) {
                for (const auto& p : checkInvariants(s))
                    rep.problems.push_back(clockText(t) + " " + p);
            }
            if (onRow) onRow(rep.rows.back(), s);
        };
        row();
        nextRow = o.reportEvery;
        // The small margin keeps rounding in the summed time from adding one more step at the end.
        while (t + 1e-9 < o.seconds) {
            int n = framesPerLook;
            // The last step is cut to what is left: 0.1 seconds at 1/60 is 6 frames. The
            // subtraction before rounding up stops a tiny excess from making it 7.
            if (t + step > o.seconds)
                n = std::max(1, static_cast<int>(std::ceil((o.seconds - t) / o.dt - 1e-6)));
            sim.runFrames(n, o.dt);
            t += n * static_cast<double>(o.dt);
            look();
            measure();
            if (t + 1e-9 >= nextRow) {
                row();
                // Goes to the next multiple of the interval, however far time has jumped. With
                // 3600 and a break ending at 7300, one row is written and the next is due at
                // 10800.
                nextRow = (std::floor((t + 1e-9) / o.reportEvery) + 1.0) * o.reportEvery;
            }
            // Without a scene or a galaxy there is nothing to act on, but time runs on and rows
            // are still written.
            if (sim.runtime().scene() == nullptr || !s.contains("galaxy")) continue;
            decide();
            ++decisions;
            sink.str({});
            // A break is taken only if it ends before the requested time is up, so the run closes
            // with play.
            if (o.playMinutes > 0.0 && t - sessionStart >= o.playMinutes * 60.0 &&
                t + o.awayMinutes * 60.0 < o.seconds) {
                // The player puts the phone away and comes back: the idle revenue waits.
                command("pause");
                command("wait " + shortestText(o.awayMinutes * 60.0));
                command("resume");
                // The wait ran inside the sim, so the time has to be added here by hand.
                t += o.awayMinutes * 60.0;
                // Moving lastTime along keeps the time away out of the next income sample.
                sessionStart = lastTime = t;
            }
        }
        // Adds the final state unless the last row already shows this moment.
        if (rep.rows.empty() || rep.rows.back().time + 1e-9 < t) row();
        rep.played = t;
        if (o.check && rep.rows.size() >= 3) {
            // Memory must stay flat once warmed up: the second half may not outgrow the middle.
            const std::size_t mid = rep.rows.size() / 2;
            // With 9 rows the middle is row 4, and the highest reading from rows 4 to 8 is
            // compared with it. Growth in the first half is taken as warming up.
            double top = 0.0;
            for (std::size_t i = mid; i < rep.rows.size(); ++i)
                top = std::max(top, rep.rows[i].rssMb);
            if (top - rep.rows[mid].rssMb > o.rssLimitMb)
                rep.problems.push_back("memory grew from " +
                                       shortestText(std::round(rep.rows[mid].rssMb)) + " MB to " +
                                       shortestText(std::round(top)) + " MB");
        }
        return rep;
    }
};

// The sim is kept by reference and has to outlive the player.
Autoplay::Autoplay(Sim& sim, AutoplayOptions options)
    : impl_(std::make_unique<Impl>(sim, std::move(options))) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Autoplay::~Autoplay() = default;
// The report lives inside the player, so the reference is valid as long as the player is.
const AutoplayReport& Autoplay::run(const RowObserver& onRow) {
    return impl_->run(onRow);
}
const AutoplayReport& Autoplay::report() const {
    return impl_->rep;
}
void Autoplay::traceTo(std::ostream& out) {
    // Only the address is kept: the stream must outlive the run, and setting it before run()
    // traces the play from the start.
    impl_->trace = &out;
}

}  // namespace vantorum::sim
