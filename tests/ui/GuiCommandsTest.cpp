// The display's button commands.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "GuiSceneFixture.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "ui/FrameRate.h"

namespace vantorum::testing {
namespace {

// Drives the button handlers directly and checks what each one changes: balance, stations, flight
// targets, open panels, stored settings and sounds. The usual path is to build the scene, place
// the camera and mothership, call a Click_ handler, then read the game state and the fake
// platform. Button visibility and music catch up only on a later step(), so tests of those advance
// the display before checking. Where earlier sounds could count, the tests compare with a number
// taken beforehand.
class GuiCommandsTest : public GuiSceneFixture {};

// A balance equal to the price is enough, so the comparison must include equality: 12000 minus
// 12000 leaves exactly 0.
TEST_F(GuiCommandsTest, BuildStationAtExactlyItsPrice) {
    build();
    viewPlanet(planet1);
    ms->currentStation = planet1;
    state().points = planet1->getStationCost();
    gui->Click_Build_Station();
    EXPECT_EQ(state().points, 0.0);
    EXPECT_TRUE(planet1->HasStation);
    EXPECT_EQ(state().stationmultiplier, 1);
    EXPECT_EQ(plays(gui->audio_success), 1u);
    // The idle rate now counts the new station, and the game was saved.
    EXPECT_GT(state().idlerate, 1.0);
    // The refused purchase in the next test leaves this store empty, so content here comes from
    // the save made by the successful build.
    EXPECT_FALSE(hp.memoryPrefs.values().empty());
    // The handler changes the state only; the buttons swap when the next step refreshes them.
    step();
    EXPECT_TRUE(isShown(gui->button_editMothership));
    EXPECT_TRUE(isShown(gui->button_orderTransportMS));
    EXPECT_FALSE(isShown(gui->button_buildStation));
}

TEST_F(GuiCommandsTest, BuildStationOneShort) {
    build();
    viewPlanet(planet1);
    ms->currentStation = planet1;
    // 12000 - 1 = 11999. A refusal must leave the balance, the station flag, the multiplier and
    // the store as they were, and play no success sound.
    state().points = planet1->getStationCost() - 1;
    gui->Click_Build_Station();
    EXPECT_EQ(state().points, 11999.0);
    EXPECT_FALSE(planet1->HasStation);
    EXPECT_EQ(state().stationmultiplier, 0);
    EXPECT_EQ(plays(gui->audio_success), 0u);
    EXPECT_TRUE(hp.memoryPrefs.values().empty());
}

// 12000.25 - 12000 = 0.25, and both fractions are exact in binary, so plain equality is fair. A
// balance rounded or cut to whole numbers would fail.
TEST_F(GuiCommandsTest, BuildStationSubtractsExactly) {
    build();
    viewPlanet(planet1);
    state().points = 12000.25;
    gui->Click_Build_Station();
    EXPECT_EQ(state().points, 0.25);
}

TEST_F(GuiCommandsTest, MoveMothershipFliesToHeightFour) {
    build();
    viewPlanet(planet2);
    gui->Click_Move_Mothership();
    const Vec3 p = planet2->gameObject()->position();
    // The target takes x and z from the planet but a fixed height of 4, whatever the planet's own
    // y is.
    EXPECT_EQ(ms->target, (Vec3{p.x, 4.0f, p.z}));
    EXPECT_EQ(plays(gui->audio_click), 1u);
}

TEST_F(GuiCommandsTest, CommandsWithoutACameraStationDoNothing) {
    build();
    // The camera looks at a star system, so there is no planet for the commands to act on. Each
    // must return without moving the ship or touching the starting balance of 13250.
    viewSystem();
    const Vec3 before = ms->target;
    gui->Click_Move_Mothership();
    gui->Click_Build_Station();
    gui->Click_OrderTransport();
    EXPECT_EQ(ms->target, before);
    EXPECT_EQ(state().points, 13250.0);
    EXPECT_EQ(plays(gui->audio_success), 0u);
}

TEST_F(GuiCommandsTest, ZoomOutGoesUpOneLevel) {
    build();
    viewPlanet(planet1);
    gui->Click_ZoomOut();
    EXPECT_EQ(cam->currentPoint, system1->camaraSlot);
    // The second zoom starts from the system view: planet to system first, then system to galaxy,
    // with lastPoint keeping the place just left.
    viewSystem();
    gui->Click_ZoomOut();
    EXPECT_EQ(cam->currentPoint, galaxy->camaraSlot);
    EXPECT_EQ(cam->lastPoint, system1->camaraSlot);
    EXPECT_EQ(plays(gui->audio_move), 2u);
}

TEST_F(GuiCommandsTest, ZoomOutFromGalaxyOnlyPlaysTheSound) {
    build();
    viewGalaxy();
    // A marker value: a handler that started a flight and reset the counter would be noticed
    // below, even though currentPoint stays null.
    cam->counter = 1.0f;
    gui->Click_ZoomOut();
    EXPECT_EQ(plays(gui->audio_move), 1u);
    EXPECT_EQ(cam->currentPoint, nullptr);
    EXPECT_EQ(cam->counter, 1.0f);
}

TEST_F(GuiCommandsTest, ZoomShipFliesToTheShipsStation) {
    build();
    // The ship has no station yet, so the camera gets no destination. The sound still plays, which
    // is why two clicks give two plays at the end.
    gui->Click_ZoomShip();
    EXPECT_EQ(cam->currentPoint, nullptr);
    ms->currentStation = planet2;
    gui->Click_ZoomShip();
    EXPECT_EQ(cam->currentPoint, planet2->camaraSlot);
    EXPECT_EQ(plays(gui->audio_move), 2u);
}

TEST_F(GuiCommandsTest, DialogCommandsOpenBackdropAndPanel) {
    build();
    struct Case {
        const char* name;
        std::function<void()> command;
        GameObject* panel;
    };
    // The panel pointers are read while this table is filled, so it has to come after build().
    const Case cases[] = {
        {"station", [this] { gui->Click_Edit_Station(); }, gui->panel_StationTransports},
        {"mines", [this] { gui->Click_Edit_Mines(); }, gui->panel_PlanetMines},
        {"mothership", [this] { gui->Click_Edit_Mothership(); }, gui->panel_Mothership},
        {"list", [this] { gui->Click_List(); }, gui->panel_SystemList},
        {"research", [this] { gui->Click_Research(); }, gui->panel_Research},
        {"options", [this] { gui->Click_Options(); }, gui->panel_Options},
        {"boost", [this] { gui->Click_Boost(); }, gui->panel_Boost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound count keeps growing over the cases, so each case checks for one more than its
        // own starting number.
        const auto clicks = plays(gui->audio_click);
        c.command();
        EXPECT_TRUE(isShown(gui->panel_Dialogs));
        EXPECT_TRUE(isShown(c.panel));
        EXPECT_TRUE(state().HasDialog);
        EXPECT_EQ(plays(gui->audio_click), clicks + 1);
        // Closing between cases hides the backdrop again; otherwise the next case would find it
        // shown by the previous command and prove nothing.
        gui->CloseDialogs();
        EXPECT_FALSE(isShown(c.panel));
    }
}

TEST_F(GuiCommandsTest, OrderTransportCallsTheShipsToThisStation) {
    build();
    planet1->HasStation = true;
    viewPlanet(planet1);
    // Level 1 puts the second ship in service. The other two levels keep the values build() gave
    // them, and the sound plays once although two ships are sent.
    ms->transportLevel2 = 1;
    gui->Click_OrderTransport();
    EXPECT_EQ(plays(gui->audio_success), 1u);
    EXPECT_EQ(ship1->targetStation, planet1);
    EXPECT_EQ(ship2->targetStation, planet1);
    EXPECT_EQ(ship3->targetStation, nullptr);
}

TEST_F(GuiCommandsTest, CallHomeOnlyTheBoughtShips) {
    build();
    // All three levels are set here so the result doesn't depend on starting values: level 0 means
    // the ship is not bought and must not be called.
    ms->transportLevel1 = 1;
    ms->transportLevel2 = 0;
    ms->transportLevel3 = 0;
    gui->Click_OrderTransportToMS();
    EXPECT_EQ(plays(gui->audio_success), 1u);
    EXPECT_TRUE(ship1->goHome);
    EXPECT_FALSE(ship2->goHome);
    EXPECT_FALSE(ship3->goHome);
}

TEST_F(GuiCommandsTest, BatterySaverToggleHalvesTheFrameRateAndIsSaved) {
    // A store that counts its saves: the choice must reach the disk, not only memory.
    struct CountingStore : MemoryPrefStore {
        int saves = 0;
        // Counts the call and reports success, since the first save already gives 1 > 0.
        bool save() override { return ++saves > 0; }
    } store;
    // The store must be in place before build(), because the toggle takes its first position from
    // the saved choice.
    hp.platform.prefs = &store;
    build();
    EXPECT_FALSE(gui->toggle_batterySaver->isOn);
    EXPECT_EQ(framerate::wanted(store), 60);
    gui->toggle_batterySaver->isOn = true;
    gui->Click_BatterySaverToggle();
    EXPECT_EQ(framerate::wanted(store), 30);
    // The fallback of -1 can't be mistaken for a stored 0 or 1, so a missing key would fail.
    EXPECT_EQ(store.getInt("BATTERY_SAVER", -1), 1);
    EXPECT_EQ(store.saves, 1);
    gui->toggle_batterySaver->isOn = false;
    gui->Click_BatterySaverToggle();
    EXPECT_EQ(framerate::wanted(store), 60);
    EXPECT_EQ(store.saves, 2);
    // The store is a local variable and dies with this test body, while the fixture lives on into
    // teardown, so the pointer must go back first.
    hp.platform.prefs = &hp.memoryPrefs;
}

TEST_F(GuiCommandsTest, MusicToggleStoresVolumeAndLogs) {
    build();
    std::vector<std::string> lines;
    // The view only borrows its text, so each line is copied into a string of its own.
    setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    step();
    ASSERT_TRUE(gui->audio_music->isPlaying());
    gui->toggle_music->isOn = false;
    gui->Click_MusicToggle();
    EXPECT_FLOAT_EQ(hp.memoryPrefs.getFloat("MUSIC_VOL", -1.0f), 0.0f);
    EXPECT_TRUE(gui->audio_music->isPlaying());  // follows on the next step
    step();
    EXPECT_FALSE(gui->audio_music->isPlaying());
    gui->toggle_music->isOn = true;
    gui->Click_MusicToggle();
    EXPECT_FLOAT_EQ(hp.memoryPrefs.getFloat("MUSIC_VOL", -1.0f), 0.3f);
    step();
    EXPECT_TRUE(gui->audio_music->isPlaying());
    setLogSink({});
    // Must stop the test on a wrong count, as the next two checks index the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("false"), std::string::npos);
    EXPECT_NE(lines[1].find("true"), std::string::npos);
}

TEST_F(GuiCommandsTest, CloseHintsHidesOnlyTheHint) {
    build();
    gui->ShowHint("x");
    gui->Click_Options();
    gui->Click_CloseHints();
    EXPECT_FALSE(isShown(gui->panel_Hint));
    EXPECT_TRUE(isShown(gui->panel_Options));
    // One click is from opening the options and one from closing the hint; ShowHint itself plays
    // none.
    EXPECT_EQ(plays(gui->audio_click), 2u);
}

TEST_F(GuiCommandsTest, ExitSavesRemindsAndQuits) {
    build();
    // Creating the display already schedules reminders, so they are dropped to let the count of 3
    // below cover only those set on exit.
    hp.notifications.scheduled.clear();
    hp.clock.advance(3600);
    planet1->HasStation = true;
    gui->Click_Exit();
    EXPECT_TRUE(hp.device.quitRequested);
    EXPECT_FALSE(hp.memoryPrefs.values().empty());
    ASSERT_EQ(hp.notifications.scheduled.size(), 3u);
    EXPECT_EQ(hp.notifications.scheduled[0].due, DateTime::fromParts(2026, 12, 23, 11, 0, 0));
}

TEST_F(GuiCommandsTest, ExitWithoutNotificationServiceStillQuits) {
    build();
    // Switched off after creation, so only the exit path meets the missing service; quitting must
    // not depend on it.
    hp.notifications.available = false;
    gui->Click_Exit();
    EXPECT_TRUE(hp.device.quitRequested);
}

}  // namespace
}  // namespace vantorum::testing
