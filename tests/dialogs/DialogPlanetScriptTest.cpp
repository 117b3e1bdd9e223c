/*
 * Checks the mines dialog of the planet the camera is parked at: row texts and colours, locks and
 * the hidden third row, purchases and closing. The fixture binds the three rows to the station's
 * mine levels and to the mine research level, so a test sets these and the points, then refreshes
 * or clicks. Mines open in order: mine 2 has to be built before row 3 appears. The research level
 * limits all three mines, at level 3 for research 1 and level 27 for research 9.
 */
#include "dialogs/DialogPlanetScript.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class MinesDialog : public UpgradeDialogScene<DialogPlanetScript> {
  protected:
    // addDialog fills the label and lock members that the lines after it copy into the dialog, so
    // it has to run first. The levels are bound by address to the station that the base fixture
    // made the current one.
    MinesDialog() {
        addDialog(gui->panel_PlanetMines, "mine");
        dialog->mine1_dataLabel = data[1];
        dialog->mine1_buttonText = button[1];
        dialog->mine2_dataLabel = data[2];
        dialog->mine2_buttonText = button[2];
        dialog->mine2_lockImage = lock2;
        dialog->mine3_panel = panel3;
        dialog->mine3_dataLabel = data[3];
        dialog->mine3_buttonText = button[3];
        dialog->mine3_lockImage = lock3;
        dialog->hint_Research = hint;
        bindLevels(station->mineLevel1, station->mineLevel2, station->mineLevel3,
                   state().technologyLevel_Mines);
    }
};

class MinesRows : public MinesDialog, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MinesRows, TextsAndColour) {
    expectRow(GetParam());
}

// Mine 1 yields 3 plus 2 to the power of its level: 19 at level 4, 35 at level 5, 67,108,867 at
// level 26. Level 0 shows 0. Opening a mine has its own price, 1,500 for mine 2 and 5,000 for mine
// 3, and for mine 2 that is more than the 864 of its second level. At a limit below 27 the next
// level is still named, in red; only at level 27 does the button read MAX, in white.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinesRows,
    ::testing::Values(RowCase{"NewPlanetMine1", 1, 0, 0, 1, 13250, 1, "Level 1\n5 ★/s",
                              "Level 2: 7 ★/s\n★  432", kMoney},
                      RowCase{"NewPlanetMine2OffersLevel1", 1, 0, 0, 1, 13250, 2, "Level 0\n0 ★/s",
                              "Level 1: 11 ★/s\n★  1,500", kMoney},
                      RowCase{"WorkedExampleMine1Level4", 4, 0, 0, 2, 13250, 1, "Level 4\n19 ★/s",
                              "Level 5: 35 ★/s\n★  12,014", kMoney},
                      RowCase{"WorkedExampleGerman", 4, 0, 0, 2, 13250, 1, "Level 4\n19 ★/s",
                              "Level 5: 35 ★/s\n★  12.014", kMoney, std::nullopt, true},
                      RowCase{"TooExpensiveIsRed", 1, 0, 0, 1, 431, 1, "Level 1\n5 ★/s",
                              "Level 2: 7 ★/s\n★  432", kRed},
                      RowCase{"AtResearchLimitStillNamesNextLevel", 3, 0, 0, 1, 1e9, 1,
                              "Level 3\n11 ★/s", "Level 4: 19 ★/s\n★  3,966", kRed},
                      RowCase{"Level26BelowLimit27IsNormalOffer", 26, 0, 0, 9, 1e18, 1,
                              "Level 26\n67,108,867 ★/s",
                              "Level 27: 134,217,731 ★/s\n★  457,535,885,460,903", kMoney},
                      RowCase{"Level27IsMaxInWhite", 27, 0, 0, 9, 1e18, 1,
                              "Level 27\n134,217,731 ★/s", "MAX", kWhite},
                      RowCase{"Level27GermanDataLabel", 27, 0, 0, 9, 1e18, 1,
                              "Level 27\n134.217.731 ★/s", "MAX", kWhite, std::nullopt, true},
                      RowCase{"Mine3OffersOpeningPrice", 1, 1, 0, 1, 13250, 3, "Level 0\n0 ★/s",
                              "Level 1: 21 ★/s\n★  5,000", kMoney},
                      RowCase{"Mine2BuiltShowsRate", 1, 1, 0, 1, 13250, 2, "Level 1\n11 ★/s",
                              "Level 2: 19 ★/s\n★  864", kMoney}),
    caseName);

