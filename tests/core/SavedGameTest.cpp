// The saved game: defaults, the round trip of every key, idle revenue at start and on
// resume, and reading saves written under another culture or damaged.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/GalaxyScript.h"
#include "core/SavedNumber.h"
#include "platform/Log.h"
#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

// Starts scenes over one preference store that outlives them, so that a second start sees only
// what was written to it. Tests either write keys by hand and start once, or play, save or pause,
// drop the scene and start again. Loading works out idle revenue from the stored time stamp and
// rate; resuming does the same from the moment of the pause, and both add to the revenue still
// waiting. Messages about unusable values are caught in a log, so a test can tell a default taken
// silently from one that was reported.
class SavedGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogSink([this](std::string_view l) { log.emplace_back(l); });
    }
    // The sink captures this fixture, so it must be removed before the fixture is destroyed, or a
    // later message would write into a dead object.
    void TearDown() override { setLogSink({}); }

    /// A fresh start of the game over `prefs`, `secondsLater` after 2026-12-22 10:00.
    std::unique_ptr<IncomeScene> startOver(double secondsLater = 0.0) {
        auto g = std::make_unique<IncomeScene>(&prefs);
        // The clock moves before start(), because start() measures the absence against it.
        g->hp.clock.advance(secondsLater);
        g->start();
        return g;
    }

    // A time stamp in the form the save uses: ticks as decimal text. A negative argument gives a
    // stamp ahead of the clock, as after the device's clock was set back.
    static std::string ticksAgo(double seconds) {
        return std::to_string(
            DateTime::fromParts(2026, 12, 22, 10, 0, 0).addSeconds(-seconds).ticks);
    }

    // Shared by each scene a test starts. A test's scenes are locals holding a pointer to it, so
    // they are gone before it is.
    MemoryPrefStore prefs;
    std::vector<std::string> log;
};

TEST_F(SavedGameTest, EmptyStoreIsANewGame) {
    auto g = startOver();
    EXPECT_EQ(g->state().points, 13250.0);
    EXPECT_EQ(g->state().stationmultiplier, 0);
    EXPECT_EQ(g->state().technologyLevel_Mines, 1);
    EXPECT_EQ(g->state().technologyLevel_Engines, 1);
    EXPECT_EQ(g->state().technologyLevel_Ships, 1);
    EXPECT_EQ(g->state().collectedIdlePoints, 0);
    EXPECT_EQ(g->galaxy->lastSession.ticks, 0);
    for (auto& sys : g->stations)
        for (StationScript* s : sys) {
            EXPECT_FALSE(s->HasStation);
            EXPECT_EQ(s->mineLevel1, 1);
            EXPECT_EQ(s->transportLevel1, 1);
        }
    EXPECT_EQ(g->mothership->transportLevel1, 1);
    EXPECT_EQ(g->mothership->transportLevel2, 0);
    EXPECT_EQ(g->mothership->transportLevel3, 0);
    EXPECT_EQ(g->mothership->gunsLevel, 1);
    EXPECT_EQ(g->mothership->gameObject()->position(), (Vec3{0.0f, 4.0f, 0.0f}));
    EXPECT_EQ(g->mothership->target, (Vec3{0.0f, 4.0f, 0.0f}));
    // Missing keys are normal in a new game and are not reported; only values that are present but
    // unusable leave a line.
    EXPECT_TRUE(log.empty());
}

