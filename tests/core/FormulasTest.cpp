// Prices, rates and capacities, compared exactly as doubles: the figures of the balance
// depend on every bit.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "core/WholePart.h"
#include "dialogs/ResearchScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {
namespace {

// Builds small station, mothership and research states and checks the game's formulas against
// fixed tables, then against levels at the edges of int. The station, research and affordability
// checks go through objects holding levels, while most mothership formulas are static and take the
// level directly. Prices feed the affordability tests: each one sets a balance at or just below
// the cheapest next upgrade and asks whether anything can be bought. Googletest makes a new
// fixture for each test, so research levels and points changed in one do not reach the next.
class FormulasTest : public ::testing::Test {
  protected:
    GalaxyState g;  // a new game's research and balance

    // The defaults give the mines of a new station, 1, 0, 0. The other fields keep the defaults of
    // StationScript, so HasStation stays false until a test sets it.
    static StationScript station(int cm, int m1 = 1, int m2 = 0, int m3 = 0) {
        StationScript s;
        s.costmultiplier = cm;
        s.mineLevel1 = m1;
        s.mineLevel2 = m2;
        s.mineLevel3 = m3;
        return s;
    }
};

struct StationCase {
    // Not only a label: the cargo and shuttle test chooses its formula by how this text begins.
    const char* name;
    int cm;
    int mine;  // 0 for formulas without a mine
    int level;
    double expected;
};

// The built levels fit the whole part of mine * mine * sqrt(cm) * 2^level, plus 3. Mine 3 at cm 5
// and level 1 gives 9 * 2.236 * 2 = 40.2, cut to 40, so 43. The cut comes before the 3 is added,
// which is why the largest case ends above the int maximum. Level 0 and below give 0, not the bare
// 3.
TEST_F(FormulasTest, CalcRate) {
    const StationCase cases[] = {
        {"m1", 1, 1, 1, 5},
        {"m1", 1, 1, 2, 7},
        {"m1", 1, 1, 3, 11},
        {"m2", 1, 2, 1, 11},
        {"m2", 1, 2, 2, 19},
        {"m2", 1, 2, 3, 35},
        {"m3", 1, 3, 1, 21},
        {"m3", 1, 3, 2, 39},
        {"m3", 1, 3, 3, 75},
        {"m3 cm5", 5, 3, 1, 43},
        {"m3 cm5", 5, 3, 2, 83},
        {"m3 cm5", 5, 3, 3, 163},
        {"level 0", 1, 1, 0, 0},
        {"level 0", 7, 3, 0, 0},
        {"negative", 1, 2, -1, 0},
        {"top cm1", 1, 3, 27, 1207959555.0},
        // The whole part is held at the int maximum, then 3 is added.
        {"top cm24", 24, 3, 27, 2147483650.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " level " << c.level);
        EXPECT_EQ(station(c.cm).calcRate(c.mine, c.level), c.expected);
    }
}

// The price grows with 3^(level-1) and a factor that rises slightly with the level, so it a little
// more than triples per step: 432 to 1309 for mine 1. From level 2 on, mines 2 and 3 cost two and
// three times mine 1. Their first level has a fixed price instead, 1500 or 5000, which no rank
// changes; mine 1 has no such exception.
TEST_F(FormulasTest, CalcPrice) {
    const StationCase cases[] = {
        {"m1", 1, 1, 1, 142.5600113296511},
        {"m1", 1, 1, 2, 432.0000343322761},
        {"m1", 1, 1, 3, 1308.9601040267964},
        {"m1", 1, 1, 5, 12013.920954780597},
        {"m2", 1, 2, 1, 1500},
        {"m2 cheaper than level 1", 1, 2, 2, 864.0000686645521},
        {"m2", 1, 2, 3, 2617.920208053593},
        {"m3", 1, 3, 1, 5000},
        {"m3", 1, 3, 2, 1296.0001029968282},
        {"m3", 1, 3, 3, 3926.8803120803896},
        {"m1 cm5", 5, 1, 1, 1013.7600302124026},
        {"m1 cm5", 5, 1, 2, 3072.0000915527353},
        {"m1 cm5", 5, 1, 3, 9308.160277404788},
        {"m2 level 1 at any rank", 24, 2, 1, 1500},
        {"m3 level 1 at any rank", 17, 3, 1, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " level " << c.level);
        EXPECT_EQ(station(c.cm).calcPrice(c.mine, c.level), c.expected);
    }
}

// Cargo doubles from 80 at level 1, and level 0 carries nothing. From level 2 the shuttle price
// fits cm * cm * 2^level * (100 + level): 25 * 4 * 102 = 10200 for cm 5 at level 2. Level 1 stays
// at 1500 for both ranks tried.
TEST_F(FormulasTest, StationCargoAndShuttlePrices) {
    const StationCase cases[] = {
        {"cargo", 1, 0, 0, 0},         {"cargo", 1, 0, 1, 80},
        {"cargo", 1, 0, 2, 160},       {"cargo", 1, 0, 3, 320},
        {"price", 1, 0, 1, 1500},      {"price below level 1", 1, 0, 2, 408},
        {"price", 1, 0, 3, 824},       {"price cm5", 5, 0, 1, 1500},
        {"price cm5", 5, 0, 2, 10200}, {"price cm5", 5, 0, 3, 20600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " level " << c.level);
        const StationScript s = station(c.cm);
        // rfind with position 0 can match only at the start of the text, so it works as a prefix
        // test. A new case whose name does not begin with "cargo" is checked as a price.
        const double got = std::string(c.name).rfind("cargo", 0) == 0
                               ? s.calcCargo(c.level)
                               : s.calcTransportPrice(c.level);
        EXPECT_EQ(got, c.expected);
    }
}

// The cost triples with each rank: 4000 * 3^cm gives 12000, 36000 and, for cm 5, 4000 * 243 =
// 972000.
TEST_F(FormulasTest, StationCostAndRateSum) {
    EXPECT_EQ(station(1).getStationCost(), 12000);
    EXPECT_EQ(station(2).getStationCost(), 36000);
    EXPECT_EQ(station(5).getStationCost(), 972000);

    StationScript fresh = station(1);
    EXPECT_EQ(fresh.getRateSum(), 0) << "no station built";
    fresh.HasStation = true;
    // Mines 2 and 3 are at level 0 here and add nothing, so the sum is mine 1 alone.
    EXPECT_EQ(fresh.getRateSum(), 5);
    StationScript all = station(1, 1, 1, 1);
    all.HasStation = true;
    EXPECT_EQ(all.getRateSum(), 5 + 11 + 21);
}

// Cargo is 45 * 4^level, and from level 2 the ship price is 196 * 4^(level-1), with 1500 for level
// 1. The gun price is 10^(level+1). The gun chance is 20 plus the whole part of (level - 1) * 80 /
// 9: level 3 gives 20 + 17 = 37, and level 10 reaches exactly 100.
TEST_F(FormulasTest, MothershipFormulas) {
    struct Case {
        int level;
        double cargo, price;
        int gunPrice, chance;
    };
    const Case cases[] = {
        {1, 180, 1500, 100, 20},
        {2, 720, 784, 1000, 28},
        {3, 2880, 3136, 10000, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(MothershipScript::calcCargo(c.level), c.cargo);
        EXPECT_EQ(MothershipScript::calcTransportPrice(c.level), c.price);
        EXPECT_EQ(MothershipScript::calcGunPrice(c.level), c.gunPrice);
        EXPECT_EQ(MothershipScript::calcGunChangce(c.level), c.chance);
    }
    // Level 0 means no ship, so it carries 0 rather than the 45 that the power alone would give.
    EXPECT_EQ(MothershipScript::calcCargo(0), 0);
    EXPECT_EQ(MothershipScript::calcGunChangce(10), 100);
    EXPECT_EQ(MothershipScript::calcGunPrice(8), 1000000000);
    // 10^10 and 10^11 do not fit an int.
    EXPECT_EQ(MothershipScript::calcGunPrice(9), 2147483647);
    // An int bound stands in for prices that are too large, so from level 9 on the price no longer
    // grows.
    EXPECT_EQ(MothershipScript::calcGunPrice(10), 2147483647);

    MothershipScript ms;
    ms.gunsLevel = 4;
    EXPECT_EQ(ms.getGunChangce(), MothershipScript::calcGunChangce(4));
}

// Mine and ship limits are three times their research level, and the _Next forms use the level
// after it. The speed multiplier is a float, 1 plus a tenth per engine level; widened to double it
// shows the float's own error, so the expected figures are 1.100000023841858 and not 1.1.
TEST_F(FormulasTest, ResearchFormulas) {
    EXPECT_EQ(g.GetMaxMineLevel(), 3);
    EXPECT_EQ(g.GetMaxMineLevel_Next(), 6);
    EXPECT_EQ(g.GetMaxShipLevel(), 3);
    EXPECT_EQ(g.GetMaxShipLevel_Next(), 6);
    EXPECT_EQ(static_cast<double>(g.GetSpeedMultiplier()), 1.100000023841858);
    EXPECT_EQ(static_cast<double>(g.GetSpeedMultiplier_Next()), 1.2000000476837158);
    g.technologyLevel_Engines = 2;
    g.technologyLevel_Mines = 9;
    g.technologyLevel_Ships = 4;
    EXPECT_EQ(static_cast<double>(g.GetSpeedMultiplier()), 1.2000000476837158);
    EXPECT_EQ(g.GetMaxMineLevel(), 27);
    EXPECT_EQ(g.GetMaxShipLevel(), 12);
    EXPECT_EQ(g.GetMaxShipLevel_Next(), 15);
}

// Each CanUpgrade call answers whether at least one of the next levels is within the balance. The
// tests therefore aim at the cheapest one and raise the others out of reach where a particular
// branch has to decide.
TEST_F(FormulasTest, AffordabilityIncludesEqualPrice) {
    StationScript s = station(1);  // mines 1, 0, 0; shuttles 1, 0, 0
    // Mine 1 to level 2 costs about 432.00003, below the 1500 and 5000 of the other two. Taking
    // the balance from calcPrice makes it equal to the last bit, which a typed 432 would not be.
    g.points = s.calcPrice(1, 2);
    EXPECT_TRUE(s.CanUpgradeMines(g.points)) << "a price equal to the balance is affordable";
    g.points = 431.0;
    EXPECT_FALSE(s.CanUpgradeMines(g.points));

    // Shuttles 1, 0, 0: next prices are 408 (slot 1) and 1500 (slots 2, 3).
    g.points = 408.0;
    EXPECT_TRUE(s.CanUpgradeStation(g.points));
    g.points = 407.0;
    EXPECT_FALSE(s.CanUpgradeStation(g.points));

    // The level limit is not tested: mines at 27 with the next level affordable.
    StationScript maxed = station(1, 27, 27, 27);
    // With all mines at 27, mine 1 is the cheapest, since the others cost two and three times as
    // much. Research here allows only level 3, yet the answer is still true, so a caller has to
    // check the limit itself.
    g.points = maxed.calcPrice(1, 28);
    EXPECT_TRUE(maxed.CanUpgradeMines(g.points));

    MothershipScript ms;  // ships 1, 0, 0: next 784, 1500, 1500; guns 1: next 1000
    g.points = 784.0;
    EXPECT_TRUE(ms.CanUpgradeMothership(g.points));
    g.points = 783.0;
    EXPECT_FALSE(ms.CanUpgradeMothership(g.points));
    ms.transportLevel1 = 5;  // next 4^5 * 2 * 98 = 200704
    g.points = 1000.0;
    EXPECT_TRUE(ms.CanUpgradeMothership(g.points)) << "gun level 2 at exactly the balance";
    ms.gunsLevel = 2;  // next gun level 3 costs 10000
    EXPECT_FALSE(ms.CanUpgradeMothership(g.points));
    g.points = 1500.0;
    EXPECT_TRUE(ms.CanUpgradeMothership(g.points)) << "ship 2 at level 1";
    // With all three ships priced at 200704, only the guns at 10000 can decide the last two
    // checks.
    ms.transportLevel2 = 5;
    ms.transportLevel3 = 5;
    g.points = 10000.0;
    EXPECT_TRUE(ms.CanUpgradeMothership(g.points)) << "guns at exactly the balance";
    g.points = 9999.0;
    EXPECT_FALSE(ms.CanUpgradeMothership(g.points));
}

// Saved levels are taken as read: at the int bounds every formula gives a value, worked out
// beyond the int range where the level after the maximum needs it.
TEST_F(FormulasTest, LevelsAtTheIntBounds) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // nextLevel widens before adding 1. In int, INT_MAX + 1 would overflow, which is undefined
    // behaviour.
    const std::int64_t above = nextLevel(INT_MAX);
    EXPECT_EQ(above, 2147483648LL);

    // Mine 1 has an infinite next price and mine 2 a next price of 0, so the affordability check
    // below must find the free one beside one that can never be bought.
    const StationScript s = station(24, INT_MAX, INT_MIN, -1);
    EXPECT_EQ(s.calcRate(3, INT_MAX), 2147483650.0);
    EXPECT_EQ(s.calcRate(1, INT_MIN), 0.0);
    EXPECT_EQ(s.calcPrice(1, above), inf);
    EXPECT_EQ(s.calcPrice(2, nextLevel(INT_MIN)), 0.0) << "3^(level-1) is 0 that far down";
    EXPECT_EQ(s.calcCargo(INT_MAX), inf);
    EXPECT_EQ(s.calcTransportPrice(above), inf);
    EXPECT_EQ(s.calcTransportPrice(INT_MIN), 0.0);
    EXPECT_EQ(s.getRateSum(), 0.0) << "not built";
    g.points = 1e300;
    EXPECT_TRUE(s.CanUpgradeMines(g.points)) << "mine 2 from INT_MIN costs nothing";
    // Infinity is above even 1e300, so a station with all its mines at the maximum can afford
    // nothing.
    EXPECT_FALSE(station(1, INT_MAX, INT_MAX, INT_MAX).CanUpgradeMines(g.points));

    EXPECT_EQ(MothershipScript::calcCargo(INT_MAX), inf);
    EXPECT_EQ(MothershipScript::calcCargo(INT_MIN), 0.0);
    EXPECT_EQ(MothershipScript::calcTransportPrice(above), inf);
    EXPECT_EQ(MothershipScript::calcTransportPrice(INT_MIN), 0.0);
    EXPECT_EQ(MothershipScript::calcGunPrice(above), INT_MAX);
    EXPECT_EQ(MothershipScript::calcGunPrice(INT_MIN), 0);
    EXPECT_EQ(MothershipScript::calcGunChangce(INT_MAX), INT_MAX) << "held at the int bound";
    EXPECT_EQ(MothershipScript::calcGunChangce(above), INT_MAX);
    EXPECT_EQ(MothershipScript::calcGunChangce(INT_MIN), INT_MIN);
    EXPECT_EQ(MothershipScript::calcGunChangce(-1), 3) << "-160 / 9 truncates to -17";
    MothershipScript ms;
    ms.transportLevel1 = ms.transportLevel2 = ms.transportLevel3 = INT_MAX;
    ms.gunsLevel = INT_MAX;
    // The ships' next prices are infinite, but the gun price stops at 2147483647. That lies below
    // 1e300 and above 1e9, so the two balances give opposite answers.
    EXPECT_TRUE(ms.CanUpgradeMothership(g.points)) << "the held gun price is affordable";
    g.points = 1e9;
    EXPECT_FALSE(ms.CanUpgradeMothership(g.points));

    ResearchScript r;
    EXPECT_EQ(r.calcPrice(above), inf);
    EXPECT_EQ(r.calcPrice(INT_MIN), 0.0);
    EXPECT_EQ(r.calcPrice(-1), 1.0 / 32.0);

    // Three times either bound is outside int, so the product is held at that bound. The next
    // level does not change this: even three times INT_MIN + 1 stays far below the range.
    for (const int t : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(t);
        g.technologyLevel_Mines = t;
        g.technologyLevel_Ships = t;
        g.technologyLevel_Engines = t;
        EXPECT_EQ(g.GetMaxMineLevel(), t);
        EXPECT_EQ(g.GetMaxMineLevel_Next(), t);
        EXPECT_EQ(g.GetMaxShipLevel(), t);
        EXPECT_EQ(g.GetMaxShipLevel_Next(), t);
        EXPECT_EQ(g.GetSpeedMultiplier(), static_cast<float>(t) * 0.1f + 1.0f);
    }
    g.technologyLevel_Engines = INT_MAX;
    // A float cannot tell 2^31 - 1 from 2^31, so the engine level and the one after it give the
    // same multiplier here.
    EXPECT_EQ(g.GetSpeedMultiplier_Next(), 2147483648.0f * 0.1f + 1.0f);
    g.technologyLevel_Mines = -1;
    // Negative levels inside the range are multiplied as they are: -1 * 3 = -3, and the next level
    // is 0 * 3 = 0.
    EXPECT_EQ(g.GetMaxMineLevel(), -3);
    EXPECT_EQ(g.GetMaxMineLevel_Next(), 0);
}

// The cut is toward zero, so -2.9 gives -2 and not -3. Values beyond int are held at the nearer
// bound, because converting such a double directly is undefined behaviour. The .5 cases lie just
// past each bound and the 1e300 cases far past it.
TEST(WholePartTest, TruncatesAndHoldsAtTheIntBounds) {
    EXPECT_EQ(wholePart(2.9), 2);
    EXPECT_EQ(wholePart(-2.9), -2);
    EXPECT_EQ(wholePart(2147483647.5), INT_MAX);
    EXPECT_EQ(wholePart(1e300), INT_MAX);
    EXPECT_EQ(wholePart(-2147483648.5), INT_MIN);
    EXPECT_EQ(wholePart(-1e300), INT_MIN);
}

}  // namespace
}  // namespace vantorum
