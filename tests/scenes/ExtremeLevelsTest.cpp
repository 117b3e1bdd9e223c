// Saved levels and counters are taken as read, so a hand-edited save can hold any int. The
// whole game runs with each of them at the int bounds, 0 and -1: frames, every dialog with
// its purchases, a pirate fight, a station built, a pause and a resume. Under the sanitizers
// any overflow on the way stops the test.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "core/GalaxyScript.h"
#include "dialogs/DialogMothership.h"
#include "dialogs/DialogPlanetScript.h"
#include "dialogs/DialogStationScript.h"
#include "dialogs/ResearchScript.h"
#include "events/PiratesScript.h"
#include "platform/NumberText.h"
#include "scenes/SceneFixture.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"

namespace vantorum {
namespace {

class ExtremeLevelsTest : public testing::SceneFixture {
  protected:
    /// A game with two built stations, a large balance and an hour away, plus `extra`.
    void seed(const std::vector<std::string>& keys, int value) {
        PrefStore& p = hp.memoryPrefs;
        p.setString("points", "1E+17");
        p.setInt("STAT-1-1-HasStation", 100);
        p.setInt("STAT-6-4-HasStation", 100);
        p.setString("STAT-1-1-stationCargo", "500");
        p.setString("lastSession", numtext::integer(hp.clock.now().ticks - 36000000000LL));
        for (const std::string& k : keys) p.setInt(k, value);
    }

    template <class T>
    T* first() const {
        auto v = all<T>();
        return v.empty() ? nullptr : v.front();
    }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            hp.clock.advance(dt);
            runtime.frame(dt);
        }
    }

    /// Everything a player can do with the levels in play.
    void play() {
        load();
        frames(60);
        GuiScript& gui = *state().gui;
        StationScript* here = nullptr;
        for (StationScript* s : all<StationScript>())
            if (s->UniqueID == "STAT-1-1-") here = s;
        ASSERT_NE(here, nullptr);
        state().cam->currentStation = here;
        gui.mothership->currentStation = here;
        frames(5);

        gui.Click_Edit_Mines();
        frames(3);
        for (int i = 0; i < 2; ++i) {
            first<DialogPlanetScript>()->Click_Upgrade1();
            first<DialogPlanetScript>()->Click_Upgrade2();
            first<DialogPlanetScript>()->Click_Upgrade3();
            frames(2);
        }
        gui.Click_Edit_Station();
        frames(3);
        for (int i = 0; i < 2; ++i) {
            first<DialogStationScript>()->Click_Upgrade1();
            first<DialogStationScript>()->Click_Upgrade2();
            first<DialogStationScript>()->Click_Upgrade3();
            frames(2);
        }
        gui.Click_Edit_Mothership();
        frames(3);
        for (int i = 0; i < 2; ++i) {
            first<DialogMothership>()->Click_Upgrade1();
            first<DialogMothership>()->Click_Upgrade2();
            first<DialogMothership>()->Click_Upgrade3();
            first<DialogMothership>()->Click_UpgradeGuns();
            frames(2);
        }
        gui.Click_Research();
        frames(3);
        for (int i = 0; i < 2; ++i) {
            first<ResearchScript>()->Click_UpgradeMines();
            first<ResearchScript>()->Click_UpgradeShips();
            first<ResearchScript>()->Click_UpgradeEngines();
            frames(2);
        }
        gui.Click_List();
        frames(3);
        gui.Click_Options();
        frames(3);
        gui.CloseDialogs();

        // A station on the next planet: the station count goes up by one.
        for (StationScript* s : all<StationScript>())
            if (s->UniqueID == "STAT-1-2-") state().cam->currentStation = s;
        gui.Click_Build_Station();
        frames(3);

        first<PiratesScript>()->Fight();
        frames(120, 0.1f);
        frames(10, 0.2f);  // a slow device as well
        runtime.pause(true);
        hp.clock.advance(600.0f);
        runtime.pause(false);
        frames(20);
        runtime.gui();
    }
};

const std::vector<std::string> kLevelKeys = {
    "stationmultiplier",        "technologyLevel_Mines",
    "technologyLevel_Engines",  "technologyLevel_Ships",
    "MS-transportLevel1",       "MS-transportLevel2",
    "MS-transportLevel3",       "MS-gunsLevel",
    "STAT-1-1-transportLevel1", "STAT-1-1-transportLevel2",
    "STAT-1-1-transportLevel3", "STAT-1-1-mineLevel1",
    "STAT-1-1-mineLevel2",      "STAT-1-1-mineLevel3",
    "STAT-6-4-mineLevel3",      "STAT-6-4-transportLevel1",
};

class ExtremeLevelTable : public ExtremeLevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExtremeLevelTable, EachLevelKeyOnItsOwn) {
    const int value = GetParam();
    for (const std::string& key : kLevelKeys) {
        SCOPED_TRACE(key + " = " + std::to_string(value));
        seed({key}, value);
        play();
        if (HasFatalFailure()) return;
        if (key == "stationmultiplier" && value == INT_MAX) {
            EXPECT_EQ(state().stationmultiplier, INT_MAX) << "held, not wrapped";
        }
        runtime.loadScene(kIntroSceneName);
        hp.memoryPrefs.replaceAll({});
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ExtremeLevelTable, ::testing::Values(INT_MAX, INT_MIN, 0, -1));

TEST_F(ExtremeLevelsTest, EveryLevelAtOnce) {
    for (const int value : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        seed(kLevelKeys, value);
        play();
        if (HasFatalFailure()) return;
        runtime.loadScene(kIntroSceneName);
        hp.memoryPrefs.replaceAll({});
    }
}

// The mothership's saved position and target, and the amounts, at the ends of their range.
TEST_F(ExtremeLevelsTest, PositionsAndAmountsAtTheEndsOfTheirRange) {
    const float fmax = std::numeric_limits<float>::max();
    const float finf = std::numeric_limits<float>::infinity();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    for (const float v : {fmax, -fmax, finf, -finf, fnan}) {
        SCOPED_TRACE(v);
        seed({}, 0);
        PrefStore& p = hp.memoryPrefs;
        for (const char* k : {"MS-x", "MS-y", "MS-z", "MS-target-x", "MS-target-z"})
            p.setFloat(k, v);
        for (const char* k : {"points", "idlerate", "STAT-1-1-planetCargo", "STAT-1-1-stationCargo",
                              "collectedIdlePoints"})
            p.setString(k, v > 0 ? "1E+308" : "9223372036854775807");
        play();
        if (HasFatalFailure()) return;
        runtime.loadScene(kIntroSceneName);
        hp.memoryPrefs.replaceAll({});
    }
}

}  // namespace
}  // namespace vantorum