TEST_F(SavedGameTest, EveryKeyRoundTrips) {
    {
        auto g = startOver();
        g->frame(0.02f);  // hides systems 2..6
        // Puts the clock at exactly 10:00, so the saved stamp equals ticksAgo(0) and the second
        // start, 60 s later, measures a whole minute.
        g->hp.clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        g->state().points = 98765.25;
        g->state().stationmultiplier = 3;
        g->state().technologyLevel_Mines = 2;
        g->state().technologyLevel_Engines = 3;
        g->state().technologyLevel_Ships = 4;
        StationScript& s = g->station(1, 2);
        s.HasStation = true;
        s.planetCargo = 12.5;
        s.stationCargo = 0.1;
        s.transportLevel1 = 2;
        s.transportLevel2 = 3;
        s.transportLevel3 = 4;
        s.mineLevel1 = 5;
        s.mineLevel2 = 6;
        s.mineLevel3 = 7;
        // The rate does not follow the levels by itself at this point. It is recomputed before
        // saving so that the stored rate includes the new mines.
        GalaxyScript::UpdateIdleRate(g->scene());
        MothershipScript& ms = *g->mothership;
        ms.transportLevel1 = 2;
        ms.transportLevel2 = 1;
        ms.transportLevel3 = 3;
        ms.gunsLevel = 5;
        ms.gameObject()->setPosition(Vec3{1.5f, 4.0f, -2.25f});
        ms.target = Vec3{40.0f, 4.0f, 0.125f};
        g->state().Save();

        EXPECT_EQ(prefs.getString("points", ""), "98765.25");
        EXPECT_EQ(prefs.getString("idlerate", ""), "205.5");  // (48 + 365 + 1632) / 10 + 1
        EXPECT_EQ(prefs.getString("lastSession", ""), ticksAgo(0));
        // A built station is written as 100 and an unbuilt one as 0. The cost multiplier saved for
        // station 1-2 is its rank, 2.
        EXPECT_EQ(prefs.getInt("STAT-1-2-HasStation", -1), 100);
        EXPECT_EQ(prefs.getString("STAT-1-2-stationCargo", ""), "0.1");
        EXPECT_EQ(prefs.getInt("STAT-1-2-costmultiplier", -1), 2);
        EXPECT_EQ(prefs.getInt("STAT-1-1-HasStation", -1), 0);
        EXPECT_FALSE(prefs.hasKey("STAT-2-1-HasStation")) << "hidden systems are not written";
        EXPECT_EQ(prefs.getFloat("MS-z", 0.0f), -2.25f);
    }
    // The first scene ended with its block, so everything checked from here on came through the
    // store.
    auto g = startOver(60.0);
    EXPECT_EQ(g->state().points, 98765.25);
    EXPECT_EQ(g->state().stationmultiplier, 3);
    EXPECT_EQ(g->state().technologyLevel_Mines, 2);
    EXPECT_EQ(g->state().technologyLevel_Engines, 3);
    EXPECT_EQ(g->state().technologyLevel_Ships, 4);
    EXPECT_EQ(g->state().idlerate, 205.5);
    EXPECT_EQ(g->galaxy->lastSession, DateTime::fromParts(2026, 12, 22, 10, 0, 0));
    EXPECT_EQ(g->state().collectedIdlePoints, 12330);  // 60 s at 205.5
    const StationScript& s = g->station(1, 2);
    EXPECT_TRUE(s.HasStation);
    EXPECT_EQ(s.planetCargo, 12.5);
    EXPECT_EQ(s.stationCargo, 0.1);
    EXPECT_EQ(s.transportLevel1, 2);
    EXPECT_EQ(s.transportLevel2, 3);
    EXPECT_EQ(s.transportLevel3, 4);
    EXPECT_EQ(s.mineLevel1, 5);
    EXPECT_EQ(s.mineLevel2, 6);
    EXPECT_EQ(s.mineLevel3, 7);
    EXPECT_FALSE(g->station(1, 1).HasStation);
    const MothershipScript& ms = *g->mothership;
    EXPECT_EQ(ms.transportLevel1, 2);
    EXPECT_EQ(ms.transportLevel2, 1);
    EXPECT_EQ(ms.transportLevel3, 3);
    EXPECT_EQ(ms.gunsLevel, 5);
    EXPECT_EQ(ms.gameObject()->position(), (Vec3{1.5f, 4.0f, -2.25f}));
    EXPECT_EQ(ms.target, (Vec3{40.0f, 4.0f, 0.125f}));
    EXPECT_TRUE(log.empty());
}

// Loading asks only for a value above 0, not for the 100 that saving writes. A negative value
// counts as not built.
TEST_F(SavedGameTest, AnyPositiveHasStationLoadsAsBuilt) {
    prefs.setInt("STAT-1-3-HasStation", 1);
    prefs.setInt("STAT-1-4-HasStation", -5);
    auto g = startOver();
    EXPECT_TRUE(g->station(1, 3).HasStation);
    EXPECT_FALSE(g->station(1, 4).HasStation);
}

// Saving rounds to 15 significant digits: 123456789012345678 becomes 1.23456789012346E+17, so the
// balance comes back 322 higher. Smaller balances with few digits are not affected.
TEST_F(SavedGameTest, BalanceKeepsFifteenDigits) {
    prefs.setString("points", "123456789012345678");
    {
        auto g = startOver();
        g->state().Save();
    }
    EXPECT_EQ(prefs.getString("points", ""), "1.23456789012346E+17");
    auto g = startOver();
    EXPECT_EQ(g->state().points, 123456789012346000.0);
}

// Revenue is seconds times the stored rate, rounded to a whole number with halves going to the
// even neighbour: 3600 * 1.5 = 5400, while both 1.5 and 2.5 give 2.
TEST_F(SavedGameTest, IdleRevenueAtStart) {
    struct Case {
        double secondsAgo;
        const char* idlerate;
        std::int64_t expected;
    };
    const Case cases[] = {
        {3600, "1.5", 5400}, {1, "1.5", 2},        // 1.5 rounds to the even 2
        {1, "2.5", 2},                             // and 2.5 too
        {1, "0.5", 0},       {-100, "1.5", -150},  // a clock set back: negative, shown as nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondsAgo << " s at " << c.idlerate);
        prefs.setString("lastSession", ticksAgo(c.secondsAgo));
        prefs.setString("idlerate", c.idlerate);
        auto g = startOver();
        EXPECT_EQ(g->state().collectedIdlePoints, c.expected);
    }
}

// A stamp before 2001 is taken as no earlier session. Otherwise this one would pay 100 points for
// each second of some 26 years.
TEST_F(SavedGameTest, NoIdleRevenueBefore2001) {
    prefs.setString("idlerate", "100");
    prefs.setString("lastSession",
                    std::to_string(DateTime::fromParts(2000, 12, 31, 23, 0, 0).ticks));
    auto g = startOver();
    EXPECT_EQ(g->state().collectedIdlePoints, 0);
}

TEST_F(SavedGameTest, ResumeAfterALongAbsencePaysIdleRevenue) {
    auto g = startOver();
    g->state().gui = g->gui;
    // A resume soon after loading is ignored: 5 s is too early in a test below, and 11 s is
    // enough.
    g->run(11.0f, 0.1f);
    // Set after the run, because the first frame replaces the rate with that of a galaxy without
    // stations.
    g->state().idlerate = 2.0;

    g->runtime.pause(true);
    EXPECT_TRUE(prefs.hasKey("points")) << "pausing saves";
    g->hp.clock.advance(90.0);
    // A value the resume would not choose, so the checks show whether the dialog was scheduled: it
    // stays at 100 when nothing was earned and becomes 1 when something was.
    g->gui->idleDialogTime = 100.0f;
    g->runtime.pause(false);
    EXPECT_EQ(g->state().collectedIdlePoints, 0) << "90 s exactly earns nothing";
    EXPECT_EQ(g->gui->idleDialogTime, 100.0f);

    g->runtime.pause(true);
    // Half a second over the limit is enough, and then the whole absence pays, not only the part
    // beyond 90 s: 90.5 * 2 = 181.
    g->hp.clock.advance(90.5);
    g->runtime.pause(false);
    EXPECT_EQ(g->state().collectedIdlePoints, 181);
    EXPECT_EQ(g->gui->idleDialogTime, 1.0f);

    // A new absence adds to what was not collected (200.5 rounds to the even 200).
    g->runtime.pause(true);
    EXPECT_EQ(prefs.getString("collectedIdlePoints", ""), "181");
    g->hp.clock.advance(100.25);
    g->runtime.pause(false);
    // The 181 waiting plus 100.25 * 2 = 200.5, rounded to 200.
    EXPECT_EQ(g->state().collectedIdlePoints, 381);

    // The doubling video pays the whole sum once more, not each absence's part.
    const double before = g->state().points;
    g->gui->Click_CollectIdle_x2();
    // Twice the 381 waiting. The amount is then cleared, so it cannot be collected again.
    EXPECT_EQ(g->state().points, before + 762.0);
    EXPECT_EQ(g->state().collectedIdlePoints, 0);
}

// Revenue offered in the dialog and not collected survives a pause and a restart; once
// collected, the next save clears it.
TEST_F(SavedGameTest, WaitingIdleRevenueSurvivesARestart) {
    prefs.setString("lastSession", ticksAgo(3600));
    prefs.setString("idlerate", "1.5");
    {
        auto g = startOver();
        EXPECT_EQ(g->state().collectedIdlePoints, 5400);
        // Long enough after loading for the pause to count, as in the resume test. The pause then
        // saves with the 5400 still waiting.
        g->run(11.0f, 0.1f);
        g->runtime.pause(true);
    }
    EXPECT_EQ(prefs.getString("collectedIdlePoints", ""), "5400");
    {
        // The new scene's clock starts at 10:00 again, so the 11 s played before the pause are
        // added to match the saved stamp.
        auto g = startOver(11.0);  // at once: no further absence
        EXPECT_EQ(g->state().collectedIdlePoints, 5400);
        g->gui->Click_CollectIdle();
        EXPECT_EQ(g->state().points, 13250.0 + 5400.0);
        // Collecting changes only the running game. Until this save the store still holds 5400,
        // and another start would offer it again.
        g->state().Save();
    }
    EXPECT_EQ(prefs.getString("collectedIdlePoints", ""), "0");
    auto g = startOver(11.0 + 60.0);
    EXPECT_EQ(g->state().collectedIdlePoints, 60)
        << "a minute at the rate of a galaxy without stations";
    EXPECT_TRUE(log.empty());
}

TEST_F(SavedGameTest, WaitingIdleRevenueAddsToTheAbsenceAndIsNeverNegative) {
    struct Case {
        const char* waiting;
        double secondsAgo;
        std::int64_t expected;
        std::size_t lines;
    };
    // At a rate of 3, ten seconds add 30, so 100 waiting becomes 130. A negative or unreadable
    // amount is reported and counts as 0, leaving the 30. The int64 maximum stays where it is
    // instead of overflowing.
    const Case cases[] = {
        {"100", 10, 130, 0},  {"100", -100, 100, 0},  // a clock set back takes nothing away
        {"0", -100, -300, 0},  // and with nothing waiting still shows as nothing
        {"-50", 10, 30, 1},   {"9223372036854775807", 10, INT64_MAX, 0},
        {"lots", 10, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waiting);
        prefs.setString("collectedIdlePoints", c.waiting);
        prefs.setString("lastSession", ticksAgo(c.secondsAgo));
        prefs.setString("idlerate", "3");
        // The log collects over the whole test, so it is emptied for each case to count that
        // start's lines alone.
        log.clear();
        auto g = startOver();
        EXPECT_EQ(g->state().collectedIdlePoints, c.expected);
        EXPECT_EQ(log.size(), c.lines);
    }
}

// The absence of 1000 s is far over the 90 s limit and would earn 2000, but it comes only 5 s
// after loading.
TEST_F(SavedGameTest, ResumeSoonAfterLoadingIsIgnored) {
    auto g = startOver();
    g->run(5.0f, 0.1f);
    g->state().idlerate = 2.0;
    g->runtime.pause(true);
    g->hp.clock.advance(1000.0);
    g->runtime.pause(false);
    EXPECT_EQ(g->state().collectedIdlePoints, 0);
}

// The run is long enough after loading, so what is lacking here is a recorded pause to measure the
// absence from.
TEST_F(SavedGameTest, ResumeWithoutAPauseIsIgnored) {
    auto g = startOver();
    g->run(11.0f, 0.1f);
    g->runtime.pause(false);
    EXPECT_EQ(g->state().collectedIdlePoints, 0);
}

// Halves go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
// -2. Results outside int64 are held at its bounds, since converting such a double directly is
// undefined behaviour.
TEST(IdleRevenueTest, RoundsHalvesToEvenAndHoldsAtTheRange) {
    struct Case {
        double seconds, rate;
        std::int64_t expected;
    };
    const Case cases[] = {
        {1, 1.5, 2},
        {1, 2.5, 2},
        {1, 3.5, 4},
        {1, -1.5, -2},
        {1, -2.5, -2},
        {90.5, 2, 181},
        {3600, 1.5, 5400},
        {1, 2.4999, 2},
        {1, 2.5001, 3},
        {0, 1e300, 0},
        {1e12, 1e10, std::numeric_limits<std::int64_t>::max()},
        {-1e12, 1e10, std::numeric_limits<std::int64_t>::min()},
        {1, 9223372036854775807.0, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.rate);
        EXPECT_EQ(GalaxyScript::idleRevenue(c.seconds, c.rate), c.expected);
    }
}

TEST_F(SavedGameTest, ClockFarAheadHoldsRevenueAtTheInt64Bound) {
    prefs.setString("idlerate", "1E+10");
    // The first moment of 2001 is already late enough to count. From there to 9999 is about 2.5e11
    // s, and at 1e10 per second that makes 2.5e21, far above the int64 maximum of about 9.2e18.
    prefs.setString("lastSession", std::to_string(DateTime::fromParts(2001, 1, 1, 0, 0, 0).ticks));
    auto g = std::make_unique<IncomeScene>(&prefs);
    g->hp.clock.current = DateTime::fromParts(9999, 12, 31, 0, 0, 0);
    g->start();
    EXPECT_EQ(g->state().collectedIdlePoints, std::numeric_limits<std::int64_t>::max());
}

TEST_F(SavedGameTest, DoublesAreWrittenWithADecimalPointOnEveryDevice) {
    auto g = startOver();
    // The device language must not reach the number format: German writes a decimal comma, and the
    // save has to keep the point.
    g->hp.device.language = "German";
    g->state().points = 1234.5;
    g->station(1, 1).planetCargo = 0.25;
    g->state().Save();
    EXPECT_EQ(prefs.getString("points", ""), "1234.5");
    EXPECT_EQ(prefs.getString("STAT-1-1-planetCargo", ""), "0.25");
}

// The comma is accepted in each stored double, with an exponent too, and is not reported as
// damage. The rate was read as 2.5 and not 25, since one second earns 2.
TEST_F(SavedGameTest, SavesWithADecimalCommaKeepLoading) {
    prefs.setString("points", "1234,5");
    prefs.setString("idlerate", "2,5");
    prefs.setString("STAT-1-1-planetCargo", "12,75");
    prefs.setString("STAT-1-1-stationCargo", "1,23456789012346E+17");
    prefs.setString("lastSession", ticksAgo(1));
    auto g = startOver();
    EXPECT_EQ(g->state().points, 1234.5);
    EXPECT_EQ(g->state().collectedIdlePoints, 2);
    EXPECT_EQ(g->station(1, 1).planetCargo, 12.75);
    EXPECT_EQ(g->station(1, 1).stationCargo, 123456789012346000.0);
    EXPECT_TRUE(log.empty());
}

// Damage stays with its own key. The bad balance falls back to the 13250 of a new game and the bad
// cargo to 0, while the keys around them load normally and idle revenue is still paid, 10 * 3 =
// 30.
TEST_F(SavedGameTest, AnUnparsableValueTakesItsDefaultAndNothingElseIsLost) {
    prefs.setString("points", "12x50");
    prefs.setString("idlerate", "3");
    prefs.setInt("technologyLevel_Mines", 4);
    prefs.setString("lastSession", ticksAgo(10));
    prefs.setString("STAT-1-1-planetCargo", "lots");
    prefs.setString("STAT-1-1-stationCargo", "7");
    prefs.setInt("STAT-1-1-HasStation", 100);
    auto g = startOver();
    EXPECT_EQ(g->state().points, 13250.0);
    EXPECT_EQ(g->state().idlerate, 3.0);
    EXPECT_EQ(g->state().technologyLevel_Mines, 4);
    EXPECT_EQ(g->state().collectedIdlePoints, 30);
    EXPECT_TRUE(g->station(1, 1).HasStation);
    EXPECT_EQ(g->station(1, 1).planetCargo, 0.0);
    EXPECT_EQ(g->station(1, 1).stationCargo, 7.0);
    // One line for each bad value, in the order of reading: the balance before the stations.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("points"), std::string::npos);
    EXPECT_NE(log[1].find("STAT-1-1-planetCargo"), std::string::npos);
}

