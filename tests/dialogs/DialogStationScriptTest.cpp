#include "dialogs/DialogStationScript.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class ShuttlesDialog : public DialogScene {
  protected:
    DialogStationScript* dialog = nullptr;
    TextLabel* data[4] = {};
    TextLabel* button[4] = {};

    ShuttlesDialog() {
        GameObject* panel = gui->panel_StationTransports;
        dialog = panel->add<DialogStationScript>();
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
        dialog->hint_Research = scene.create("hint_Research", panel);
    }

    void setShuttles(int l1, int l2, int l3, int research) {
        station->transportLevel1 = l1;
        station->transportLevel2 = l2;
        station->transportLevel3 = l3;
        GalaxyScript::technologyLevel_Ships = research;
    }
    void refresh() { dialog->fixedUpdate(0.02f); }
};

struct ShuttleCase {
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

class ShuttleRows : public ShuttlesDialog, public ::testing::WithParamInterface<ShuttleCase> {};

TEST_P(ShuttleRows, TextsColourAndHint) {
    const ShuttleCase& c = GetParam();
    if (c.german) useGermanDevice();
    setShuttles(c.l1, c.l2, c.l3, c.research);
    GalaxyScript::points = c.points;
    refresh();
    EXPECT_EQ(data[c.row]->text, c.data);
    EXPECT_EQ(button[c.row]->text, c.button);
    EXPECT_EQ(button[c.row]->color, c.color);
    EXPECT_EQ(dialog->hint_Research->activeSelf(), c.hint);
}

const Color kMoney = GuiScript::MONEYCOLOR;

INSTANTIATE_TEST_SUITE_P(
    Cases, ShuttleRows,
    ::testing::Values(
        ShuttleCase{"NewStationShuttle1", 1, 0, 0, 1, 13250, 1, "Level 1\nCAP: 80",
                    "Level 2: CAP 160\n★  408", kMoney, false},
        ShuttleCase{"NewStationShuttle2OffersLevel1", 1, 0, 0, 1, 13250, 2, "Level 0\nCAP: 0",
                    "Level 1: CAP 80\n★  1,500", kMoney, false},
        ShuttleCase{"WorkedExampleShuttle2Level3", 1, 3, 0, 2, 13250, 2, "Level 3\nCAP: 320",
                    "Level 4: CAP 640\n★  1,664", kMoney, false},
        ShuttleCase{"ButtonCapacityWithoutSeparator", 1, 4, 0, 2, 13250, 2, "Level 4\nCAP: 640",
                    "Level 5: CAP 1280\n★  3,360", kMoney, false},
        ShuttleCase{"DataCapacityWithSeparator", 1, 5, 0, 2, 13250, 2, "Level 5\nCAP: 1,280",
                    "Level 6: CAP 2560\n★  6,784", kMoney, false},
        ShuttleCase{"GermanSeparators", 1, 5, 0, 2, 13250, 2, "Level 5\nCAP: 1.280",
                    "Level 6: CAP 2560\n★  6.784", kMoney, false, true},
        ShuttleCase{"AtShipLimitIsRedNoMax", 3, 0, 0, 1, 1e9, 1, "Level 3\nCAP: 320",
                    "Level 4: CAP 640\n★  1,664", kRed, true},
        ShuttleCase{"TooExpensiveIsRed", 1, 0, 0, 1, 407, 1, "Level 1\nCAP: 80",
                    "Level 2: CAP 160\n★  408", kRed, false},
        ShuttleCase{"Shuttle3OffersLevel1", 1, 1, 0, 1, 13250, 3, "Level 0\nCAP: 0",
                    "Level 1: CAP 80\n★  1,500", kMoney, false},
        ShuttleCase{"Shuttle3AtLimitShowsHint", 1, 1, 3, 1, 13250, 3, "Level 3\nCAP: 320",
                    "Level 4: CAP 640\n★  1,664", kRed, true},
        ShuttleCase{"LevelThirtyNeverMax", 30, 0, 0, 11, 1e18, 1, "Level 30\nCAP: 42,949,672,960",
                    "Level 31: CAP 85899345920\n★  281,320,357,888", kMoney, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShuttlesDialog, LocksAndRow3FollowShuttle2) {
    setShuttles(1, 0, 0, 1);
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
    GalaxyScript::points = 1e9;
    refresh();
    dialog->Click_Upgrade1();
    EXPECT_EQ(button[1]->text, "before");
    EXPECT_EQ(GalaxyScript::points, 1e9);
    EXPECT_EQ(click->playSerial(), 0u);
}

struct BuyCase {
    const char* name;
    int l1, l2, l3, research;
    int shuttle;
    double extraPoints;  // added to the price; below 0 cannot afford it
    bool bought;
};

class ShuttlePurchase : public ShuttlesDialog, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShuttlePurchase, BuysOrChangesNothing) {
    const BuyCase& c = GetParam();
    setShuttles(c.l1, c.l2, c.l3, c.research);
    int* levels[4] = {nullptr, &station->transportLevel1, &station->transportLevel2,
                      &station->transportLevel3};
    const int before = *levels[c.shuttle];
    const double price = station->calcTransportPrice(before + 1);
    const double points = c.extraPoints < 0 ? std::nextafter(price, 0.0) : price + c.extraPoints;
    GalaxyScript::points = points;
    GalaxyScript::idlerate = -1.0;  // shuttles do not touch it

    if (c.shuttle == 1) dialog->Click_Upgrade1();
    if (c.shuttle == 2) dialog->Click_Upgrade2();
    if (c.shuttle == 3) dialog->Click_Upgrade3();

    EXPECT_EQ(GalaxyScript::idlerate, -1.0);
    if (c.bought) {
        EXPECT_EQ(GalaxyScript::points, points - price);
        EXPECT_EQ(*levels[c.shuttle], before + 1);
        EXPECT_EQ(click->playSerial(), 1u);
        EXPECT_TRUE(saved());
    } else {
        EXPECT_EQ(GalaxyScript::points, points);
        EXPECT_EQ(*levels[c.shuttle], before);
        EXPECT_EQ(click->playSerial(), 0u);
        EXPECT_FALSE(saved());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShuttlePurchase,
                         ::testing::Values(BuyCase{"ExactPriceLeavesZero", 1, 0, 0, 1, 1, 0.0,
                                                   true},
                                           BuyCase{"BuysShuttle2", 1, 0, 0, 1, 2, 0.0, true},
                                           BuyCase{"BuysShuttle3", 1, 1, 0, 1, 3, 5.0, true},
                                           BuyCase{"JustShort", 1, 0, 0, 1, 1, -1.0, false},
                                           BuyCase{"AtShipLimit", 3, 0, 0, 1, 1, 1e6, false},
                                           BuyCase{"BelowRaisedLimit", 3, 0, 0, 2, 1, 0.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorum
