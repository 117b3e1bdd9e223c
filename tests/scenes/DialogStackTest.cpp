// Dialog rows that come and go: the shown rows stack without a gap and the panel fits them,
// so a slot bought later leaves no empty place and nothing runs into the close button.

#include "SceneFixture.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "dialogs/SystemListPanel.h"
#include "dialogs/SystemListScript.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/MothershipScript.h"

namespace vantorum::testing {
namespace {

class DialogStackTest : public SceneFixture {
  protected:
    Rect rectOf(const GameObject* o) const {
        return widgets::screenRect(*o, hp.platform.screenWidth, hp.platform.screenHeight);
    }
    static float bottom(const Rect& r) { return r.y + r.h; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(0.05f);
    }
    // A new game on a 1920 x 1080 screen with one of the display's dialogs open.
    GuiScript* openSideways(GameObject* GuiScript::*panel) {
        hp.platform.screenWidth = 1920.0f;
        hp.platform.screenHeight = 1080.0f;
        load();
        frames(2);
        GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
        gui->panel_Dialogs->setActive(true);
        (gui->*panel)->setActive(true);
        frames(2);
        return gui;
    }
    // The shown rows of `panel`, by name, follow each other `gap` apart from the first on,
    // and the close button lies below the last one inside the panel.
    void expectStacked(GameObject* panel, const std::vector<std::string>& shown, float gap) {
        const GameObject* previous = nullptr;
        for (const std::string& name : shown) {
            const GameObject* row = panel->findChild(name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_TRUE(row->activeInHierarchy()) << name;
            if (previous) {
                EXPECT_NEAR(rectOf(row).y, bottom(rectOf(previous)) + gap, 0.5f)
                    << name << " after " << previous->name();
            }
            previous = row;
        }
        const Rect close = rectOf(panel->findChild("button_close"));
        EXPECT_GT(close.y, bottom(rectOf(previous)));
        EXPECT_LE(bottom(close), bottom(rectOf(panel)));
    }
};

TEST_F(DialogStackTest, MothershipRowsCloseUpUntilTheThirdShipCanBeBought) {
    load();
    frames(2);
    GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
    ASSERT_NE(gui, nullptr);
    gui->panel_Dialogs->setActive(true);
    gui->panel_Mothership->setActive(true);
    frames(2);
    GameObject* panel = gui->panel_Mothership;
    const float gap = 12.0f;  // on the reference screen, in pixels

    // A new game: ship 2 not bought, so ship 3's row is hidden and the guns move up.
    EXPECT_FALSE(panel->findChild("Row3")->activeSelf());
    expectStacked(panel, {"Row1", "Row2", "Row4"}, gap);
    const float shortPanel = rectOf(panel).h;

    gui->mothership->transportLevel2 = 1;
    frames(2);
    expectStacked(panel, {"Row1", "Row2", "Row3", "Row4"}, gap);
    const float rowAndGap = rectOf(panel->findChild("Row3")).h + gap;
    EXPECT_NEAR(rectOf(panel).h, shortPanel + rowAndGap, 0.5f);
    EXPECT_GE(rectOf(panel).y, 0.0f);
}

TEST_F(DialogStackTest, StationListFitsTheStarSystemsOfItsPage) {
    load();
    frames(2);
    GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
    gui->panel_Dialogs->setActive(true);
    gui->panel_SystemList->setActive(true);
    frames(2);
    GameObject* panel = gui->panel_SystemList;
    // Only star system A is open: one block, no page row, and the close button below it.
    EXPECT_FALSE(panel->findChild("SystemList2")->activeSelf());
    EXPECT_FALSE(panel->findChild("pager")->activeSelf());
    expectStacked(panel, {"SystemList1"}, 10.0f);

    // A station on the last planet opens every star system: two a page, the page row below.
    for (StationScript* st : all<StationScript>())
        if (st->costmultiplier == 24) st->HasStation = true;
    frames(2);
    expectStacked(panel, {"SystemList1", "SystemList2", "pager"}, 10.0f);
    EXPECT_FALSE(panel->findChild("SystemList3")->activeSelf());
    // Planets two a line: 1 beside 2, 3 and 4 below them.
    GameObject* a = panel->findChild("SystemList1");
    const Rect p1 = rectOf(a->findChild("button1")), p2 = rectOf(a->findChild("button2"));
    const Rect p3 = rectOf(a->findChild("button3"));
    EXPECT_NEAR(p2.y, p1.y, 0.5f);
    EXPECT_GT(p2.x, p1.x + p1.w);
    EXPECT_NEAR(p3.x, p1.x, 0.5f);
    EXPECT_GT(p3.y, p1.y + p1.h);
    EXPECT_GT(p1.w, rectOf(a).w * 0.45f);
    const Rect balance = rectOf(gui->label_points2->gameObject());
    EXPECT_GE(rectOf(panel).y, bottom(balance));

    auto* list = panel->get<SystemListPanel>();
    ASSERT_NE(list, nullptr);
    list->Click_NextPage();
    list->Click_NextPage();
    frames(2);
    expectStacked(panel, {"SystemList5", "SystemList6", "pager"}, 10.0f);
    // A star system without a station is as tall as its word, one with them holds its rows.
    for (const char* name : {"SystemList5", "SystemList6"}) {
        GameObject* block = panel->findChild(name);
        const Rect r = rectOf(block);
        if (block->findChild("label_none")->activeSelf()) {
            EXPECT_LE(bottom(rectOf(block->findChild("label_none"))), bottom(r) + 0.5f) << name;
            EXPECT_LT(r.h, 200.0f) << name;
        } else {
            EXPECT_GE(bottom(r), bottom(rectOf(block->findChild("button4"))) - 0.5f) << name;
        }
    }
    EXPECT_FALSE(panel->findChild("SystemList1")->activeSelf());
    EXPECT_EQ(list->label_page->text, "3 / 3");
}

TEST_F(DialogStackTest, AStarSystemsBlockTakesTheLinesOfItsBuiltPlanets) {
    load();
    frames(2);
    GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
    gui->panel_Dialogs->setActive(true);
    gui->panel_SystemList->setActive(true);
    frames(2);
    GameObject* panel = gui->panel_SystemList;
    SystemListScript* a = panel->get<SystemListPanel>()->lists[0];
    ASSERT_NE(a->station1, nullptr);
    ASSERT_NE(a->station3, nullptr);
    GameObject* block = panel->findChild("SystemList1");
    // A-1 alone: one line of buttons, no empty line below it.
    a->station1->HasStation = true;
    frames(2);
    EXPECT_NEAR(bottom(rectOf(block)), bottom(rectOf(a->button1)), 0.5f);
    expectStacked(panel, {"SystemList1"}, 10.0f);
    // A-3 opens the second line.
    a->station3->HasStation = true;
    frames(2);
    EXPECT_NEAR(bottom(rectOf(block)), bottom(rectOf(a->button3)), 0.5f);
    expectStacked(panel, {"SystemList1"}, 10.0f);
}

TEST_F(DialogStackTest, SidewaysTheShownRowsFillTheGridCellsInOrder) {
    GuiScript* gui = openSideways(&GuiScript::panel_Mothership);
    GameObject* panel = gui->panel_Mothership;
    // Ship 3's row is hidden in a new game: the guns take its cell, none is left empty.
    ASSERT_FALSE(panel->findChild("Row3")->activeSelf());
    const Rect guns = rectOf(panel->findChild("Row4"));
    const Rect first = rectOf(panel->findChild("Row1"));
    const Rect second = rectOf(panel->findChild("Row2"));
    EXPECT_NEAR(guns.x, first.x, 0.5f);
    EXPECT_GT(guns.y, first.y + first.h);

    // Once ship 2 is bought, ship 3 is offered in that cell and the guns move on.
    gui->mothership->transportLevel2 = 1;
    frames(2);
    const Rect third = rectOf(panel->findChild("Row3"));
    EXPECT_NEAR(third.x, first.x, 0.5f);
    EXPECT_NEAR(third.y, guns.y, 0.5f);
    const Rect gunsAfter = rectOf(panel->findChild("Row4"));
    EXPECT_NEAR(gunsAfter.x, second.x, 0.5f);
    EXPECT_NEAR(gunsAfter.y, third.y, 0.5f);
}

TEST_F(DialogStackTest, SidewaysTheOptionsReadLeftToRightAndTheirPanelFitsTheLinesInUse) {
    GuiScript* gui = openSideways(&GuiScript::panel_Options);
    GameObject* p = gui->panel_Options;
    GameObject* bar = gui->label_points->gameObject()->parent();
    auto at = [&](const char* name) { return rectOf(p->findChild(name)); };
    // No import to undo and no transfer said: six buttons in three lines, the exit beside
    // the import where the undo button would be.
    ASSERT_FALSE(p->findChild("button_undoImport")->activeSelf());
    const Rect music = at("toggle_music"), saver = at("toggle_batterySaver");
    const Rect import = at("button_importSave"), exit = at("button_exit");
    EXPECT_NEAR(saver.y, music.y, 0.5f);
    EXPECT_GT(saver.x, music.x + music.w);
    EXPECT_NEAR(exit.y, import.y, 0.5f);
    EXPECT_NEAR(exit.x, saver.x, 0.5f);
    EXPECT_LT(bottom(rectOf(p)) - bottom(exit), exit.h);
    // Three lines fit under the top bar, which stays.
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_GE(rectOf(p).y, bottom(rectOf(bar)));

    // With the undo button: it takes the cell beside the import, the exit the next line;
    // four lines need the bar's room, so the bar steps back and the backdrop's balance shows.
    gui->button_undoImport->setActive(true);
    frames(2);
    const Rect importNow = at("button_importSave");
    EXPECT_NEAR(at("button_undoImport").y, importNow.y, 0.5f);
    EXPECT_NEAR(at("button_exit").x, at("toggle_music").x, 0.5f);
    EXPECT_GT(at("button_exit").y, importNow.y + importNow.h);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(gui->label_points2->gameObject()->activeInHierarchy());
    EXPECT_GE(rectOf(p).y, bottom(rectOf(gui->label_points2->gameObject())));

    gui->CloseDialogs();
    frames(2);
    EXPECT_TRUE(bar->activeSelf());
}

TEST_F(DialogStackTest, TheTopBarStepsBackOnlyForADialogThatReachesIt) {
    load();
    frames(2);
    GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
    GameObject* bar = gui->label_points->gameObject()->parent();
    struct Case {
        GameObject* panel;
        bool reachesBar;
    };
    // Upright: research fits below the bar; the mothership's four rows need its room.
    gui->mothership->transportLevel2 = 1;
    for (const Case& c : {Case{gui->panel_Research, false}, Case{gui->panel_Mothership, true}}) {
        gui->panel_Dialogs->setActive(true);
        c.panel->setActive(true);
        frames(3);
        EXPECT_EQ(bar->activeSelf(), !c.reachesBar) << c.panel->name();
        const Rect top = rectOf(c.reachesBar ? gui->label_points2->gameObject() : bar);
        EXPECT_GE(rectOf(c.panel).y, bottom(top)) << c.panel->name();
        gui->CloseDialogs();
        frames(2);
        EXPECT_TRUE(bar->activeSelf()) << c.panel->name();
    }
}

TEST_F(DialogStackTest, SidewaysTheStationListPutsAPageSideBySideBelowTheTopBar) {
    GuiScript* gui = openSideways(&GuiScript::panel_SystemList);
    GameObject* panel = gui->panel_SystemList;
    const Rect a = rectOf(panel->findChild("SystemList1"));
    // One star system: one line, and no empty half panel below it.
    EXPECT_LT(bottom(rectOf(panel)) - bottom(a), 40.0f);
    // The word for the empty list stands across the panel, not in star system A's column.
    const Rect empty = rectOf(panel->findChild("label_empty"));
    EXPECT_GT(empty.x + empty.w, rectOf(panel).x + rectOf(panel).w * 0.9f);

    for (StationScript* st : all<StationScript>())
        if (st->costmultiplier == 24) st->HasStation = true;
    frames(2);
    // Six: B beside A, the page row across the panel below them, the rest on other pages.
    const Rect a6 = rectOf(panel->findChild("SystemList1"));
    const Rect b = rectOf(panel->findChild("SystemList2"));
    const Rect pager = rectOf(panel->findChild("pager"));
    EXPECT_NEAR(b.y, a6.y, 0.5f);
    EXPECT_GT(b.x, a6.x + a6.w);
    EXPECT_FALSE(panel->findChild("SystemList3")->activeSelf());
    // Neither has a planet built on its second line: the page row follows the first.
    const Rect firstLine = rectOf(panel->findChild("SystemList1")->findChild("button1"));
    EXPECT_GT(pager.y, bottom(firstLine));
    EXPECT_LT(pager.y, bottom(a6));
    EXPECT_GT(pager.w, rectOf(panel).w * 0.9f);
    EXPECT_LT(bottom(rectOf(panel)) - bottom(pager), 40.0f);
    // Short enough to stay below the top bar, which keeps its place.
    GameObject* bar = gui->label_points->gameObject()->parent();
    EXPECT_GE(rectOf(panel).y, bottom(rectOf(bar)));
    EXPECT_LE(bottom(rectOf(panel)), hp.platform.screenHeight);
}

TEST_F(DialogStackTest, TheDisplaysButtonsAPanelLiesOnFadeWhileItIsUp) {
    // Upright the boost dialog stands clear of the bottom bar: its buttons stay as they are.
    load();
    frames(2);
    GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
    const float alpha = gui->gameObject()->findChild("button_list")->get<Image>()->color.a;
    gui->Click_Boost();
    frames(2);
    EXPECT_EQ(gui->gameObject()->findChild("button_list")->get<Image>()->color.a, alpha);

    // Sideways research lies on the side column's right ends.
    hp.platform.screenWidth = 1920.0f;
    hp.platform.screenHeight = 1080.0f;
    load();
    frames(2);
    gui = GalaxyState::of(*runtime.scene()).gui;
    GameObject* list = gui->gameObject()->findChild("button_list");
    TextLabel* caption = widgets::firstLabel(list);
    const Color ground = list->get<Image>()->color;
    const Color words = caption->color;
    gui->Click_Research();
    frames(2);
    EXPECT_EQ(list->get<Image>()->color.a, 0.0f);
    EXPECT_EQ(caption->color.a, 0.0f);
    // Still shown: whatever asks for it after the dialog finds it in place.
    EXPECT_TRUE(list->activeInHierarchy());
    // A colour a script gives it meanwhile fades too, and is the one it comes back with.
    caption->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    frames(1);
    EXPECT_EQ(caption->color.a, 0.0f);
    gui->CloseDialogs();
    frames(1);
    EXPECT_EQ(list->get<Image>()->color, ground);
    EXPECT_EQ(caption->color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_NE(caption->color, words);
}

TEST_F(DialogStackTest, BothBalanceLinesStayAboveEveryDialog) {
    struct Case {
        float w, h;
        bool thirdShip, hint;
    };
    // Upright and sideways, a new game's mothership dialog and a late one's (three
    // collectors, one at the top level, so the research hint shows too).
    for (const Case& c : {Case{1080, 1920, false, false}, Case{1080, 1920, true, true},
                          Case{1920, 1080, false, false}, Case{1920, 1080, true, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + (c.hint ? " late" : " new"));
        hp.platform.screenWidth = c.w;
        hp.platform.screenHeight = c.h;
        load();
        frames(2);
        GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
        if (c.thirdShip) gui->mothership->transportLevel2 = 1;
        if (c.hint)
            gui->mothership->transportLevel1 = GalaxyState::of(*runtime.scene()).GetMaxShipLevel();
        gui->Click_Edit_Mothership();
        frames(2);
        GameObject* panel = gui->panel_Mothership;
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(panel->findChild("hint_Research")->activeSelf(), c.hint);
        const GameObject* copy = gui->panel_Dialogs->findChild("label_pointsIdle2");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->get<TextLabel>()->text, gui->label_pointsIdle->text);
        EXPECT_FALSE(copy->get<TextLabel>()->text.empty());
        EXPECT_GE(rectOf(panel).y, bottom(rectOf(copy)));
        EXPECT_GE(rectOf(panel).y, bottom(rectOf(gui->label_points2->gameObject())));
        EXPECT_LE(bottom(rectOf(panel)), c.h);
        if (c.w > c.h) {
            // The grid holds what it shows: no empty cell, no blank strip below it.
            const Rect guns = rectOf(panel->findChild("Row4"));
            const Rect first = rectOf(panel->findChild("Row1"));
            if (c.thirdShip)
                EXPECT_NEAR(guns.w, first.w, 0.5f);
            else
                EXPECT_GT(guns.w, first.w * 1.8f);
            EXPECT_LT(bottom(rectOf(panel)) - bottom(guns), 40.0f);
            if (c.hint) {
                const Rect hint = rectOf(panel->findChild("hint_Research"));
                EXPECT_LE(bottom(hint), first.y);
                EXPECT_GE(hint.y, bottom(rectOf(panel->findChild("Title"))));
                EXPECT_LE(hint.x + hint.w, rectOf(panel->findChild("button_close")).x);
            }
        }
    }
}

TEST_F(DialogStackTest, UprightTheOptionsLeaveNoLineForATransferNotMade) {
    load();
    frames(2);
    GuiScript* gui = GalaxyState::of(*runtime.scene()).gui;
    gui->Click_Options();
    frames(2);
    GameObject* p = gui->panel_Options;
    const Rect import = rectOf(p->findChild("button_importSave"));
    EXPECT_NEAR(rectOf(p->findChild("button_exit")).y, bottom(import) + 15.0f, 0.5f);
    // Once there is an outcome to tell, its line stands between them.
    if (auto* words = gui->label_saveTransfer->gameObject()->get<LocalizationScript>())
        words->enabled = false;
    gui->label_saveTransfer->text = "Saved.";
    frames(2);
    const Rect outcome = rectOf(gui->label_saveTransfer->gameObject());
    // The panel grows round its centre.
    const Rect importNow = rectOf(p->findChild("button_importSave"));
    EXPECT_NEAR(outcome.y, bottom(importNow) + 15.0f, 0.5f);
    EXPECT_LT(importNow.y, import.y);
    EXPECT_NEAR(rectOf(p->findChild("button_exit")).y, bottom(outcome) + 15.0f, 0.5f);
}

}  // namespace
}  // namespace vantorum::testing