// Without a readable stamp there is no absence to measure, so nothing is earned. The rate beside
// it is kept.
TEST_F(SavedGameTest, AnUnparsableTimeStampEarnsNothing) {
    prefs.setString("idlerate", "3");
    prefs.setString("lastSession", "yesterday");
    auto g = startOver();
    EXPECT_EQ(g->state().collectedIdlePoints, 0);
    EXPECT_EQ(g->state().idlerate, 3.0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("lastSession"), std::string::npos);
}

// The store remembers the kind of each value. Text under an int key, an int under a float key and
// an int under a text key are not converted, even where the content would make sense, and each
// leaves a line.
TEST_F(SavedGameTest, AValueOfTheWrongKindTakesItsDefault) {
    prefs.setString("MS-gunsLevel", "7");
    prefs.setInt("MS-x", 3);
    prefs.setInt("points", 500);
    auto g = startOver();
    EXPECT_EQ(g->mothership->gunsLevel, 1);
    EXPECT_EQ(g->mothership->gameObject()->position().x, 0.0f);
    EXPECT_EQ(g->state().points, 13250.0);
    EXPECT_EQ(log.size(), 3u);
}

// A negative amount parses well, so it is caught by a separate check after parsing and raised to
// 0. The message quotes the stored text. Negative zero compares equal to 0 and passes without a
// line.
TEST_F(SavedGameTest, NegativeCargoAndBalanceLoadAsZero) {
    prefs.setString("STAT-1-1-stationCargo", "-1E+300");
    prefs.setString("STAT-1-1-planetCargo", "-5");
    prefs.setString("STAT-1-2-stationCargo", "-0");
    prefs.setInt("STAT-1-1-HasStation", 100);
    auto g = startOver();
    EXPECT_EQ(g->station(1, 1).stationCargo, 0.0);
    EXPECT_EQ(g->station(1, 1).planetCargo, 0.0);
    EXPECT_EQ(g->state().points, 13250.0);
    ASSERT_EQ(log.size(), 2u) << "-0 is not below 0";
    EXPECT_EQ(log[0], "saved game: \"STAT-1-1-planetCargo\" holds -5, below 0; using 0");
    EXPECT_NE(log[1].find("STAT-1-1-stationCargo"), std::string::npos);

    // The collector ships bring home what the mine makes, never a debt.
    g->run(30.0f, 0.02f);
    EXPECT_GT(g->state().points, 13250.0);

    g.reset();
    log.clear();
    // replaceAll drops the station keys from the first half, so the single line expected below can
    // only come from the balance.
    prefs.replaceAll({{"points", std::string("-1E+300")}});
    g = startOver();
    EXPECT_EQ(g->state().points, 0.0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"points\" holds -1E+300"), std::string::npos);
}

// A point or a comma may stand as the decimal separator, but a text holding both is refused rather
// than guessed at, because 1,234.5 and 1.234,5 would need opposite readings. Empty text gives no
// value instead of 0, so the caller can use its default.
TEST(SavedNumberTest, ParsesEitherSeparatorButNoGroups) {
    EXPECT_EQ(parseSavedDouble("1234.5"), 1234.5);
    EXPECT_EQ(parseSavedDouble("1234,5"), 1234.5);
    EXPECT_EQ(parseSavedDouble("-0,125"), -0.125);
    EXPECT_EQ(parseSavedDouble("1.5E-07"), 1.5e-7);
    EXPECT_EQ(parseSavedDouble("1,234.5"), std::nullopt);
    EXPECT_EQ(parseSavedDouble("1.234,5"), std::nullopt);
    EXPECT_EQ(parseSavedDouble(""), std::nullopt);
    // The shortest usual form is written, with no trailing zeros and no binary remainder: 0.1 and
    // 13250.
    EXPECT_EQ(formatSavedDouble(0.1), "0.1");
    EXPECT_EQ(formatSavedDouble(13250.0), "13250");
}

}  // namespace
}  // namespace vantorum
