#include "dialogs/DialogPlanetScript.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class MinesDialog : public DialogScene {
  protected:
    DialogPlanetScript* dialog = nullptr;
    TextLabel* data[4] = {};
    TextLabel* button[4] = {};

    MinesDialog() {
        GameObject* panel = gui->panel_PlanetMines;
        dialog = panel->add<DialogPlanetScript>();
        dialog->gui = gui;
        dialog->mine1_dataLabel = data[1] = label(panel, "mine1_data");
        dialog->mine1_buttonText = button[1] = label(panel, "mine1_button");
        dialog->mine2_dataLabel = data[2] = label(panel, "mine2_data");
        dialog->mine2_buttonText = button[2] = label(panel, "mine2_button");
        dialog->mine2_lockImage = scene.create("mine2_lock", panel);
        dialog->mine3_panel = scene.create("mine3_panel", panel);
        dialog->mine3_dataLabel = data[3] = label(dialog->mine3_panel, "mine3_data");
        dialog->mine3_buttonText = button[3] = label(dialog->mine3_panel, "mine3_button");
        dialog->mine3_lockImage = scene.create("mine3_lock", dialog->mine3_panel);
        dialog->hint_Research = scene.create("hint_Research", panel);
    }

    void setMines(int l1, int l2, int l3, int research) {
        station->mineLevel1 = l1;
        station->mineLevel2 = l2;
        station->mineLevel3 = l3;
        GalaxyScript::technologyLevel_Mines = research;
    }
    void refresh() { dialog->fixedUpdate(0.02f); }
    void buy(int mine) {
        if (mine == 1) dialog->Click_Upgrade1();
        if (mine == 2) dialog->Click_Upgrade2();
        if (mine == 3) dialog->Click_Upgrade3();
    }
};

struct RowCase {
    const char* name;
    int l1, l2, l3, research;
    double points;
    int row;
    const char* data;
    const char* button;
    Color color;
    bool german = false;
};

class MinesRows : public MinesDialog, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MinesRows, TextsAndColour) {
    const RowCase& c = GetParam();
    if (c.german) useGermanDevice();
    setMines(c.l1, c.l2, c.l3, c.research);
    GalaxyScript::points = c.points;
    refresh();
    EXPECT_EQ(data[c.row]->text, c.data);
    EXPECT_EQ(button[c.row]->text, c.button);
    EXPECT_EQ(button[c.row]->color, c.color);
}

const Color kMoney = GuiScript::MONEYCOLOR;

INSTANTIATE_TEST_SUITE_P(
    Cases, MinesRows,
    ::testing::Values(RowCase{"NewPlanetMine1", 1, 0, 0, 1, 13250, 1, "Level 1\n5 ★/s",
                              "Level 2: 7 ★/s\n★  432", kMoney},
                      RowCase{"NewPlanetMine2OffersLevel1", 1, 0, 0, 1, 13250, 2, "Level 0\n0 ★/s",
                              "Level 1: 11 ★/s\n★  1,500", kMoney},
                      RowCase{"WorkedExampleMine1Level4", 4, 0, 0, 2, 13250, 1, "Level 4\n19 ★/s",
                              "Level 5: 35 ★/s\n★  12,014", kMoney},
                      RowCase{"WorkedExampleGerman", 4, 0, 0, 2, 13250, 1, "Level 4\n19 ★/s",
                              "Level 5: 35 ★/s\n★  12.014", kMoney, true},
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
                              "Level 27\n134.217.731 ★/s", "MAX", kWhite, true},
                      RowCase{"Mine3OffersOpeningPrice", 1, 1, 0, 1, 13250, 3, "Level 0\n0 ★/s",
                              "Level 1: 21 ★/s\n★  5,000", kMoney},
                      RowCase{"Mine2BuiltShowsRate", 1, 1, 0, 1, 13250, 2, "Level 1\n11 ★/s",
                              "Level 2: 19 ★/s\n★  864", kMoney}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinesDialog, PriceEqualToPointsIsAffordable) {
    setMines(1, 0, 0, 1);
    GalaxyScript::points = station->calcPrice(1, 2);
    refresh();
    EXPECT_EQ(button[1]->color, GuiScript::MONEYCOLOR);
    GalaxyScript::points = std::nextafter(station->calcPrice(1, 2), 0.0);
    refresh();
    EXPECT_EQ(button[1]->color, kRed);
}

struct VisibilityCase {
    const char* name;
    int l1, l2, l3, research;
    bool lock2, data2, panel3, lock3, data3, hint;
};

