#pragma once
// A small hand-built scene for the dialogs: a galaxy, the display with its click and move
// sounds and dialog panels, the camera rig parked at one built planet, and the mothership.
// Nothing runs its creation steps; tests set the game state and call the dialogs directly.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "{" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "}";
}

inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kGray{0.5f, 0.5f, 0.5f, 1.0f};
inline const Color kMoney = GuiScript::MONEYCOLOR;

/// Names a parameterised case after its `name`.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

class DialogScene : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    Scene scene{"dialogs", hp.platform};
    GameObject* galaxyObject = nullptr;
    GameObject* canvas = nullptr;
    GalaxyScript* galaxy = nullptr;
    GuiScript* gui = nullptr;
    CamScript* cam = nullptr;
    StationScript* station = nullptr;
    MothershipScript* mothership = nullptr;
    AudioSource* click = nullptr;
    AudioSource* move = nullptr;

    DialogScene() {
        galaxyObject = scene.create("Galaxy");
        galaxy = galaxyObject->add<GalaxyScript>();
        state().galaxy = galaxy;

        canvas = scene.create("Canvas", nullptr, "Gui");
        gui = canvas->add<GuiScript>();
        state().gui = gui;
        click = canvas->add<AudioSource>("GuiScript.audio_click", "click");
        move = canvas->add<AudioSource>("GuiScript.audio_move", "move");
        gui->audio_click = click;
        gui->audio_move = move;
        gui->panel_Dialogs = scene.create("panel_Dialogs", canvas);
        gui->panel_PlanetMines = scene.create("panel_PlanetMines", canvas);
        gui->panel_StationTransports = scene.create("panel_StationTransports", canvas);
        gui->panel_Mothership = scene.create("panel_Mothership", canvas);
        gui->panel_Research = scene.create("panel_Research", canvas);
        gui->panel_SystemList = scene.create("panel_SystemList", canvas);

        GameObject* camObject = scene.create("Main Camera", nullptr, "MainCamera");
        cam = camObject->add<CamScript>();
        state().cam = cam;

        GameObject* planet = scene.create("Planet1", galaxyObject, "Station");
        station = planet->add<StationScript>();
        station->HasStation = true;
        station->costmultiplier = 1;
        station->camaraSlot = scene.create("camaraSlot", planet);
        cam->currentStation = station;

        GameObject* ms = scene.create("Mothership", nullptr, "Mothership");
        mothership = ms->add<MothershipScript>();
    }
    GalaxyState& state() { return GalaxyState::of(scene); }

    TextLabel* label(GameObject* parent, const std::string& name) {
        return scene.create(name, parent)->add<TextLabel>();
    }
    void useGermanDevice() { hp.device.language = "German"; }
    bool saved() const { return hp.memoryPrefs.hasKey("points"); }

    /// Sets the balance to `price` plus `extraPoints` (below 0: just short of the price), runs
    /// `buy`, and checks that `level` rose by one, the price was paid, the click sounded and
    /// the game was saved when `bought`, and that nothing changed otherwise.
    void expectPurchase(const int& level, double price, double extraPoints, bool bought,
                        const std::function<void()>& buy) {
        const int before = level;
        const double points = extraPoints < 0 ? std::nextafter(price, 0.0) : price + extraPoints;
        state().points = points;
        buy();
        EXPECT_EQ(level, bought ? before + 1 : before);
        EXPECT_EQ(state().points, bought ? points - price : points);
        EXPECT_EQ(click->playSerial(), bought ? 1u : 0u);
        EXPECT_EQ(saved(), bought);
    }
};

/// One row of a three-row upgrade dialog at given levels and balance.
struct RowCase {
    const char* name;
    int l1, l2, l3, research;
    double points;
    int row;
    const char* data;
    const char* button;
    Color color;
    std::optional<bool> hint = std::nullopt;  // whether the research hint shows; none: unchecked
    bool german = false;
};

