/*
 * Checks what the mothership dialog shows and sells: three collector ships and the guns. The
 * fixture ties one dialog to a mothership and to the scene's game state. A test sets levels and
 * points there, then either refreshes the dialog and reads its labels, or clicks and reads back
 * the level, the points, the click sound and the save. Ship levels are limited by the ship
 * research level, while the guns have a top level of their own, 10.
 */
#include "dialogs/DialogMothership.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class MothershipDialog : public UpgradeDialogScene<DialogMothership> {
  protected:
    TextLabel* gunsData = nullptr;
    TextLabel* gunsButton = nullptr;

    // addDialog has to come first: it creates the dialog and the row labels that bindShipRows then
    // hands to it. The levels are bound by address, so setLevels writes straight into the
    // mothership the dialog reads.
    MothershipDialog() {
        GameObject* panel = gui->panel_Mothership;
        addDialog(panel, "ship");
        bindShipRows();
        dialog->mothership = mothership;
        dialog->guns_dataLabel = gunsData = label(panel, "guns_data");
        dialog->guns_buttonText = gunsButton = label(panel, "guns_button");
        bindLevels(mothership->transportLevel1, mothership->transportLevel2,
                   mothership->transportLevel3, state().technologyLevel_Ships);
        // The dialog needs no current station.
        cam->currentStation = nullptr;
    }
};

// Joins the fixture with a table of rows. The fixture is built anew for each case, so no level,
// balance or language carries over.
class CollectorRows : public MothershipDialog, public ::testing::WithParamInterface<RowCase> {};

TEST_P(CollectorRows, TextsColourAndHint) {
    expectRow(GetParam());
}

// The capacity grows fourfold per level: 180, 720, 2880, 11520. On the button it is printed
// without separators, while the data label and the price group their digits in the device's
// language. Red has two causes: 3135 points against a price of 3136, or level 3 at research level
// 1, where even 1e9 points do not help. Only the second one shows the research hint, and the next
// level is still named.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectorRows,
    ::testing::Values(RowCase{"NewGameShip1", 1, 0, 0, 1, 13250, 1, "Level 1\nCAP: 180",
                              "Level 2: CAP 720\n★  784", kMoney, false},
                      RowCase{"NewGameShip2OffersLevel1", 1, 0, 0, 1, 13250, 2, "Level 0\nCAP: 0",
                              "Level 1: CAP 180\n★  1,500", kMoney, false},
                      RowCase{"AtShipLimitRedNoMax", 3, 0, 0, 1, 1e9, 1, "Level 3\nCAP: 2,880",
                              "Level 4: CAP 11520\n★  12,544", kRed, true},
                      RowCase{"GermanSeparators", 3, 0, 0, 2, 1e9, 1, "Level 3\nCAP: 2.880",
                              "Level 4: CAP 11520\n★  12.544", kMoney, false, true},
                      RowCase{"TooExpensive", 2, 0, 0, 2, 3135, 1, "Level 2\nCAP: 720",
                              "Level 3: CAP 2880\n★  3,136", kRed, false},
                      RowCase{"Ship3OffersLevel1", 1, 1, 0, 1, 13250, 3, "Level 0\nCAP: 0",
                              "Level 1: CAP 180\n★  1,500", kMoney, false},
                      RowCase{"Ship3AtLimitCountsForHint", 1, 1, 3, 1, 1e9, 3,
                              "Level 3\nCAP: 2,880", "Level 4: CAP 11520\n★  12,544", kRed, true}),
    caseName);

// No levels are set at first, so this relies on those of a newly added mothership: ship 2 not yet
// bought and ship 3 hidden.
TEST_F(MothershipDialog, NewGameLocksAndHiddenRow3) {
    refresh();
    EXPECT_TRUE(dialog->ship2_lockImage->activeSelf());
    EXPECT_FALSE(data[2]->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->ship3_panel->activeSelf());
    EXPECT_TRUE(data[1]->gameObject()->activeSelf());

    // The first level of ship 2 reveals row 3, but ship 3 is still at level 0, so its lock shows
    // and its data label stays off.
    mothership->transportLevel2 = 1;
    refresh();
    EXPECT_TRUE(dialog->ship3_panel->activeSelf());
    EXPECT_TRUE(dialog->ahip3_lockImage->activeSelf());
    EXPECT_FALSE(data[3]->gameObject()->activeSelf());
}

struct GunsCase {
    const char* name;
    int guns;
    double points;
    const char* data;
    const char* button;
    Color color;
};

class GunsRow : public MothershipDialog, public ::testing::WithParamInterface<GunsCase> {};

TEST_P(GunsRow, TextsAndColour) {
    const GunsCase& c = GetParam();
    mothership->gunsLevel = c.guns;
    state().points = c.points;
    refresh();
    EXPECT_EQ(gunsData->text, c.data);
    EXPECT_EQ(gunsButton->text, c.button);
    EXPECT_EQ(gunsButton->color, c.color);
    // The guns never send the player to research.
    EXPECT_FALSE(dialog->hint_Research->activeSelf());
}

