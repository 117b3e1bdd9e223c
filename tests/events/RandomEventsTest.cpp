// The random-event roll of the display, its station pick and the pirates dialog.

#include <map>

#include "events/EventScene.h"
#include "platform/Random.h"
#include "ui/LocalizationScript.h"

namespace vantorum::testing {
namespace {

// Adds helpers that force a chosen event through the real generator instead of a stub. A roll of 0
// or 4 means pirates, 1 a fire, 2 a party and 3 found points.
class RandomEvents : public EventScene {
  protected:
    /// The first seed whose first draw in [0, 5) is `roll`.
    static std::uint64_t seedRolling(int roll) {
        // The search has no other end, so roll must lie in 0 to 4; a different value would loop
        // forever.
        for (std::uint64_t seed = 1;; ++seed) {
            Random probe(seed);
            if (probe.range(0, 5) == roll) return seed;
        }
    }

    static std::string with(std::string text, const std::string& value) {
        // Fills in the first placeholder only, and returns a text without one unchanged.
        const auto at = text.find("{0}");
        if (at != std::string::npos) text.replace(at, 3, value);
        return text;
    }

    void roll(int r) {
        // Reseeding directly before the call makes the event kind the first draw. This needs at
        // least three conquered planets, as below that no kind is drawn.
        hp.random.reseed(seedRolling(r));
        gui->showRandomEvent();
    }
};

TEST_F(RandomEvents, BelowThreeConqueredEveryCheckIsThePiratesDialog) {
    state().conqueredPlanets = 2;
    stations[0]->HasStation = true;
    hp.random.reseed(11);
    // The reference runs along for all ten rounds, so a single extra draw in one round would throw
    // off the intervals after it.
    Random ref(11);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        hideDialogs();
        // The serial goes up with each start, so it tells a fresh alarm from one still playing
        // since the last round.
        const auto alarms = alarm->playSerial();
        raidCheck();
        EXPECT_TRUE(shown(gui->panel_Dialogs));
        EXPECT_TRUE(shown(gui->panel_Pirates));
        EXPECT_FALSE(shown(gui->panel_Event));
        EXPECT_EQ(alarm->playSerial(), alarms + 1);
        // No roll is drawn: only the next interval.
        EXPECT_EQ(pirates->attackCheckTimer, float(ref.range(120, 1200)));
    }
    EXPECT_EQ(stations[0]->timer_fire, 0.0f);
    EXPECT_EQ(stations[0]->timer_party, 0.0f);
}

TEST_F(RandomEvents, RollsZeroAndFourOpenThePiratesDialog) {
    state().conqueredPlanets = 3;
    stations[0]->HasStation = true;
    for (int r : {0, 4}) {
        SCOPED_TRACE(r);
        hideDialogs();
        // Opened beforehand, so that finding it closed shows the roll closed it.
        gui->panel_Event->setActive(true);
        roll(r);
        EXPECT_TRUE(shown(gui->panel_Dialogs));
        EXPECT_TRUE(shown(gui->panel_Pirates));
        EXPECT_FALSE(shown(gui->panel_Event));
        EXPECT_EQ(rig->currentPoint, galaxySlot);
    }
}

TEST_F(RandomEvents, FindAddsAThousandTimesTheIdleRateWithoutGrouping) {
    state().conqueredPlanets = 3;
    struct Case {
        const char* language;
        double idlerate;
        const char* shownAmount;
        double added;
    };
    // The amount is idlerate times 1000: 12.5 gives 12500 with no thousands separator in either
    // language, and 3.0000625 gives 3000.0625, written with a decimal comma in German.
    for (const Case c :
         {Case{"English", 12.5, "12500", 12500.0}, Case{"German", 12.5, "12500", 12500.0},
          Case{"English", 1.25, "1250", 1250.0},
          Case{"German", 3.0000625, "3000,0625", 3000.0625}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.shownAmount);
        hp.device.language = c.language;
        state().idlerate = c.idlerate;
        state().points = 1000.0;
        hideDialogs();
        gui->panel_Mothership->setActive(true);
        // Blue is neither the default nor the money colour the test expects, so the event itself
        // must have set the title.
        gui->title_event->color = Color{0, 0, 1, 1};
        roll(3);
        EXPECT_EQ(state().points, 1000.0 + c.added);
        EXPECT_EQ(gui->text_event->text,
                  with(LocalizationScript::Event_Found(hp.platform), c.shownAmount));
        EXPECT_EQ(gui->title_event->color, GuiScript::MONEYCOLOR);
        EXPECT_TRUE(shown(gui->panel_Dialogs));
        EXPECT_TRUE(shown(gui->panel_Event));
        EXPECT_FALSE(shown(gui->panel_Mothership));
        EXPECT_FALSE(shown(gui->panel_Pirates));
        EXPECT_EQ(rig->currentPoint, galaxySlot);  // the camera stays
    }
}

TEST_F(RandomEvents, FireAndPartyRestartAtOneHundredTwentyAndFlyThere) {
    state().conqueredPlanets = 4;
    StationScript* s = stations[1];
    // The only built station, so the random pick is certain to land on it.
    s->HasStation = true;
    struct Case {
        int roll;
        // Pointers to the timer member and the text function let one loop body check both events.
        float StationScript::*timer;
        std::string (*text)(const Platform&);
        Color title;
    };
    for (const Case c :
         {Case{1, &StationScript::timer_fire, &LocalizationScript::Event_Fire, Color{1, 0, 0, 1}},
          Case{2, &StationScript::timer_party, &LocalizationScript::Event_Party,
               Color{1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.roll);
        hideDialogs();
        // The fire case leaves the camera at the station; moving it back gives the party case the
        // same starting point.
        rig->MoveTo(galaxySlot);
        s->*c.timer = 50.0f;  // already running: restarted, not extended
        roll(c.roll);
        EXPECT_EQ(s->*c.timer, 120.0f);
        EXPECT_EQ(gui->text_event->text, with(c.text(hp.platform), s->UniqueName));
        EXPECT_EQ(gui->title_event->color, c.title);
        EXPECT_TRUE(shown(gui->panel_Dialogs));
        EXPECT_TRUE(shown(gui->panel_Event));
        EXPECT_EQ(rig->lastPoint, galaxySlot);
        EXPECT_EQ(rig->currentPoint, s->camaraSlot);
        EXPECT_EQ(rig->counter, 0.0f);
    }
    EXPECT_EQ(s->timer_fire, 120.0f);  // the party left the fire alone
}

TEST_F(RandomEvents, StrickenStationIsABuiltOneInAShownSystem) {
    stations[0]->HasStation = true;
    stations[2]->HasStation = true;
    stations[4]->HasStation = true;                         // system 2 ...
    stations[4]->gameObject()->parent()->setActive(false);  // ... still locked
    std::map<StationScript*, int> picks;
    // An even pick gives about 200 each with a standard deviation of 10, so the limit of 150 lies
    // five deviations below.
    for (int i = 0; i < 400; ++i) ++picks[gui->getRandomStation()];
    // Has to come before the lookups below, because operator[] on a map adds a missing key and
    // would change the size.
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_GT(picks[stations[0]], 150);
    EXPECT_GT(picks[stations[2]], 150);
}

TEST_F(RandomEvents, StationPickDrawsOneIndexOverTheBuiltStations) {
    for (int i : {0, 1, 3, 4}) stations[i]->HasStation = true;
    hp.random.reseed(21);
    Random ref(21);
    // Keeps the order of stations and skips the unbuilt number 2, so a drawn index of 2 means
    // stations[3]. The upper bound of range is exclusive, hence 4 for four entries.
    const StationScript* built[] = {stations[0], stations[1], stations[3], stations[4]};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gui->getRandomStation(), built[ref.range(0, 4)]);
}

TEST_F(RandomEvents, ShowPiratesClosesOtherDialogsFirst) {
    gui->panel_Dialogs->setActive(true);
    gui->panel_Event->setActive(true);
    gui->ShowPirates();
    EXPECT_FALSE(shown(gui->panel_Event));
    EXPECT_TRUE(shown(gui->panel_Dialogs));
    EXPECT_TRUE(shown(gui->panel_Pirates));
    EXPECT_TRUE(state().HasDialog);
}

TEST_F(RandomEvents, PayingLeavesEightyPercentRoundedHalfToEven) {
    struct Case {
        double before, after;
    };
    // The ties show the rounding: 3.125 leaves 2.5 and becomes 2, 4.375 leaves 3.5 and becomes 4,
    // 1.875 leaves 1.5 and becomes 2. 1234567 leaves 987653.6, an ordinary round up. The last case
    // lies far above 2^53, where a double has no fraction left to round.
    for (const Case c :
         {Case{1500, 1200}, Case{10, 8}, Case{0, 0}, Case{3.125, 2}, Case{4.375, 4}, Case{1.875, 2},
          Case{1234567.0, 987654.0}, Case{9.223372036854776e17, 7.378697629483822e17}}) {
        SCOPED_TRACE(c.before);
        gui->panel_Dialogs->setActive(true);
        gui->panel_Pirates->setActive(true);
        state().points = c.before;
        const auto clicks = clickSound->playSerial();
        gui->Click_PiratesPay();
        EXPECT_EQ(state().points, c.after);
        EXPECT_FALSE(shown(gui->panel_Pirates));
        EXPECT_FALSE(shown(gui->panel_Dialogs));
        EXPECT_EQ(clickSound->playSerial(), clicks + 1);
    }
}

}  // namespace
}  // namespace vantorum::testing
