// The display's refresh: labels, context buttons, indicators, rank icons, the idle check,
// the back key and the music.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiSceneFixture.h"
#include "ui/FrameRate.h"

namespace vantorum::testing {
namespace {

// Checks that the display is derived from the game state: tests set balance, camera view,
// mothership station or stored settings, run step() or update(), and read back labels, colours and
// visibility. step() stands for fixed time steps, while update() stands for a drawn frame, and the
// back key has to work through either. Initial toggle positions are read when the scene is built,
// so tests of them prepare the store before build(). Those that loop over such cases drop the
// scene after each round.
class GuiDisplayTest : public GuiSceneFixture {};

// PlanetBuilt and PlanetFree both look at planet1 and differ only in whether it has a station.
enum class View { Galaxy, System, PlanetBuilt, PlanetFree };
// Here is planet1, Elsewhere is planet2, and Nowhere is a null station, as while the ship is in
// flight.
enum class Ship { Here, Elsewhere, Nowhere };

// One row of the visibility table. The flags are matched by position with the object list in the
// test, so each row needs exactly ten of them in that order; the index is not checked.
struct VisibilityCase {
    const char* name;
    View view;
    Ship ship;
    // Goes into stationmultiplier, the total of stations built, and is independent of the
    // HasStation flags of the two planets.
    int stationsBuilt;
    // zoomOut, zoomShip, editStation, editMines, build, order, editMS, orderMS, move, icon0
    std::vector<bool> shown;
    const char* planetName;
};

// The rows show how conditions combine. Building needs a free planet with the ship there, and
// moving needs a viewed planet where the ship is not. The two mothership buttons need the ship
// there plus at least one station anywhere: on a free planet they are hidden with a total of 0 and
// shown with 1. Zooming to the ship needs it parked at some station, even in the galaxy view.
TEST_F(GuiDisplayTest, ContextButtonsFollowCameraAndMothership) {
    const std::vector<VisibilityCase> cases = {
        {"galaxy, ship parked",
         View::Galaxy,
         Ship::Here,
         1,
         {false, true, false, false, false, false, false, false, false, false},
         ""},
        {"galaxy, ship in flight",
         View::Galaxy,
         Ship::Nowhere,
         1,
         {false, false, false, false, false, false, false, false, false, false},
         ""},
        {"star system",
         View::System,
         Ship::Here,
         1,
         {true, true, false, false, false, false, false, false, false, false},
         ""},
        {"built planet, ship here",
         View::PlanetBuilt,
         Ship::Here,
         1,
         {true, true, true, true, false, true, true, true, false, true},
         "Planet  A-1"},
        {"built planet, ship elsewhere",
         View::PlanetBuilt,
         Ship::Elsewhere,
         1,
         {true, true, true, true, false, true, false, false, true, true},
         "Planet  A-1"},
        {"free planet, ship here, nothing built",
         View::PlanetFree,
         Ship::Here,
         0,
         {true, true, false, false, true, false, false, false, false, true},
         "Planet  A-1"},
        {"free planet, ship here, a station elsewhere",
         View::PlanetFree,
         Ship::Here,
         1,
         {true, true, false, false, true, false, true, true, false, true},
         "Planet  A-1"},
        {"free planet, ship elsewhere",
         View::PlanetFree,
         Ship::Elsewhere,
         1,
         {true, true, false, false, false, false, false, false, true, true},
         "Planet  A-1"},
        {"free planet, ship nowhere",
         View::PlanetFree,
         Ship::Nowhere,
         1,
         {true, false, false, false, false, false, false, false, true, true},
         "Planet  A-1"},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all rows, so every input is written again each time and nothing
        // carries over from the row before.
        planet1->HasStation = c.view == View::PlanetBuilt;
        planet2->HasStation = true;
        state().stationmultiplier = c.stationsBuilt;
        switch (c.view) {
            case View::Galaxy:
                viewGalaxy();
                break;
            case View::System:
                viewSystem();
                break;
            // Covers both planet views; the station flag set above already tells them apart.
            default:
                viewPlanet(planet1);
                break;
        }
        ms->currentStation = c.ship == Ship::Here        ? planet1
                             : c.ship == Ship::Elsewhere ? planet2
                                                         : nullptr;
        // Visibility is worked out during the step, so all inputs must be set before it.
        step();
        // Same order as the flags in VisibilityCase. The last entry is the first rank icon, which
        // stands for the whole row of icons here.
        const std::vector<GameObject*> objs = {
            gui->button_zoomOut,        gui->button_zoomShip,         gui->button_editStation,
            gui->button_editMines,      gui->button_buildStation,     gui->button_orderTransport,
            gui->button_editMothership, gui->button_orderTransportMS, gui->button_moveMothership,
            gui->stoneIcons[0]};
        for (size_t i = 0; i < objs.size(); ++i)
            EXPECT_EQ(isShown(objs[i]), c.shown[i]) << objs[i]->name();
        EXPECT_EQ(gui->label_planetName->text, c.planetName);
    }
}

TEST_F(GuiDisplayTest, SameStationComparesIdentityText) {
    build();
    // A second slot object with the same identity counts as the same station.
    planet2->UniqueID = planet1->UniqueID;
    viewPlanet(planet1);
    ms->currentStation = planet2;
    step();
    // Two different objects with equal UniqueID give the "ship is here" result: build is offered
    // and move is not. Comparing pointers would give the opposite.
    EXPECT_TRUE(isShown(gui->button_buildStation));
    EXPECT_FALSE(isShown(gui->button_moveMothership));
}

TEST_F(GuiDisplayTest, BuildCaptionAndColourAroundThePrice) {
    struct Case {
        double points;
        Color color;
    };
    build();
    viewPlanet(planet1);
    ms->currentStation = planet1;
    const double price = planet1->getStationCost();
    // The caption below is a literal with 12,000 in it, so a changed price should stop the test
    // here with a clear message.
    ASSERT_EQ(price, 12000.0);
    // 11999 is too little and shows red; 12000 and 12001 show the money colour. The switch lies at
    // the same inclusive limit the build command uses.
    for (const Case& c : {Case{price - 1, kRedColor}, Case{price, GuiScript::MONEYCOLOR},
                          Case{price + 1, GuiScript::MONEYCOLOR}}) {
        SCOPED_TRACE(c.points);
        state().points = c.points;
        step();
        // The text shows the price and not the balance, so it is the same in all three cases.
        EXPECT_EQ(buildCaption->text, "Build Station\n\u2605 12,000");
        EXPECT_EQ(buildCaption->color, c.color);
    }
}

TEST_F(GuiDisplayTest, BuildCaptionOnGermanDevice) {
    // Set before build(), so the scene is created on a device that already reports German. Both
    // the wording and the thousands separator change: 36.000 instead of 36,000.
    hp.device.language = "German";
    build();
    viewPlanet(planet2);
    ms->currentStation = planet2;
    step();
    EXPECT_EQ(buildCaption->text, "Raumstation bauen\n\u2605 36.000");
}

TEST_F(GuiDisplayTest, UpgradeIndicatorsFollowTheTestsAndStayWhenButtonHidden) {
    build();
    planet1->HasStation = true;
    viewPlanet(planet1);
    ms->currentStation = planet1;
    // Without at least one station the mothership button, and its mark with it, would not be
    // shown.
    state().stationmultiplier = 1;
    state().points = 1e12;
    step();
    EXPECT_TRUE(isShown(gui->upgradeIndicator_Mines));
    EXPECT_TRUE(isShown(gui->upgradeIndicator_Station));
    EXPECT_TRUE(isShown(gui->upgradeIndicator_Mothership));
    state().points = 0;
    step();
    // Reads the mark's own flag, because a mark could also be out of sight merely through a hidden
    // parent.
    EXPECT_FALSE(gui->upgradeIndicator_Mines->activeSelf());
    EXPECT_FALSE(gui->upgradeIndicator_Station->activeSelf());
    EXPECT_FALSE(gui->upgradeIndicator_Mothership->activeSelf());
    // With the buttons hidden the marks keep their last state.
    state().points = 1e12;
    // The balance is large again, so the marks would turn on if they were still refreshed. Staying
    // off shows that the refresh skips them while their buttons are hidden.
    viewGalaxy();
    step();
    EXPECT_FALSE(gui->upgradeIndicator_Mines->activeSelf());
    EXPECT_FALSE(gui->upgradeIndicator_Station->activeSelf());
    EXPECT_FALSE(gui->upgradeIndicator_Mothership->activeSelf());
}

// Six ranks share a colour, and the icons count up within it: icons = (rank - 1) % 6 + 1, colour
// group = (rank - 1) / 6. Rank 20 gives 19 % 6 + 1 = 2 icons in group 3, the fourth colour. The
// cases sit on both sides of the group borders, such as 6 and 7.
TEST_F(GuiDisplayTest, RankIconsCountAndColour) {
    struct Case {
        int rank;
        int icons;
        Color color;
    };
    const Case cases[] = {
        {1, 1, {0.3f, 0.3f, 0.3f, 1.0f}},  {6, 6, {0.3f, 0.3f, 0.3f, 1.0f}},
        {7, 1, {0.9f, 0.9f, 0.9f, 1.0f}},  {12, 6, {0.9f, 0.9f, 0.9f, 1.0f}},
        {13, 1, {1.0f, 0.7f, 0.0f, 1.0f}}, {20, 2, {0.2f, 1.0f, 0.8f, 1.0f}},
        {24, 6, {0.2f, 1.0f, 0.8f, 1.0f}},
    };
    build();
    viewPlanet(planet1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // The rank is read from the planet's costmultiplier; there is no separate field for it
        // here.
        planet1->costmultiplier = c.rank;
        step();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(isShown(gui->stoneIcons[i]), i < c.icons) << i;
            // The colour is checked on all six icons, so the hidden ones must be painted too.
            EXPECT_EQ(gui->stoneIcons[i]->get<Image>()->color, c.color) << i;
        }
    }
    // Without a station the icons hide and keep their colour.
    viewSystem();
    step();
    // The last case was rank 24, so its colour is the one that must remain.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(isShown(gui->stoneIcons[i]));
        EXPECT_EQ(gui->stoneIcons[i]->get<Image>()->color, (Color{0.2f, 1.0f, 0.8f, 1.0f}));
    }
}

