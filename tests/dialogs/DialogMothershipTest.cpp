#include "dialogs/DialogMothership.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class MothershipDialog : public DialogScene {
  protected:
    DialogMothership* dialog = nullptr;
    TextLabel* data[4] = {};
    TextLabel* button[4] = {};
    TextLabel* gunsData = nullptr;
    TextLabel* gunsButton = nullptr;

    MothershipDialog() {
        GameObject* panel = gui->panel_Mothership;
        dialog = panel->add<DialogMothership>();
        dialog->mothership = mothership;
        dialog->gui = gui;
        dialog->ship1_dataLabel = data[1] = label(panel, "ship1_data");
        dialog->ship1_buttonText = button[1] = label(panel, "ship1_button");
        dialog->ship2_dataLabel = data[2] = label(panel, "ship2_data");
        dialog->ship2_buttonText = button[2] = label(panel, "ship2_button");
        dialog->ship2_lockImage = scene.create("ship2_lock", panel);
        dialog->ship3_panel = scene.create("ship3_panel", panel);
        dialog->ship3_dataLabel = data[3] = label(dialog->ship3_panel, "ship3_data");
        dialog->ship3_buttonText = button[3] = label(dialog->ship3_panel, "ship3_button");
        dialog->ahip3_lockImage = scene.create("ship3_lock", dialog->ship3_panel);
        dialog->guns_dataLabel = gunsData = label(panel, "guns_data");
        dialog->guns_buttonText = gunsButton = label(panel, "guns_button");
        dialog->hint_Research = scene.create("hint_Research", panel);
        // The dialog needs no current station.
        cam->currentStation = nullptr;
    }

    void setShips(int l1, int l2, int l3, int research) {
        mothership->transportLevel1 = l1;
        mothership->transportLevel2 = l2;
        mothership->transportLevel3 = l3;
        GalaxyScript::technologyLevel_Ships = research;
    }
    void refresh() { dialog->fixedUpdate(0.02f); }
};

const Color kMoney = GuiScript::MONEYCOLOR;

struct ShipCase {
    const char* name;
    int l1, l2, l3, research;
    double points;
    int row;
    const char* data;
    const char* button;
    Color color;
    bool hint;
    bool german = false;
};

class CollectorRows : public MothershipDialog, public ::testing::WithParamInterface<ShipCase> {};

