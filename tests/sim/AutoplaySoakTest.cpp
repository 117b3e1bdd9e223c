// The scripted player over one game hour under the sanitizers of the test build: after every
// five game minutes the state holds no NaN or infinity, no negative balance or cargo, levels
// within their limits, a bounded number of asteroids, and memory stays flat. The long form
// is scripts/soak (30 game days).

#include <gtest/gtest.h>

#include <sstream>

#include "../../tools/sim/Autoplay.h"
#include "../../tools/sim/Sim.h"

namespace vantorum::sim {
namespace {

using json = nlohmann::ordered_json;

// Freed memory stays in the address sanitizer's quarantine (256 MB by default) before it is
// reused, so under it the resident size climbs that far before it levels off.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kRssAllowanceMb = 64.0 + 256.0;
#else
constexpr double kRssAllowanceMb = 64.0;
#endif

Options fixedStart() {
    Options o;
    o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    o.seed = 7;
    return o;
}

TEST(AutoplaySoak, OneGameHourKeepsTheGameSound) {
    Sim sim(fixedStart());
    AutoplayOptions a;
    a.seconds = 3600.0;
    a.dt = 1.0f / 30.0f;  // before engines research 3 the game runs true at 30 frames a second
    a.decisionEvery = 2.0;
    a.reportEvery = 300.0;
    a.check = true;
    a.rssLimitMb = kRssAllowanceMb;
    Autoplay player(sim, a);
    int rows = 0;
    const AutoplayReport& r = player.run([&rows](const ProgressRow&, const json&) { ++rows; });
    std::ostringstream table;
    writeTable(r, table);
    EXPECT_TRUE(r.problems.empty()) << table.str();
    EXPECT_EQ(rows, 13);
    // The player really plays: stations built, purchases made, the second system opened.
    EXPECT_GE(r.stationsBuilt, 2) << table.str();
    EXPECT_GE(r.purchases, 15) << table.str();
    EXPECT_GE(r.systemOpened[1], 0.0) << table.str();
    EXPECT_GT(r.rows.back().idlerate, r.rows.front().idlerate);

    // Nobody saw the screen meanwhile: the cargo tags waited hidden, and the first frame
    // after places them again at the station the player watches.
    EXPECT_FALSE(sim.platform().displayUnseen);
    auto tagShown = [&sim] {
        return sim.state()["fields"]["WorldLabelsScript.tag_world[0]"]["shown"].get<bool>();
    };
    ASSERT_TRUE(sim.state()["camera"]["currentStation"].is_string());
    EXPECT_FALSE(tagShown());
    sim.runFrames(1, a.dt);
    EXPECT_TRUE(tagShown());
}

// A player who puts the phone away comes back to the idle-revenue dialog and collects it.
TEST(AutoplaySoak, BreaksCollectTheIdleRevenue) {
    Sim sim(fixedStart());
    AutoplayOptions a;
    a.seconds = 2400.0;
    a.dt = 1.0f / 30.0f;
    a.decisionEvery = 2.0;
    a.reportEvery = 600.0;
    a.playMinutes = 2.0;
    a.awayMinutes = 30.0;
    a.check = true;
    a.rssLimitMb = kRssAllowanceMb;
    Autoplay player(sim, a);
    const AutoplayReport& r = player.run();
    std::ostringstream table;
    writeTable(r, table);
    EXPECT_TRUE(r.problems.empty()) << table.str();
    EXPECT_EQ(r.idleCollected, 1);
    EXPECT_EQ(sim.state()["galaxy"]["collectedIdlePoints"], 0);
    EXPECT_NEAR(r.played, 2400.0, 0.1);
}

// The checks catch what they are for: a state with a NaN, a negative cargo and a level above
// its limit is reported line by line.
TEST(AutoplaySoak, InvariantChecksReportFaults) {
    Sim sim(fixedStart());
    sim.runFrames(2, 1.0f / 60.0f);
    json s = sim.state();
    EXPECT_TRUE(checkInvariants(s).empty());
    s["galaxy"]["idlerate"] = std::numeric_limits<double>::quiet_NaN();
    s["stations"][3]["planetCargo"] = -1.0;
    s["stations"][0]["mineLevel"][1] = 4;  // mines research 1 allows level 3
    s["asteroids"] = 80;
    auto faults = checkInvariants(s);
    ASSERT_EQ(faults.size(), 5u);  // the NaN is also below the idle-rate floor's comparison
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_NE(all.find("idlerate is not finite"), std::string::npos) << all;
    EXPECT_NE(all.find("planetCargo negative"), std::string::npos) << all;
    EXPECT_NE(all.find("mine 2 level 4"), std::string::npos) << all;
    EXPECT_NE(all.find("asteroids 80"), std::string::npos) << all;
}

TEST(AutoplaySoak, CommandRefusesBadUsage) {
    Sim sim(fixedStart());
    std::ostringstream out;
    EXPECT_EQ(sim.execute("autoplay", out), Sim::Outcome::Failed);
    EXPECT_EQ(sim.execute("autoplay -5", out), Sim::Outcome::Failed);
    EXPECT_EQ(sim.execute("autoplay 10 --dt 0", out), Sim::Outcome::Failed);
    EXPECT_EQ(sim.execute("autoplay 10 --frobnicate", out), Sim::Outcome::Failed);
    EXPECT_NE(out.str().find("error: usage: autoplay SECONDS"), std::string::npos);
}

}  // namespace
}  // namespace vantorum::sim