// Halves round up: 1234567.5 becomes 1,234,568, and 100.5 becomes 101, where rounding to the even
// number would give 100. The boost label is empty only at zero time: 0.3 s still reads "0 sec". It
// has no thousands separator either, so 1500 stays plain.
TEST_F(GuiDisplayTest, BalanceRateAndBoostLabels) {
    struct Case {
        const char* language;
        double points;
        double idlerate;
        float boost;
        const char* pointsText;
        const char* idleText;
        const char* boostText;
    };
    const Case cases[] = {
        {"English", 13250, 10, 0.0f, "\u2605 13,250", "Idle Revenue:  10 \u2605/s", ""},
        {"English", 1234567.5, 100.5, 0.3f, "\u2605 1,234,568", "Idle Revenue:  101 \u2605/s",
         "0 sec"},
        {"English", 0, 1, 899.6f, "\u2605 0", "Idle Revenue:  1 \u2605/s", "900 sec"},
        {"German", 1234567, 2500, 1500.0f, "\u2605 1.234.567", "Idle-Einkommen:  2.500 \u2605/s",
         "1500 sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointsText);
        hp.device.language = c.language;
        // A new scene per case, so each starts with its own language and no text left from the
        // previous one.
        build();
        state().points = c.points;
        state().idlerate = c.idlerate;
        state().remainingBosstTime = c.boost;
        step();
        EXPECT_EQ(gui->label_points->text, c.pointsText);
        EXPECT_EQ(gui->label_points2->text, c.pointsText);
        EXPECT_EQ(gui->label_pointsIdle->text, c.idleText);
        EXPECT_EQ(gui->label_currentBoostTime->text, c.boostText);
        // Drops the scene before the next build(); gui must not be used after this until then.
        scene.reset();
    }
}

TEST_F(GuiDisplayTest, HintAfterOneSecondWithoutIdleRevenue) {
    build();
    // A fixed step is 0.02 s, so 45 steps are 0.9 s, just before the limit, and ten more make 1.1
    // s, just past it. The margin keeps float rounding from deciding the result.
    step(45);
    EXPECT_FALSE(isShown(gui->panel_Hint));
    step(10);
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_FALSE(isShown(gui->panel_idlepoints));
    // The hint is shown without the backdrop, so it does not count as a dialog.
    EXPECT_FALSE(isShown(gui->panel_Dialogs));
    EXPECT_FALSE(state().HasDialog);
    // The countdown is parked at 100 after firing, which keeps the check from running again on the
    // following steps.
    EXPECT_EQ(gui->idleDialogTime, 100.0f);
    EXPECT_EQ(gui->label_Hint->text, "Fly to a planet and build a station.");
}

TEST_F(GuiDisplayTest, IdleDialogAfterOneSecondWithIdleRevenue) {
    build();
    state().collectedIdlePoints = 5000;
    step(45);
    EXPECT_FALSE(isShown(gui->panel_idlepoints));
    step(10);
    EXPECT_TRUE(isShown(gui->panel_Dialogs));
    EXPECT_TRUE(isShown(gui->panel_idlepoints));
    EXPECT_FALSE(isShown(gui->panel_Hint));
    EXPECT_EQ(gui->label_pointsRevenue->text, "\u2605 5,000");
    EXPECT_TRUE(state().HasDialog);
    // Parked: collecting and waiting does not reopen it.
    gui->Click_CollectIdle();
    state().collectedIdlePoints = 700;
    // 200 steps are 4 s, well past the one-second delay, so a countdown that was still running
    // would have opened the panel.
    step(200);
    EXPECT_FALSE(isShown(gui->panel_idlepoints));
    // Until something sets the countdown back.
    gui->ShowIdleDialog();
    // Again 1.1 s, enough for the restarted one-second countdown. The label must now show the 700
    // added since, not the 5,000 collected before.
    step(55);
    EXPECT_TRUE(isShown(gui->panel_idlepoints));
    EXPECT_EQ(gui->label_pointsRevenue->text, "\u2605 700");
}

TEST_F(GuiDisplayTest, NegativeIdleAmountOpensTheHint) {
    build();
    // Only an amount above zero counts as revenue. A test for "not zero" would open the idle panel
    // with a negative sum.
    state().collectedIdlePoints = -40;
    step(55);
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_FALSE(isShown(gui->panel_idlepoints));
}

// The key opens the options and closes nothing, so the research panel stays open with them.
TEST_F(GuiDisplayTest, BackKeyOpensOptionsOnTopOfOpenDialogs) {
    build();
    gui->Click_Research();
    const auto clicks = plays(gui->audio_click);
    // A frame with two fixed steps: one press, one command.
    hp.platform.backKeyDown = true;
    // The key reads as down in both fixed steps and in the update that follows, so a handler
    // acting on each look would play three clicks instead of one.
    step(2);
    gui->update(0.04f);
    hp.platform.backKeyDown = false;
    EXPECT_TRUE(isShown(gui->panel_Options));
    EXPECT_TRUE(isShown(gui->panel_Research));
    EXPECT_TRUE(isShown(gui->panel_Dialogs));
    EXPECT_EQ(plays(gui->audio_click), clicks + 1);
    // With the key released, a further step and frame must add nothing; a press left pending would
    // show up here.
    step();
    gui->update(0.02f);
    EXPECT_EQ(plays(gui->audio_click), clicks + 1);
}

TEST_F(GuiDisplayTest, BackKeyInAFrameWithoutFixedStep) {
    build();
    hp.platform.backKeyDown = true;
    // 0.01 s is shorter than a fixed step, so no step runs in this frame. The press must be
    // handled by update() alone or it would be lost.
    gui->update(0.01f);
    hp.platform.backKeyDown = false;
    EXPECT_TRUE(isShown(gui->panel_Options));
    EXPECT_TRUE(state().HasDialog);
    EXPECT_EQ(plays(gui->audio_click), 1u);
}

TEST_F(GuiDisplayTest, MusicFollowsTheStoredVolume) {
    build();
    step();
    EXPECT_TRUE(gui->audio_music->isPlaying());
    EXPECT_FLOAT_EQ(gui->audio_music->volume, 0.3f);
    // Written straight to the store, without the toggle's handler, to show that the display reads
    // the volume again on each step.
    hp.memoryPrefs.setFloat("MUSIC_VOL", 0.0f);
    step();
    EXPECT_FALSE(gui->audio_music->isPlaying());
    EXPECT_FLOAT_EQ(gui->audio_music->volume, 0.0f);
    // Taken while the music is stopped, so the check at the end counts only starts made after the
    // volume returns. Two steps are run to catch a restart on every step.
    const auto serial = plays(gui->audio_music);
    hp.memoryPrefs.setFloat("MUSIC_VOL", 0.3f);
    step();
    step();
    EXPECT_TRUE(gui->audio_music->isPlaying());
    EXPECT_EQ(plays(gui->audio_music), serial + 1);  // restarted once, not every step
}

TEST_F(GuiDisplayTest, MusicToggleAtCreationFollowsStoredVolume) {
    struct Case {
        bool stored;
        float volume;
        bool on;
    };
    // With nothing stored the music is on. A stored 0 turns the toggle off, and any positive
    // volume turns it on, even 0.05, which is below the usual 0.3.
    for (const Case& c : {Case{false, 0.0f, true}, Case{true, 0.0f, false}, Case{true, 0.3f, true},
                          Case{true, 0.05f, true}}) {
        SCOPED_TRACE(c.volume);
        // Empties the store so a volume from the previous case can't pass for a new game.
        hp.memoryPrefs.replaceAll({});
        if (c.stored) hp.memoryPrefs.setFloat("MUSIC_VOL", c.volume);
        build();
        EXPECT_EQ(gui->toggle_music->isOn, c.on);
        scene.reset();
    }
}

TEST_F(GuiDisplayTest, BatterySaverToggleAtCreationFollowsTheSavedChoice) {
    struct Case {
        const char* stored;  // nullptr: a new game
        bool on;
    };
    // A missing choice and a stored 0 must give the same result: saver off and 60 frames per
    // second. Only a stored 1 gives 30.
    for (const Case& c : {Case{nullptr, false}, Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        hp.memoryPrefs.replaceAll({});
        // A null pointer means the key is not written at all, which differs from storing 0.
        if (c.stored) hp.memoryPrefs.setInt("BATTERY_SAVER", std::stoi(c.stored));
        build();
        EXPECT_EQ(gui->toggle_batterySaver->isOn, c.on);
        EXPECT_EQ(framerate::wanted(hp.memoryPrefs), c.on ? 30 : 60);
        scene.reset();
    }
}

TEST_F(GuiDisplayTest, CreationPublishesTheDisplay) {
    // Creation alone must publish the display in the shared state and schedule the three
    // reminders, so no step is run.
    build();
    EXPECT_EQ(state().gui, gui);
    EXPECT_EQ(gui->APPLINK_PLAYSTORE,
              "https://play.google.com/store/apps/details?id=com.vantorum.game");
    EXPECT_EQ(hp.notifications.scheduled.size(), 3u);
}

TEST_F(GuiDisplayTest, CloseDialogsHidesPanelsButNotHintOrPages) {
    build();
    gui->ShowHint("hello");
    // Opened one after another without closing, since OpenDialog leaves earlier panels open; a
    // single CloseDialogs must then clear them all.
    for (GameObject* p :
         {gui->panel_PlanetMines, gui->panel_StationTransports, gui->panel_Mothership,
          gui->panel_Options, gui->panel_idlepoints, gui->panel_Boost, gui->panel_Pirates,
          gui->panel_Research, gui->panel_Event, gui->panel_RateAndShare, gui->panel_SystemList})
        gui->OpenDialog(p);
    // The test turns this page on itself, so finding it active at the end shows that closing
    // leaves the pages inside the rating panel alone.
    gui->panel_RateAndShare_mail->setActive(true);
    EXPECT_TRUE(state().HasDialog);
    gui->CloseDialogs();
    EXPECT_FALSE(state().HasDialog);
    // Each panel's own flag must be off. With only the backdrop hidden, a panel could seem closed
    // and reappear with the next dialog.
    for (GameObject* p : {gui->panel_Dialogs, gui->panel_PlanetMines, gui->panel_StationTransports,
                          gui->panel_Mothership, gui->panel_Options, gui->panel_idlepoints,
                          gui->panel_Boost, gui->panel_Pirates, gui->panel_Research,
                          gui->panel_Event, gui->panel_RateAndShare, gui->panel_SystemList})
        EXPECT_FALSE(p->activeSelf()) << p->name();
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_TRUE(gui->panel_RateAndShare_question->activeSelf());
    EXPECT_TRUE(gui->panel_RateAndShare_mail->activeSelf());
}

// HasDialog follows the backdrop's actual state and not just calls to OpenDialog and CloseDialogs.
// It is picked up by update() when shown and by step() when hidden, so both paths are covered.
TEST_F(GuiDisplayTest, HasDialogTracksBackdropShownDirectly) {
    build();
    gui->panel_Dialogs->setActive(true);
    gui->update(0.016f);
    EXPECT_TRUE(state().HasDialog);
    gui->panel_Dialogs->setActive(false);
    step();
    EXPECT_FALSE(state().HasDialog);
}

}  // namespace
}  // namespace vantorum::testing