/// Buying row `row` of a three-row upgrade dialog at given levels.
struct BuyCase {
    const char* name;
    int l1, l2, l3, research;
    int row;
    double extraPoints;  // added to the price; below 0 cannot afford it
    bool bought;
};

/// A dialog of three upgrade rows (mines, shuttles, collector ships): each row a data label
/// and a button text, a lock over row 2, row 3 on its own panel with its lock, and the research
/// hint. The derived fixture binds them to the dialog's fields and names the levels sold.
template <class Dialog>
class UpgradeDialogScene : public DialogScene {
  protected:
    Dialog* dialog = nullptr;
    TextLabel* data[4] = {};  // by row, 1 to 3
    TextLabel* button[4] = {};
    GameObject* lock2 = nullptr;
    GameObject* panel3 = nullptr;
    GameObject* lock3 = nullptr;
    GameObject* hint = nullptr;
    int* levels[4] = {};      // the level each row sells, by row
    int* research = nullptr;  // the research level that limits them

    /// Adds the dialog to `panel`, its rows' objects named `row`1_data, `row`1_button, ...
    void addDialog(GameObject* panel, const std::string& row) {
        dialog = panel->add<Dialog>();
        dialog->gui = gui;
        data[1] = label(panel, row + "1_data");
        button[1] = label(panel, row + "1_button");
        data[2] = label(panel, row + "2_data");
        button[2] = label(panel, row + "2_button");
        lock2 = scene.create(row + "2_lock", panel);
        panel3 = scene.create(row + "3_panel", panel);
        data[3] = label(panel3, row + "3_data");
        button[3] = label(panel3, row + "3_button");
        lock3 = scene.create(row + "3_lock", panel3);
        hint = scene.create("hint_Research", panel);
    }
    // The shuttle and collector dialogs name their rows alike.
    void bindShipRows() {
        dialog->ship1_dataLabel = data[1];
        dialog->ship1_buttonText = button[1];
        dialog->ship2_dataLabel = data[2];
        dialog->ship2_buttonText = button[2];
        dialog->ship2_lockImage = lock2;
        dialog->ship3_panel = panel3;
        dialog->ship3_dataLabel = data[3];
        dialog->ship3_buttonText = button[3];
        dialog->ahip3_lockImage = lock3;
        dialog->hint_Research = hint;
    }

    /// Names the levels rows 1 to 3 sell and the research level that limits them.
    void bindLevels(int& l1, int& l2, int& l3, int& limit) {
        levels[1] = &l1;
        levels[2] = &l2;
        levels[3] = &l3;
        research = &limit;
    }
    void setLevels(int l1, int l2, int l3, int researchLevel) {
        *levels[1] = l1;
        *levels[2] = l2;
        *levels[3] = l3;
        *research = researchLevel;
    }
    void refresh() { dialog->fixedUpdate(0.02f); }
    void buy(int row) {
        if (row == 1) dialog->Click_Upgrade1();
        if (row == 2) dialog->Click_Upgrade2();
        if (row == 3) dialog->Click_Upgrade3();
    }

    /// Shows the dialog at the case's levels and balance and checks the row's texts and colour.
    void expectRow(const RowCase& c) {
        if (c.german) useGermanDevice();
        setLevels(c.l1, c.l2, c.l3, c.research);
        state().points = c.points;
        refresh();
        EXPECT_EQ(data[c.row]->text, c.data);
        EXPECT_EQ(button[c.row]->text, c.button);
        EXPECT_EQ(button[c.row]->color, c.color);
        if (c.hint) {
            EXPECT_EQ(hint->activeSelf(), *c.hint);
        }
    }
    /// Buys the case's row at its levels; `priceOf` gives the price of a level of that row.
    void expectPurchase(const BuyCase& c, const std::function<double(int level)>& priceOf) {
        setLevels(c.l1, c.l2, c.l3, c.research);
        const int& level = *levels[c.row];
        DialogScene::expectPurchase(level, priceOf(level + 1), c.extraPoints, c.bought,
                                    [&] { buy(c.row); });
    }
};

}  // namespace vantorum