TEST_P(CollectorRows, TextsColourAndHint) {
    const ShipCase& c = GetParam();
    if (c.german) useGermanDevice();
    setShips(c.l1, c.l2, c.l3, c.research);
    GalaxyScript::points = c.points;
    refresh();
    EXPECT_EQ(data[c.row]->text, c.data);
    EXPECT_EQ(button[c.row]->text, c.button);
    EXPECT_EQ(button[c.row]->color, c.color);
    EXPECT_EQ(dialog->hint_Research->activeSelf(), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectorRows,
    ::testing::Values(ShipCase{"NewGameShip1", 1, 0, 0, 1, 13250, 1, "Level 1\nCAP: 180",
                               "Level 2: CAP 720\n★  784", kMoney, false},
                      ShipCase{"NewGameShip2OffersLevel1", 1, 0, 0, 1, 13250, 2, "Level 0\nCAP: 0",
                               "Level 1: CAP 180\n★  1,500", kMoney, false},
                      ShipCase{"AtShipLimitRedNoMax", 3, 0, 0, 1, 1e9, 1, "Level 3\nCAP: 2,880",
                               "Level 4: CAP 11520\n★  12,544", kRed, true},
                      ShipCase{"GermanSeparators", 3, 0, 0, 2, 1e9, 1, "Level 3\nCAP: 2.880",
                               "Level 4: CAP 11520\n★  12.544", kMoney, false, true},
                      ShipCase{"TooExpensive", 2, 0, 0, 2, 3135, 1, "Level 2\nCAP: 720",
                               "Level 3: CAP 2880\n★  3,136", kRed, false},
                      ShipCase{"Ship3OffersLevel1", 1, 1, 0, 1, 13250, 3, "Level 0\nCAP: 0",
                               "Level 1: CAP 180\n★  1,500", kMoney, false},
                      ShipCase{"Ship3AtLimitCountsForHint", 1, 1, 3, 1, 1e9, 3,
                               "Level 3\nCAP: 2,880", "Level 4: CAP 11520\n★  12,544", kRed, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MothershipDialog, NewGameLocksAndHiddenRow3) {
    refresh();
    EXPECT_TRUE(dialog->ship2_lockImage->activeSelf());
    EXPECT_FALSE(data[2]->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->ship3_panel->activeSelf());
    EXPECT_TRUE(data[1]->gameObject()->activeSelf());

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
    GalaxyScript::points = c.points;
    refresh();
    EXPECT_EQ(gunsData->text, c.data);
    EXPECT_EQ(gunsButton->text, c.button);
    EXPECT_EQ(gunsButton->color, c.color);
    // The guns never send the player to research.
    EXPECT_FALSE(dialog->hint_Research->activeSelf());
}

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
    [](const auto& info) { return std::string(info.param.name); });

struct BuyCase {
    const char* name;
    int guns;
    double points;
    bool bought;
    int gunsAfter;
    double pointsAfter;
};

class GunsPurchase : public MothershipDialog, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(GunsPurchase, BuysOrChangesNothing) {
    const BuyCase& c = GetParam();
    mothership->gunsLevel = c.guns;
    GalaxyScript::points = c.points;
    dialog->Click_UpgradeGuns();
    EXPECT_EQ(mothership->gunsLevel, c.gunsAfter);
    EXPECT_EQ(GalaxyScript::points, c.pointsAfter);
    EXPECT_EQ(click->playSerial(), c.bought ? 1u : 0u);
    EXPECT_EQ(saved(), c.bought);
}

INSTANTIATE_TEST_SUITE_P(Cases, GunsPurchase,
                         ::testing::Values(BuyCase{"ExactPriceLeavesZero", 1, 1000, true, 2, 0},
                                           BuyCase{"JustShort", 1, 999.9999, false, 1, 999.9999},
                                           BuyCase{"Level9ToTop", 9, 2147483647.0, true, 10, 0},
                                           BuyCase{"Level10IsTop", 10, 1e15, false, 10, 1e15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MothershipDialog, AfterTheTopGunLevelTheButtonIsADash) {
    mothership->gunsLevel = 9;
    GalaxyScript::points = 2147483647.0;
    dialog->Click_UpgradeGuns();
    refresh();
    EXPECT_EQ(gunsButton->text, "-");
    EXPECT_EQ(gunsButton->color, kGray);
    GalaxyScript::points = 1e15;
    dialog->Click_UpgradeGuns();
    EXPECT_EQ(mothership->gunsLevel, 10);
    EXPECT_EQ(GalaxyScript::points, 1e15);
}

struct ShipBuyCase {
    const char* name;
    int l1, l2, l3, research;
    int ship;
    double extraPoints;  // added to the price; below 0 cannot afford it
    bool bought;
};

class CollectorPurchase : public MothershipDialog,
                          public ::testing::WithParamInterface<ShipBuyCase> {};

TEST_P(CollectorPurchase, BuysOrChangesNothing) {
    const ShipBuyCase& c = GetParam();
    setShips(c.l1, c.l2, c.l3, c.research);
    int* levels[4] = {nullptr, &mothership->transportLevel1, &mothership->transportLevel2,
                      &mothership->transportLevel3};
    const int before = *levels[c.ship];
    const double price = MothershipScript::calcTransportPrice(before + 1);
    const double points = c.extraPoints < 0 ? std::nextafter(price, 0.0) : price + c.extraPoints;
    GalaxyScript::points = points;
    GalaxyScript::idlerate = -1.0;

    if (c.ship == 1) dialog->Click_Upgrade1();
    if (c.ship == 2) dialog->Click_Upgrade2();
    if (c.ship == 3) dialog->Click_Upgrade3();

    EXPECT_EQ(GalaxyScript::idlerate, -1.0);
    EXPECT_EQ(*levels[c.ship], c.bought ? before + 1 : before);
    EXPECT_EQ(GalaxyScript::points, c.bought ? points - price : points);
    EXPECT_EQ(click->playSerial(), c.bought ? 1u : 0u);
    EXPECT_EQ(saved(), c.bought);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectorPurchase,
                         ::testing::Values(ShipBuyCase{"ExactPriceLeavesZero", 1, 0, 0, 1, 1, 0.0,
                                                       true},
                                           ShipBuyCase{"BuysShip2", 1, 0, 0, 1, 2, 0.0, true},
                                           ShipBuyCase{"BuysShip3", 1, 1, 0, 1, 3, 7.0, true},
                                           ShipBuyCase{"JustShort", 1, 0, 0, 1, 1, -1.0, false},
                                           ShipBuyCase{"AtShipLimit", 3, 0, 0, 1, 1, 1e6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorum
