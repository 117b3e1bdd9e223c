/*
 * Checks the research dialog, where mines, ships and engines each have a data label, an upgrade
 * button text and a click handler. The fixture wires the labels by hand and calls the script's
 * fixed step itself, so labels are read after the state is set and one step has run. Purchases go
 * the other way: a click is made with a chosen number of points, and the technology level and
 * points are compared afterwards. Both paths rest on calcPrice, whose values are pinned first.
 */
#include "dialogs/ResearchScript.h"

#include <cmath>

#include "DialogFixture.h"

namespace vantorum {
namespace {

class ResearchDialog : public DialogScene {
  protected:
    ResearchScript* dialog = nullptr;

    ResearchDialog() {
        GameObject* panel = gui->panel_Research;
        dialog = panel->add<ResearchScript>();
        dialog->gui = gui;
        dialog->mines_dataLabel = label(panel, "mines_data");
        dialog->mines_buttonText = label(panel, "mines_button");
        dialog->ships_dataLabel = label(panel, "ships_data");
        dialog->ships_buttonText = label(panel, "ships_button");
        dialog->engines_dataLabel = label(panel, "engines_data");
        dialog->engines_buttonText = label(panel, "engines_button");
    }
    void setResearch(int mines, int ships, int engines) {
        state().technologyLevel_Mines = mines;
        state().technologyLevel_Ships = ships;
        state().technologyLevel_Engines = engines;
    }
    // Runs a single step on this script alone. It has to come after setResearch and the points,
    // since the texts and colours are made from both.
    void refresh() { dialog->fixedUpdate(0.02f); }
};

// The price is 32 to the power of the level, or 2^(5 * level): level 3 is 2^15 = 32768 and level
// 40 is 2^200. A double holds a power of two exactly, so plain equality is right here.
TEST_F(ResearchDialog, PriceIsAnExactPowerOfTwo) {
    EXPECT_EQ(dialog->calcPrice(1), 32.0);
    EXPECT_EQ(dialog->calcPrice(2), 1024.0);
    EXPECT_EQ(dialog->calcPrice(3), 32768.0);
    EXPECT_EQ(dialog->calcPrice(40), std::ldexp(1.0, 200));
}

// One state and the texts and colours it must give. The three rows share one total of points, so a
// case can have an affordable row beside one that is too expensive.
struct ResearchCase {
    const char* name;
    int mines, ships, engines;
    double points;
    const char* minesData;
    const char* minesButton;
    Color minesColor;
    const char* shipsData;
    const char* shipsButton;
    Color shipsColor;
    const char* enginesData;
    const char* enginesButton;
    Color enginesColor;
    bool german = false;
};

class ResearchRows : public ResearchDialog, public ::testing::WithParamInterface<ResearchCase> {};

TEST_P(ResearchRows, TextsAndColours) {
    const ResearchCase& c = GetParam();
    if (c.german) useGermanDevice();
    setResearch(c.mines, c.ships, c.engines);
    state().points = c.points;
    refresh();
    EXPECT_EQ(dialog->mines_dataLabel->text, c.minesData);
    EXPECT_EQ(dialog->mines_buttonText->text, c.minesButton);
    EXPECT_EQ(dialog->mines_buttonText->color, c.minesColor);
    EXPECT_EQ(dialog->ships_dataLabel->text, c.shipsData);
    EXPECT_EQ(dialog->ships_buttonText->text, c.shipsButton);
    EXPECT_EQ(dialog->ships_buttonText->color, c.shipsColor);
    EXPECT_EQ(dialog->engines_dataLabel->text, c.enginesData);
    EXPECT_EQ(dialog->engines_buttonText->text, c.enginesButton);
    EXPECT_EQ(dialog->engines_buttonText->color, c.enginesColor);
}

// Level limits grow by 3 per level and speed by 10%. Points equal to the price are enough; 1023
// against 1,024 is red. Long prices keep 15 significant digits: level 10 costs 2^50 =
// 1,125,899,906,842,624 and is shown ending in 620. Mines end at level 9 with a white MAX, while
// ships and engines go on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResearchRows,
    ::testing::Values(
        ResearchCase{"NewGame", 1, 1, 1, 13250, "Level 1\nMax Mine Level: 3",
                     "Level 2: Max Mine Level 6\n  1,024", kMoney, "Level 1\nMax Ship Level: 3",
                     "Level 2: Max Ship Level 6\n  1,024", kMoney, "Level 1\nSpeed: +10%",
                     "Level 2: Speed +20%\n  1,024", kMoney},
        ResearchCase{"ExactlyAffordable", 1, 1, 1, 1024, "Level 1\nMax Mine Level: 3",
                     "Level 2: Max Mine Level 6\n  1,024", kMoney, "Level 1\nMax Ship Level: 3",
                     "Level 2: Max Ship Level 6\n  1,024", kMoney, "Level 1\nSpeed: +10%",
                     "Level 2: Speed +20%\n  1,024", kMoney},
        ResearchCase{"TooExpensive", 1, 1, 1, 1023, "Level 1\nMax Mine Level: 3",
                     "Level 2: Max Mine Level 6\n  1,024", kRed, "Level 1\nMax Ship Level: 3",
                     "Level 2: Max Ship Level 6\n  1,024", kRed, "Level 1\nSpeed: +10%",
                     "Level 2: Speed +20%\n  1,024", kRed},
        ResearchCase{"German", 2, 2, 2, 13250, "Level 2\nMax Mine Level: 6",
                     "Level 3: Max Mine Level 9\n  32.768", kRed, "Level 2\nMax Ship Level: 6",
                     "Level 3: Max Ship Level 9\n  32.768", kRed, "Level 2\nSpeed: +20%",
                     "Level 3: Speed +30%\n  32.768", kRed, true},
        ResearchCase{"Mines8OffersTop", 8, 1, 1, 1000, "Level 8\nMax Mine Level: 24",
                     "Level 9: Max Mine Level 27\n  35,184,372,088,832", kRed,
                     "Level 1\nMax Ship Level: 3", "Level 2: Max Ship Level 6\n  1,024", kRed,
                     "Level 1\nSpeed: +10%", "Level 2: Speed +20%\n  1,024", kRed},
        ResearchCase{"Mines9IsMaxShipsAndEnginesGoOn", 9, 9, 9, 1e18, "Level 9\nMax Mine Level: 27",
                     "MAX", kWhite, "Level 9\nMax Ship Level: 27",
                     "Level 10: Max Ship Level 30\n  1,125,899,906,842,620", kMoney,
                     "Level 9\nSpeed: +90%", "Level 10: Speed +100%\n  1,125,899,906,842,620",
                     kMoney},
        ResearchCase{"ShipsAndEnginesAt12NeverMax", 1, 12, 12, 9.2e17, "Level 1\nMax Mine Level: 3",
                     "Level 2: Max Mine Level 6\n  1,024", kMoney, "Level 12\nMax Ship Level: 36",
                     "Level 13: Max Ship Level 39\n  36,893,488,147,419,100,000", kRed,
                     "Level 12\nSpeed: +120%",
                     "Level 13: Speed +130%\n  36,893,488,147,419,100,000", kRed}),
    caseName);

enum class Tech { Mines, Ships, Engines };

struct ResearchBuyCase {
    const char* name;
    Tech tech;
    int level;
    double extraPoints;  // added to the price; below 0 cannot afford it
    bool bought;
};

class ResearchPurchase : public ResearchDialog,
                         public ::testing::WithParamInterface<ResearchBuyCase> {};

TEST_P(ResearchPurchase, BuysOrChangesNothing) {
    const ResearchBuyCase& c = GetParam();
    // A reference into the game state, not a copy: the assignment below sets the technology under
    // test, and the click's change is seen through it.
    int& level = c.tech == Tech::Mines   ? state().technologyLevel_Mines
                 : c.tech == Tech::Ships ? state().technologyLevel_Ships
                                         : state().technologyLevel_Engines;
    level = c.level;
    // A marker: a click that wrote idlerate, whether it bought or not, would replace this value
    // and fail the check at the end.
    state().idlerate = -1.0;
    // The price is that of the next level, the one the click would buy: from level 1 it is
    // calcPrice(2) = 1024, so an extra of -1.0 leaves 1023 points.
    expectPurchase(level, dialog->calcPrice(c.level + 1), c.extraPoints, c.bought, [&] {
        if (c.tech == Tech::Mines) dialog->Click_UpgradeMines();
        if (c.tech == Tech::Ships) dialog->Click_UpgradeShips();
        if (c.tech == Tech::Engines) dialog->Click_UpgradeEngines();
    });
    EXPECT_EQ(state().idlerate, -1.0);
}

// Mines can go from 8 to 9, but at 9 even 1e6 points to spare buy nothing; ships and engines pass
// 9 freely. From engine level 10 the price is 2^55, where neighbouring doubles lie 8 apart, so
// price + 5 rounds to price + 8, which is still enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResearchPurchase,
    ::testing::Values(ResearchBuyCase{"MinesExactPriceLeavesZero", Tech::Mines, 1, 0.0, true},
                      ResearchBuyCase{"MinesJustShort", Tech::Mines, 1, -1.0, false},
                      ResearchBuyCase{"Mines8ToTop", Tech::Mines, 8, 0.0, true},
                      ResearchBuyCase{"Mines9IsTop", Tech::Mines, 9, 1e6, false},
                      ResearchBuyCase{"ShipsExactPrice", Tech::Ships, 1, 0.0, true},
                      ResearchBuyCase{"ShipsBeyond9", Tech::Ships, 9, 0.0, true},
                      ResearchBuyCase{"ShipsJustShort", Tech::Ships, 3, -1.0, false},
                      ResearchBuyCase{"EnginesExactPrice", Tech::Engines, 1, 0.0, true},
                      ResearchBuyCase{"EnginesBeyond9", Tech::Engines, 10, 5.0, true},
                      ResearchBuyCase{"EnginesJustShort", Tech::Engines, 2, -1.0, false}),
    caseName);

TEST_F(ResearchDialog, TopMinesLevelShowsMaxAndLimit27) {
    setResearch(8, 1, 1);
    // Exactly the price of level 9, 2^45, so the top level is reached through a real purchase
    // instead of being set.
    state().points = dialog->calcPrice(9);
    dialog->Click_UpgradeMines();
    refresh();
    EXPECT_EQ(dialog->mines_buttonText->text, "MAX");
    EXPECT_EQ(dialog->mines_buttonText->color, kWhite);
    EXPECT_EQ(dialog->mines_dataLabel->text, "Level 9\nMax Mine Level: 27");
}

}  // namespace
}  // namespace vantorum
