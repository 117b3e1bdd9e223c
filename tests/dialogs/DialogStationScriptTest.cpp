/*
 * Checks the shuttle rows of the station dialog: their texts, colours and locks, and what a click
 * on an upgrade buys. The fixture puts the dialog on its panel and ties the shared helpers to the
 * station's three transport levels and the ship technology, so a case is just numbers for those
 * fields. Labels follow the state after a refresh, so a test sets levels first, refreshes, then
 * reads. Table cases go through expectRow and expectPurchase; the lock and no-station cases drive
 * the dialog directly.
 */
#include "dialogs/DialogStationScript.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class ShuttlesDialog : public UpgradeDialogScene<DialogStationScript> {
  protected:
    ShuttlesDialog() {
        addDialog(gui->panel_StationTransports, "ship");
        bindShipRows();
        bindLevels(station->transportLevel1, station->transportLevel2, station->transportLevel3,
                   state().technologyLevel_Ships);
    }
};

class ShuttleRows : public ShuttlesDialog, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ShuttleRows, TextsColourAndHint) {
    expectRow(GetParam());
}

// Capacity is 80, doubled for each level past the first: level 5 gives 80 * 16 = 1,280. Prices
// from level 2 on fit 2^n * (100 + n), so level 4 costs 16 * 104 = 1,664, while level 1 costs
// 1,500. Technology 1 allows level 3, so a shuttle there is red with the hint even at 1e9 points;
// 407 points against 408 is red without it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShuttleRows,
    ::testing::Values(RowCase{"NewStationShuttle1", 1, 0, 0, 1, 13250, 1, "Level 1\nCAP: 80",
                              "Level 2: CAP 160\n★  408", kMoney, false},
                      RowCase{"NewStationShuttle2OffersLevel1", 1, 0, 0, 1, 13250, 2,
                              "Level 0\nCAP: 0", "Level 1: CAP 80\n★  1,500", kMoney, false},
                      RowCase{"WorkedExampleShuttle2Level3", 1, 3, 0, 2, 13250, 2,
                              "Level 3\nCAP: 320", "Level 4: CAP 640\n★  1,664", kMoney, false},
                      RowCase{"ButtonCapacityWithoutSeparator", 1, 4, 0, 2, 13250, 2,
                              "Level 4\nCAP: 640", "Level 5: CAP 1280\n★  3,360", kMoney, false},
                      RowCase{"DataCapacityWithSeparator", 1, 5, 0, 2, 13250, 2,
                              "Level 5\nCAP: 1,280", "Level 6: CAP 2560\n★  6,784", kMoney, false},
                      RowCase{"GermanSeparators", 1, 5, 0, 2, 13250, 2, "Level 5\nCAP: 1.280",
                              "Level 6: CAP 2560\n★  6.784", kMoney, false, true},
                      RowCase{"AtShipLimitIsRedNoMax", 3, 0, 0, 1, 1e9, 1, "Level 3\nCAP: 320",
                              "Level 4: CAP 640\n★  1,664", kRed, true},
                      RowCase{"TooExpensiveIsRed", 1, 0, 0, 1, 407, 1, "Level 1\nCAP: 80",
                              "Level 2: CAP 160\n★  408", kRed, false},
                      RowCase{"Shuttle3OffersLevel1", 1, 1, 0, 1, 13250, 3, "Level 0\nCAP: 0",
                              "Level 1: CAP 80\n★  1,500", kMoney, false},
                      RowCase{"Shuttle3AtLimitShowsHint", 1, 1, 3, 1, 13250, 3, "Level 3\nCAP: 320",
                              "Level 4: CAP 640\n★  1,664", kRed, true},
                      RowCase{"LevelThirtyNeverMax", 30, 0, 0, 11, 1e18, 1,
                              "Level 30\nCAP: 42,949,672,960",
                              "Level 31: CAP 85899345920\n★  281,320,357,888", kMoney, false}),
    caseName);

// At level 0 shuttle 2 shows its lock and hides its data, and row 3 is hidden as a whole. Its
// first level brings row 3 in, still locked until shuttle 3 has a level too.
TEST_F(ShuttlesDialog, LocksAndRow3FollowShuttle2) {
    setLevels(1, 0, 0, 1);
    refresh();
    EXPECT_TRUE(dialog->ship2_lockImage->activeSelf());
    EXPECT_FALSE(data[2]->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->ship3_panel->activeSelf());

    station->transportLevel2 = 1;
    refresh();
    EXPECT_FALSE(dialog->ship2_lockImage->activeSelf());
    EXPECT_TRUE(data[2]->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->ship3_panel->activeSelf());
    EXPECT_TRUE(dialog->ahip3_lockImage->activeSelf());
    EXPECT_FALSE(data[3]->gameObject()->activeSelf());

    station->transportLevel3 = 1;
    refresh();
    EXPECT_FALSE(dialog->ahip3_lockImage->activeSelf());
    EXPECT_TRUE(data[3]->gameObject()->activeSelf());
    EXPECT_TRUE(data[1]->gameObject()->activeSelf());
}

TEST_F(ShuttlesDialog, WithoutCurrentStationNothingChanges) {
    cam->currentStation = nullptr;
    button[1]->text = "before";
    // Far more than an upgrade costs, so a missing purchase is due to the missing station and not
    // to the price.
    state().points = 1e9;
    refresh();
    dialog->Click_Upgrade1();
    EXPECT_EQ(button[1]->text, "before");
    EXPECT_EQ(state().points, 1e9);
    EXPECT_EQ(click->playSerial(), 0u);
}

class ShuttlePurchase : public ShuttlesDialog, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShuttlePurchase, BuysOrChangesNothing) {
    const BuyCase& c = GetParam();
    state().idlerate = -1.0;  // shuttles do not touch it
    // The expected cost comes from the station's own formula, so these cases check payment and
    // level; the figures themselves are pinned by the row cases.
    expectPurchase(c, [&](int level) { return station->calcTransportPrice(level); });
    EXPECT_EQ(state().idlerate, -1.0);
}

// The extra points come on top of the price: 0.0 is exactly enough, -1.0 is one short. At level 3
// with technology 1 even 1e6 to spare buys nothing; technology 2 raises the limit to 6.
INSTANTIATE_TEST_SUITE_P(Cases, ShuttlePurchase,
                         ::testing::Values(BuyCase{"ExactPriceLeavesZero", 1, 0, 0, 1, 1, 0.0,
                                                   true},
                                           BuyCase{"BuysShuttle2", 1, 0, 0, 1, 2, 0.0, true},
                                           BuyCase{"BuysShuttle3", 1, 1, 0, 1, 3, 5.0, true},
                                           BuyCase{"JustShort", 1, 0, 0, 1, 1, -1.0, false},
                                           BuyCase{"AtShipLimit", 3, 0, 0, 1, 1, 1e6, false},
                                           BuyCase{"BelowRaisedLimit", 3, 0, 0, 2, 1, 0.0, true}),
                         caseName);

}  // namespace
}  // namespace vantorum