// Points equal to the price count as enough: 1000 is in the money colour, 999 in red. Levels 9 and
// 10 both cost 2,147,483,647, the largest 32-bit signed integer. At level 10 there is nothing left
// to offer, so the button is a gray dash whatever the balance.
INSTANTIATE_TEST_SUITE_P(
    Cases, GunsRow,
    ::testing::Values(GunsCase{"Level1WorkedExample", 1, 13250, "Level 1\nChance: 20%",
                               "Level 2: Chance 28%\n★  1,000", kMoney},
                      GunsCase{"ExactlyAffordable", 1, 1000, "Level 1\nChance: 20%",
                               "Level 2: Chance 28%\n★  1,000", kMoney},
                      GunsCase{"TooExpensive", 1, 999, "Level 1\nChance: 20%",
                               "Level 2: Chance 28%\n★  1,000", kRed},
                      GunsCase{"Level8OffersIntMaxPrice", 8, 1e10, "Level 8\nChance: 82%",
                               "Level 9: Chance 91%\n★  2,147,483,647", kMoney},
                      GunsCase{"Level9OffersLevel10", 9, 1e10, "Level 9\nChance: 91%",
                               "Level 10: Chance 100%\n★  2,147,483,647", kMoney},
                      GunsCase{"Level9Short", 9, 2147483646, "Level 9\nChance: 91%",
                               "Level 10: Chance 100%\n★  2,147,483,647", kRed},
                      GunsCase{"Level10IsGrayDash", 10, 1e12, "Level 10\nChance: 100%", "-",
                               kGray}),
    caseName);

// Balances before and after are written out as plain numbers, so these cases do not lean on the
// price function they would otherwise share with the dialog.
struct GunsBuyCase {
    const char* name;
    int guns;
    double points;
    bool bought;
    int gunsAfter;
    double pointsAfter;
};

class GunsPurchase : public MothershipDialog, public ::testing::WithParamInterface<GunsBuyCase> {};

TEST_P(GunsPurchase, BuysOrChangesNothing) {
    const GunsBuyCase& c = GetParam();
    mothership->gunsLevel = c.guns;
    state().points = c.points;
    // The click comes without a refresh before it, so the purchase has to work from the level and
    // the balance, not from what the labels last showed.
    dialog->Click_UpgradeGuns();
    EXPECT_EQ(mothership->gunsLevel, c.gunsAfter);
    EXPECT_EQ(state().points, c.pointsAfter);
    EXPECT_EQ(click->playSerial(), c.bought ? 1u : 0u);
    EXPECT_EQ(saved(), c.bought);
}

// 999.9999 points must not buy a level priced at 1000, so the balance may not be rounded before it
// is compared.
INSTANTIATE_TEST_SUITE_P(Cases, GunsPurchase,
                         ::testing::Values(GunsBuyCase{"ExactPriceLeavesZero", 1, 1000, true, 2, 0},
                                           GunsBuyCase{"JustShort", 1, 999.9999, false, 1,
                                                       999.9999},
                                           GunsBuyCase{"Level9ToTop", 9, 2147483647.0, true, 10, 0},
                                           GunsBuyCase{"Level10IsTop", 10, 1e15, false, 10, 1e15}),
                         caseName);

TEST_F(MothershipDialog, AfterTheTopGunLevelTheButtonIsADash) {
    mothership->gunsLevel = 9;
    // Exactly the price of level 10, so the first click takes the balance to 0. The later 1e15
    // points rule out lack of money as the reason why the second click does nothing.
    state().points = 2147483647.0;
    dialog->Click_UpgradeGuns();
    refresh();
    EXPECT_EQ(gunsButton->text, "-");
    EXPECT_EQ(gunsButton->color, kGray);
    state().points = 1e15;
    dialog->Click_UpgradeGuns();
    EXPECT_EQ(mothership->gunsLevel, 10);
    EXPECT_EQ(state().points, 1e15);
}

class CollectorPurchase : public MothershipDialog, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(CollectorPurchase, BuysOrChangesNothing) {
    const BuyCase& c = GetParam();
    // An impossible rate as a marker: buying a collector ship must leave the idle rate alone,
    // unlike buying a mine, which recomputes it.
    state().idlerate = -1.0;
    // The price depends on the level only, not on the row, so one function serves all three ships.
    // It is asked for the level being bought, one above the current one.
    expectPurchase(c, [](int level) { return MothershipScript::calcTransportPrice(level); });
    EXPECT_EQ(state().idlerate, -1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectorPurchase,
                         ::testing::Values(BuyCase{"ExactPriceLeavesZero", 1, 0, 0, 1, 1, 0.0,
                                                   true},
                                           BuyCase{"BuysShip2", 1, 0, 0, 1, 2, 0.0, true},
                                           BuyCase{"BuysShip3", 1, 1, 0, 1, 3, 7.0, true},
                                           BuyCase{"JustShort", 1, 0, 0, 1, 1, -1.0, false},
                                           BuyCase{"AtShipLimit", 3, 0, 0, 1, 1, 1e6, false}),
                         caseName);

}  // namespace
}  // namespace vantorum