class MinesVisibility : public MinesDialog, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(MinesVisibility, LocksPanelAndHint) {
    const VisibilityCase& c = GetParam();
    setMines(c.l1, c.l2, c.l3, c.research);
    refresh();
    EXPECT_TRUE(data[1]->gameObject()->activeSelf());
    EXPECT_EQ(dialog->mine2_lockImage->activeSelf(), c.lock2);
    EXPECT_EQ(data[2]->gameObject()->activeSelf(), c.data2);
    EXPECT_TRUE(button[2]->gameObject()->activeSelf());
    EXPECT_EQ(dialog->mine3_panel->activeSelf(), c.panel3);
    if (c.panel3) {
        EXPECT_EQ(dialog->mine3_lockImage->activeSelf(), c.lock3);
        EXPECT_EQ(data[3]->gameObject()->activeSelf(), c.data3);
    }
    EXPECT_EQ(dialog->hint_Research->activeSelf(), c.hint);
}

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
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinesDialog, HiddenRow3IsLeftAsItWas) {
    setMines(1, 0, 0, 1);
    button[3]->text = "before";
    dialog->mine3_lockImage->setActive(false);
    refresh();
    EXPECT_EQ(button[3]->text, "before");
    EXPECT_FALSE(dialog->mine3_lockImage->activeSelf());
}

TEST_F(MinesDialog, WithoutCurrentStationNothingChanges) {
    cam->currentStation = nullptr;
    button[1]->text = "before";
    GalaxyScript::points = 1e9;
    refresh();
    dialog->Click_Upgrade1();
    EXPECT_EQ(button[1]->text, "before");
    EXPECT_EQ(GalaxyScript::points, 1e9);
    EXPECT_EQ(station->mineLevel1, 1);
    EXPECT_EQ(click->playSerial(), 0u);
    EXPECT_FALSE(saved());
}

struct BuyCase {
    const char* name;
    int l1, l2, l3, research;
    int mine;
    double extraPoints;  // added to the price; below 0 cannot afford it
    bool bought;
};

class MinesPurchase : public MinesDialog, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(MinesPurchase, BuysOrChangesNothing) {
    const BuyCase& c = GetParam();
    setMines(c.l1, c.l2, c.l3, c.research);
    int* levels[4] = {nullptr, &station->mineLevel1, &station->mineLevel2, &station->mineLevel3};
    const int before = *levels[c.mine];
    const double price = station->calcPrice(c.mine, before + 1);
    const double points = c.extraPoints < 0 ? std::nextafter(price, 0.0) : price + c.extraPoints;
    GalaxyScript::points = points;
    GalaxyScript::idlerate = -1.0;  // the purchase recomputes it

    buy(c.mine);

    if (c.bought) {
        EXPECT_EQ(GalaxyScript::points, points - price);
        EXPECT_EQ(*levels[c.mine], before + 1);
        EXPECT_EQ(click->playSerial(), 1u);
        EXPECT_EQ(GalaxyScript::idlerate, station->getRateSum() / 10.0 + 1.0);
        EXPECT_TRUE(saved());
    } else {
        EXPECT_EQ(GalaxyScript::points, points);
        EXPECT_EQ(*levels[c.mine], before);
        EXPECT_EQ(click->playSerial(), 0u);
        EXPECT_EQ(GalaxyScript::idlerate, -1.0);
        EXPECT_FALSE(saved());
    }
}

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
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinesDialog, ExactPurchaseLeavesZeroAndNextRefreshShowsNewLevel) {
    setMines(1, 0, 0, 1);
    GalaxyScript::points = 1500.0;
    dialog->Click_Upgrade2();
    EXPECT_EQ(GalaxyScript::points, 0.0);
    refresh();
    EXPECT_TRUE(dialog->mine3_panel->activeSelf());
    EXPECT_TRUE(dialog->mine3_lockImage->activeSelf());
    EXPECT_EQ(button[3]->text, "Level 1: 21 ★/s\n★  5,000");
    EXPECT_EQ(button[3]->color, kRed);
    EXPECT_EQ(data[2]->text, "Level 1\n11 ★/s");
}

TEST_F(MinesDialog, CloseClicksAndHidesTheDialogs) {
    dialog->Click_Close();
    EXPECT_EQ(click->playSerial(), 1u);
    EXPECT_FALSE(gui->panel_Dialogs->activeSelf());
    EXPECT_FALSE(gui->panel_PlanetMines->activeSelf());
}

}  // namespace
}  // namespace vantorum