TEST_F(MinesDialog, PriceEqualToPointsIsAffordable) {
    setLevels(1, 0, 0, 1);
    state().points = station->calcPrice(1, 2);
    refresh();
    EXPECT_EQ(button[1]->color, GuiScript::MONEYCOLOR);
    // The closest double below the price has to turn the button red, so the comparison must use
    // the unrounded values, not the price as printed.
    state().points = std::nextafter(station->calcPrice(1, 2), 0.0);
    refresh();
    EXPECT_EQ(button[1]->color, kRed);
}

// The expected flags follow the order of the checks. lock3 and data3 count only when panel3 is
// true.
struct VisibilityCase {
    const char* name;
    int l1, l2, l3, research;
    bool lock2, data2, panel3, lock3, data3, hint;
};

class MinesVisibility : public MinesDialog, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(MinesVisibility, LocksPanelAndHint) {
    const VisibilityCase& c = GetParam();
    setLevels(c.l1, c.l2, c.l3, c.research);
    refresh();
    EXPECT_TRUE(data[1]->gameObject()->activeSelf());
    EXPECT_EQ(dialog->mine2_lockImage->activeSelf(), c.lock2);
    EXPECT_EQ(data[2]->gameObject()->activeSelf(), c.data2);
    // The button stays on while row 2 is locked, since it is what sells the first level and so
    // removes the lock.
    EXPECT_TRUE(button[2]->gameObject()->activeSelf());
    EXPECT_EQ(dialog->mine3_panel->activeSelf(), c.panel3);
    // The dialog leaves the contents of a hidden row 3 untouched, so their flags would say nothing
    // here.
    if (c.panel3) {
        EXPECT_EQ(dialog->mine3_lockImage->activeSelf(), c.lock3);
        EXPECT_EQ(data[3]->gameObject()->activeSelf(), c.data3);
    }
    EXPECT_EQ(dialog->hint_Research->activeSelf(), c.hint);
}

// One mine at its limit is enough for the hint, even mine 3 while its row is hidden. Level 26
// under a limit of 27 does not raise it, level 27 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinesVisibility,
    ::testing::Values(
        VisibilityCase{"NewPlanet", 1, 0, 0, 1, true, false, false, false, false, false},
        VisibilityCase{"Mine2Opened", 1, 1, 0, 1, false, true, true, true, false, false},
        VisibilityCase{"AllOpened", 1, 1, 1, 1, false, true, true, false, true, false},
        VisibilityCase{"Mine1AtLimit", 3, 0, 0, 1, true, false, false, false, false, true},
        VisibilityCase{"OnlyMine3AtLimit", 1, 1, 3, 1, false, true, true, false, true, true},
        VisibilityCase{"HiddenMine3StillCounts", 1, 0, 3, 1, true, false, false, false, false,
                       true},
        VisibilityCase{"AllAt26WithLimit27", 26, 26, 26, 9, false, true, true, false, true, false},
        VisibilityCase{"Mine1At27", 27, 1, 1, 9, false, true, true, false, true, true}),
    caseName);

TEST_F(MinesDialog, HiddenRow3IsLeftAsItWas) {
    setLevels(1, 0, 0, 1);
    button[3]->text = "before";
    // With mine 3 at level 0, a refresh that handled row 3 would switch this lock on, so finding
    // it still off shows that the row was skipped.
    dialog->mine3_lockImage->setActive(false);
    refresh();
    EXPECT_EQ(button[3]->text, "before");
    EXPECT_FALSE(dialog->mine3_lockImage->activeSelf());
}

TEST_F(MinesDialog, WithoutCurrentStationNothingChanges) {
    cam->currentStation = nullptr;
    button[1]->text = "before";
    // Plenty of points, so that only the missing station can be what stops the purchase.
    state().points = 1e9;
    refresh();
    dialog->Click_Upgrade1();
    EXPECT_EQ(button[1]->text, "before");
    EXPECT_EQ(state().points, 1e9);
    EXPECT_EQ(station->mineLevel1, 1);
    EXPECT_EQ(click->playSerial(), 0u);
    EXPECT_FALSE(saved());
}

class MinesPurchase : public MinesDialog, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(MinesPurchase, BuysOrChangesNothing) {
    const BuyCase& c = GetParam();
    state().idlerate = -1.0;  // the purchase recomputes it
    // Unlike the collector ships, each mine has its own prices, so the row is passed along with
    // the level.
    expectPurchase(c, [&](int level) { return station->calcPrice(c.row, level); });
    // The rate sum is read after the purchase and so includes the new level. A sum of 7, for
    // example, gives an idle rate of 7 / 10 + 1 = 1.7. A refused purchase must leave the marker in
    // place.
    EXPECT_EQ(state().idlerate, c.bought ? station->getRateSum() / 10.0 + 1.0 : -1.0);
}

// The limit is checked apart from the money: the refused cases at a limit hold the price plus a
// million points. From level 26 the last step to 27 is still sold, and paying the exact price
// leaves 0 even at that size.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinesPurchase,
    ::testing::Values(BuyCase{"ExactPriceLeavesZero", 1, 0, 0, 1, 1, 0.0, true},
                      BuyCase{"WithChange", 1, 0, 0, 1, 1, 1000.0, true},
                      BuyCase{"JustShort", 1, 0, 0, 1, 1, -1.0, false},
                      BuyCase{"OpensMine2", 1, 0, 0, 1, 2, 0.0, true},
                      BuyCase{"OpensMine3", 1, 1, 0, 1, 3, 0.0, true},
                      BuyCase{"AtResearchLimit", 3, 0, 0, 1, 1, 1e6, false},
                      BuyCase{"Mine3AtResearchLimit", 1, 1, 3, 1, 3, 1e6, false},
                      BuyCase{"Level26ToTop", 26, 0, 0, 9, 1, 0.0, true},
                      BuyCase{"Level27IsTop", 27, 0, 0, 9, 1, 1e6, false}),
    caseName);

TEST_F(MinesDialog, ExactPurchaseLeavesZeroAndNextRefreshShowsNewLevel) {
    setLevels(1, 0, 0, 1);
    // The opening price of mine 2. Paying it leaves nothing, which is why the offer for mine 3,
    // now in view, is red.
    state().points = 1500.0;
    dialog->Click_Upgrade2();
    EXPECT_EQ(state().points, 0.0);
    refresh();
    EXPECT_TRUE(dialog->mine3_panel->activeSelf());
    EXPECT_TRUE(dialog->mine3_lockImage->activeSelf());
    EXPECT_EQ(button[3]->text, "Level 1: 21 ★/s\n★  5,000");
    EXPECT_EQ(button[3]->color, kRed);
    EXPECT_EQ(data[2]->text, "Level 1\n11 ★/s");
}

// Both panels hang directly under the canvas here, and activeSelf reports an object's own flag, so
// closing has to switch off each of them.
TEST_F(MinesDialog, CloseClicksAndHidesTheDialogs) {
    dialog->Click_Close();
    EXPECT_EQ(click->playSerial(), 1u);
    EXPECT_FALSE(gui->panel_Dialogs->activeSelf());
    EXPECT_FALSE(gui->panel_PlanetMines->activeSelf());
}

}  // namespace
}  // namespace vantorum
