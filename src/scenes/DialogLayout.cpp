// The management dialogs of the display: planet mines, station shuttles, mothership,
// research and the station list, each a panel over the shared backdrop.

#include <array>
#include <string>
#include <vector>

#include "camera/StarSystemScript.h"
#include "dialogs/DialogMothership.h"
#include "dialogs/DialogPlanetScript.h"
#include "dialogs/DialogStationScript.h"
#include "dialogs/ResearchScript.h"
#include "dialogs/SystemListPanel.h"
#include "dialogs/SystemListScript.h"
#include "scenes/BarStepBack.h"
#include "scenes/DialogStack.h"
#include "scenes/GameSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/GuiScript.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

namespace {

// A row: its name and data in the top band (late-game figures of 20 digits take most of a
// line), the offer across the row below them.
constexpr float kRowHeight = 305.0f;
constexpr float kRowGap = 12.0f;
constexpr float kFirstRow = 150.0f;  // below the title
constexpr float kRowWidth = kDialogWidth - 20.0f;
constexpr float kNameY = 38.0f;
constexpr float kNameH = 56.0f;
constexpr float kDataY = 65.0f;  // two lines, right-aligned: the first beside the name
constexpr float kDataH = 110.0f;
constexpr float kLockWidth = 480.0f;
constexpr float kOfferY = 128.0f + kMinButtonHeight * 0.5f;
constexpr float kWideOfferY = 126.0f + kWideButtonHeight * 0.5f;
constexpr float kCloseRoom = 20.0f + kMinButtonHeight + 30.0f;  // below the last row
constexpr float kListTop = 184.0f;                              // below the title and the legend
constexpr float kBlockGap = 10.0f;
// A star system's block: its name, then two lines of two planet buttons.
constexpr float kButtonSpacing = kMinButtonHeight + 10.0f;
constexpr float kFirstButtonY = 56.0f + kMinButtonHeight * 0.5f;
constexpr float kBlockHeight = kFirstButtonY + kButtonSpacing + kMinButtonHeight * 0.5f + kBlockGap;
constexpr float kPageButtonWidth = 300.0f;
constexpr float kWideButtonSpacing = kWideButtonHeight + 10.0f;
constexpr float kWideFirstButtonY = 56.0f + kWideButtonHeight * 0.5f;
constexpr float kWideBlockHeight =
    kWideFirstButtonY + kWideButtonSpacing + kWideButtonHeight * 0.5f;
constexpr float kWideListTop = 185.0f;
constexpr float kWidePagerRoom = kWideButtonHeight + 10.0f;
constexpr float kWidePagerY = kWideListTop + kWideBlockHeight + 10.0f + kWideButtonHeight * 0.5f;
constexpr Color kLockColor{0.30f, 0.32f, 0.38f, 0.95f};

float rowY(int i) {
    return kFirstRow + kRowHeight * 0.5f + (kRowHeight + kRowGap) * static_cast<float>(i);
}

// Sideways: rows in two columns, left to right and then down, clear of the close button.
constexpr float kWideRowHeight = 305.0f;
constexpr float kWideFirstRow = 190.0f + kWideRowHeight * 0.5f;
constexpr float kWideRowSpacing = kWideRowHeight + 10.0f;

Widget wideRow(int i) {
    return wideHalf(i % 2 == 1, kWideFirstRow + kWideRowSpacing * static_cast<float>(i / 2),
                    kWideRowHeight);
}

// The free cell right of a third row, sideways: the research hint goes there.
Widget wideFreeCell() {
    return wideHalf(true, kWideFirstRow + kWideRowSpacing, 240.0f);
}

// Sideways, a dialog's close button moves to the title's line.
void wideClose(GameObject* panel) {
    wide(panel->findChild("button_close"), wideCornerButton());
}

struct Row {
    GameObject* panel = nullptr;
    TextLabel* data = nullptr;
    TextLabel* buttonText = nullptr;
    GameObject* lock = nullptr;
};

// Sideways, research's three rows stand full width one above the other, the name and data
// at the left and the offer (the longest texts of any dialog) over the rest.
void wideFullRow(const Row& r, int i) {
    wide(r.panel,
         spanning(0.0f, 1.0f, 20.0f, 20.0f, 0.0f, 290.0f + 200.0f * static_cast<float>(i), 190.0f));
    wide(r.panel->findChild("Name"), spanning(0.0f, 0.42f, 20.0f, 30.0f, 0.0f, 38.0f, kNameH));
    wide(r.data, spanning(0.0f, 0.42f, 20.0f, 30.0f, 0.0f, 68.0f, kDataH));
    wide(r.buttonText->gameObject()->parent(),
         spanning(0.42f, 1.0f, 5.0f, 12.0f, 0.5f, 0.0f, kWideButtonHeight));
}

// One upgrade row: its name at the top left, the data label's two lines right-aligned in
// the top band (a lock plate at its right end for the slots bought later), the upgrade
// button with its two-line offer across the row below.
Row upgradeRow(Scene& s, GameObject* dialog, int index, const cap::Caption& name, Handler h,
               const cap::Caption* lockCaption) {
    Row r;
    r.panel = image(s, "Row" + std::to_string(index + 1), dialog,
                    Widget::at(0.5f, 0.0f, 0.0f, rowY(index), kRowWidth, kRowHeight), kRowColor);
    label(s, "Name", r.panel, spanning(0.0f, 1.0f, 20.0f, kLockWidth + 20.0f, 0.0f, kNameY, kNameH),
          name, {44.0f, kSoft, TextAlign::Left, true});
    r.data = valueLabel(s, "dataLabel", r.panel,
                        spanning(0.0f, 1.0f, 20.0f, 20.0f, 0.0f, kDataY, kDataH),
                        {42.0f, kWhite, TextAlign::Right});
    const Widget plate =
        Widget::at(1.0f, 0.0f, -20.0f - kLockWidth * 0.5f, kDataY, kLockWidth, kDataH);
    if (lockCaption) {
        r.lock = image(s, "lockImage", r.panel, plate, kLockColor, "lock");
        // The padlock takes the plate's left end (0.72 of its height); the words the rest.
        Widget words = Widget::fill(8.0f);
        words.offsetMin.x = kDataH * 0.76f;
        label(s, "Caption", r.lock, words, *lockCaption, {42.0f, kSoft});
    }
    GameObject* b =
        image(s, "UpgradeButton", r.panel,
              Widget::at(0.5f, 0.0f, 0.0f, kOfferY, kRowWidth - 40.0f, kMinButtonHeight),
              kPriceButtonColor, "button");
    b->add<Button>()->onClick = std::move(h);
    // Clear of the button's edges, so a long offer never touches them; two lines tall, so an
    // offer too long for a line shrinks instead of taking a third.
    Widget offer = Widget::fill(28.0f);
    offer.offsetMin.x = 24.0f;
    offer.offsetMax.x = -24.0f;
    r.buttonText = valueLabel(s, "buttonText", b, offer, {42.0f, kMoney, TextAlign::Center, false});
    wide(r.panel, wideRow(index));
    // Sideways the row's width follows the screen's.
    wide(r.panel->findChild("Name"), spanning(0.0f, 0.5f, 20.0f, 10.0f, 0.0f, kNameY, kNameH));
    wide(r.data, spanning(0.0f, 1.0f, 20.0f, 20.0f, 0.0f, kDataY, kDataH));
    wide(r.lock, spanning(0.5f, 1.0f, 10.0f, 20.0f, 0.0f, kDataY, kDataH));
    wide(b, spanning(0.0f, 1.0f, 20.0f, 20.0f, 0.0f, kWideOfferY, kWideButtonHeight));
    return r;
}

// Stacks the shown rows of `dialog` (a row bought later or the research hint may be
// hidden) and fits the panel to them; as built, every row is in its place. The research
// hint starts hidden.
void stackRows(GameObject* dialog, std::vector<GameObject*> rows, GameObject* hint = nullptr,
               std::size_t wideFlow = 0) {
    auto* stack = dialog->add<DialogStack>();
    stack->wideFlow = wideFlow;
    // Sideways the panel takes the cells in use, and its hint comes after the last row.
    if (wideFlow == rows.size()) stack->wideBottom = 15.0f;
    stack->rows = std::move(rows);
    stack->top = kFirstRow;
    stack->gap = kRowGap;
    stack->bottom = kCloseRoom;
    stack->minTop = kBalanceLinesBottom;
    stack->arrange();
    if (hint) hint->setActive(false);
}

GameObject* researchHint(Scene& s, GameObject* dialog, float y, const cap::Caption& text) {
    TextLabel* l =
        label(s, "hint_Research", dialog, Widget::at(0.5f, 0.0f, 0.0f, y, kRowWidth, 70.0f), text,
              {42.0f, kHintColor});
    // One line across an upright panel (the mothership's five rows need the room), two in
    // a narrower cell sideways.
    l->maxLines = 2;
    return l->gameObject();
}

Handler call(const std::string& name, std::function<void()> f) {
    return handler(name, std::move(f));
}

// The three bought rows of the mines, shuttles and mothership dialogs: rows 2 and 3 start
// locked. C names the dialog's class for the buttons' handlers.
template <class Dialog>
std::array<Row, 3> threeRows(Scene& s, GameObject* p, Dialog* d, const std::string& C,
                             const cap::Caption& name1, const cap::Caption& name2,
                             const cap::Caption& name3, const cap::Caption& locked) {
    return {upgradeRow(s, p, 0, name1, call(C + "Click_Upgrade1", [d] { d->Click_Upgrade1(); }),
                       nullptr),
            upgradeRow(s, p, 1, name2, call(C + "Click_Upgrade2", [d] { d->Click_Upgrade2(); }),
                       &locked),
            upgradeRow(s, p, 2, name3, call(C + "Click_Upgrade3", [d] { d->Click_Upgrade3(); }),
                       &locked)};
}

// The shuttle and collector dialogs name their ship rows alike.
template <class Dialog>
void linkShipRows(Scene& s, Dialog* d, const std::string& C, const std::array<Row, 3>& r) {
    link(s, d->ship1_dataLabel, C + "ship1_dataLabel", r[0].data);
    link(s, d->ship1_buttonText, C + "ship1_buttonText", r[0].buttonText);
    link(s, d->ship2_dataLabel, C + "ship2_dataLabel", r[1].data);
    link(s, d->ship2_buttonText, C + "ship2_buttonText", r[1].buttonText);
    link(s, d->ship2_lockImage, C + "ship2_lockImage", r[1].lock);
    link(s, d->ship3_panel, C + "ship3_panel", r[2].panel);
    link(s, d->ship3_dataLabel, C + "ship3_dataLabel", r[2].data);
    link(s, d->ship3_buttonText, C + "ship3_buttonText", r[2].buttonText);
    link(s, d->ahip3_lockImage, C + "ahip3_lockImage", r[2].lock);
}

void buildMinesDialog(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p = dialogPanel(s, "panel_PlanetMines", canvas, 1270.0f, cap::kMinesTitle);
    auto* d = p->add<DialogPlanetScript>();
    d->gui = gui;
    const std::string C = "DialogPlanetScript.";
    const std::array<Row, 3> r =
        threeRows(s, p, d, C, cap::kMine1, cap::kMine2, cap::kMine3, cap::kMineLocked);
    link(s, d->mine1_dataLabel, C + "mine1_dataLabel", r[0].data);
    link(s, d->mine1_buttonText, C + "mine1_buttonText", r[0].buttonText);
    link(s, d->mine2_dataLabel, C + "mine2_dataLabel", r[1].data);
    link(s, d->mine2_buttonText, C + "mine2_buttonText", r[1].buttonText);
    link(s, d->mine2_lockImage, C + "mine2_lockImage", r[1].lock);
    link(s, d->mine3_panel, C + "mine3_panel", r[2].panel);
    link(s, d->mine3_dataLabel, C + "mine3_dataLabel", r[2].data);
    link(s, d->mine3_buttonText, C + "mine3_buttonText", r[2].buttonText);
    link(s, d->mine3_lockImage, C + "mine3_lockImage", r[2].lock);
    GameObject* hint = researchHint(s, p, rowY(3), cap::kHintResearchMines);
    link(s, d->hint_Research, C + "hint_Research", hint);
    bottomButton(s, "button_close", p, call(C + "Click_Close", [d] { d->Click_Close(); }),
                 cap::kClose);
    stackRows(p, {r[0].panel, r[1].panel, r[2].panel, hint}, hint, 4);
    wide(p, wideDialog(825.0f));
    wide(d->hint_Research, wideFreeCell());
    wideClose(p);
    link(s, gui->panel_PlanetMines, "GuiScript.panel_PlanetMines", p);
}

void buildShuttlesDialog(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p = dialogPanel(s, "panel_StationTransports", canvas, 1270.0f, cap::kShuttlesTitle);
    auto* d = p->add<DialogStationScript>();
    d->gui = gui;
    const std::string C = "DialogStationScript.";
    const std::array<Row, 3> r =
        threeRows(s, p, d, C, cap::kShuttle1, cap::kShuttle2, cap::kShuttle3, cap::kShipLocked);
    linkShipRows(s, d, C, r);
    GameObject* hint = researchHint(s, p, rowY(3), cap::kHintResearchShips);
    link(s, d->hint_Research, C + "hint_Research", hint);
    bottomButton(s, "button_close", p, call(C + "Click_Close", [d] { d->Click_Close(); }),
                 cap::kClose);
    stackRows(p, {r[0].panel, r[1].panel, r[2].panel, hint}, hint, 4);
    wide(p, wideDialog(825.0f));
    wide(d->hint_Research, wideFreeCell());
    wideClose(p);
    link(s, gui->panel_StationTransports, "GuiScript.panel_StationTransports", p);
}

void buildMothershipDialog(Scene& s, GameObject* canvas, GuiScript* gui, GameWorld& world) {
    GameObject* p = dialogPanel(s, "panel_Mothership", canvas, 1560.0f, cap::kMothershipTitle);
    auto* d = p->add<DialogMothership>();
    d->gui = gui;
    d->mothership = world.mothership;
    const std::string C = "DialogMothership.";
    const std::array<Row, 3> r = threeRows(s, p, d, C, cap::kCollector1, cap::kCollector2,
                                           cap::kCollector3, cap::kShipLocked);
    Row guns = upgradeRow(s, p, 3, cap::kGuns,
                          call(C + "Click_UpgradeGuns", [d] { d->Click_UpgradeGuns(); }), nullptr);
    linkShipRows(s, d, C, r);
    link(s, d->guns_dataLabel, C + "guns_dataLabel", guns.data);
    link(s, d->guns_buttonText, C + "guns_buttonText", guns.buttonText);
    GameObject* hint = researchHint(s, p, rowY(4), cap::kHintResearchShips);
    link(s, d->hint_Research, C + "hint_Research", hint);
    bottomButton(s, "button_close", p, call(C + "Click_Close", [d] { d->Click_Close(); }),
                 cap::kClose);
    stackRows(p, {r[0].panel, r[1].panel, r[2].panel, guns.panel, hint}, hint, 4);
    // Sideways the grid takes the rows it shows (the guns across the line when the third
    // collector is not there yet) and the hint stands under the title, so the panel stays
    // below the bar's two lines.
    auto* stack = p->get<DialogStack>();
    stack->wideBottom = 15.0f;
    stack->wideSpanLast = true;
    wide(p, wideDialog(kWideUnderBar));
    wide(d->hint_Research, Widget::at(0.5f, 0.0f, 0.0f, 155.0f, 900.0f, 60.0f));
    wideClose(p);
    link(s, gui->panel_Mothership, "GuiScript.panel_Mothership", p);
}

void buildResearchDialog(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p = dialogPanel(s, "panel_Research", canvas, 1180.0f, cap::kResearchTitle);
    auto* d = p->add<ResearchScript>();
    d->gui = gui;
    const std::string C = "ResearchScript.";
    Row mines =
        upgradeRow(s, p, 0, cap::kResearchMines,
                   call(C + "Click_UpgradeMines", [d] { d->Click_UpgradeMines(); }), nullptr);
    Row ships =
        upgradeRow(s, p, 1, cap::kResearchShips,
                   call(C + "Click_UpgradeShips", [d] { d->Click_UpgradeShips(); }), nullptr);
    Row engines =
        upgradeRow(s, p, 2, cap::kResearchEngines,
                   call(C + "Click_UpgradeEngines", [d] { d->Click_UpgradeEngines(); }), nullptr);
    link(s, d->mines_dataLabel, C + "mines_dataLabel", mines.data);
    link(s, d->mines_buttonText, C + "mines_buttonText", mines.buttonText);
    link(s, d->ships_dataLabel, C + "ships_dataLabel", ships.data);
    link(s, d->ships_buttonText, C + "ships_buttonText", ships.buttonText);
    link(s, d->engines_dataLabel, C + "engines_dataLabel", engines.data);
    link(s, d->engines_buttonText, C + "engines_buttonText", engines.buttonText);
    bottomButton(s, "button_close", p, call(C + "Click_Close", [d] { d->Click_Close(); }),
                 cap::kClose);
    stackRows(p, {mines.panel, ships.panel, engines.panel});
    wide(p, wideDialog(815.0f));
    wideFullRow(mines, 0);
    wideFullRow(ships, 1);
    wideFullRow(engines, 2);
    wideClose(p);
    link(s, gui->panel_Research, "GuiScript.panel_Research", p);
}

// The station list: one block per star system, its planets' row buttons two a line, each
// with the planet's name, its station cargo (gold) and its planet cargo (blue); late-game
// cargo of ten digits needs half the row. Two star systems a page, a page row below them.
void buildSystemList(Scene& s, GameObject* canvas, GuiScript* gui, GameWorld& world) {
    GameObject* p = dialogPanel(s, "panel_SystemList", canvas, 1600.0f, cap::kListTitle);
    label(s, "Legend", p, Widget::at(0.5f, 0.0f, 0.0f, 150.0f, kRowWidth, 56.0f), cap::kListLegend,
          {42.0f, kSoft});
    // Sideways clear of the close button in the title's line.
    wide(p->findChild("Legend"), Widget::at(0.5f, 0.0f, -160.0f, 150.0f, 900.0f, 56.0f));
    std::vector<GameObject*> blocks;
    auto* panel = p->add<SystemListPanel>();
    panel->perPage = 2;
    panel->rowsHeight = kBlockHeight - kBlockGap;
    panel->firstLineHeight = kFirstButtonY + kMinButtonHeight * 0.5f;
    panel->noStationHeight = 136.5f + 50.0f;  // below the word
    static const char* kLetters[] = {"A", "B", "C", "D", "E", "F"};
    for (int k = 1; k <= layout::kSystems; ++k) {
        // Star systems of different pages share a place.
        const float slot = static_cast<float>((k - 1) % 2);
        GameObject* block =
            group(s, "SystemList" + std::to_string(k), p,
                  Widget::at(0.5f, 0.0f, 0.0f, kListTop + kBlockHeight * (slot + 0.5f), kRowWidth,
                             kBlockHeight - kBlockGap));
        blocks.push_back(block);
        // Sideways a page's two star systems side by side.
        wide(block, wideHalf(k % 2 == 0, kWideListTop + kWideBlockHeight * 0.5f, kWideBlockHeight));
        auto* list = block->add<SystemListScript>();
        list->starSystem = world.systems[k - 1];
        panel->lists.push_back(list);
        // The name in line with the buttons' edge, clear of the legend above and the buttons
        // below.
        label(s, "Header", block, spanning(0.0f, 1.0f, 22.5f, 22.5f, 0.0f, 24.0f, 48.0f),
              cap::kSystemNames[k - 1], {42.0f, kSoft, TextAlign::Left, true});
        wide(block->findChild("Header"), spanning(0.0f, 1.0f, 10.0f, 10.0f, 0.0f, 24.0f, 48.0f));
        // A star system that is open but has no station yet says so in place of its rows.
        TextLabel* none =
            label(s, "label_none", block, Widget::at(0.5f, 0.0f, 0.0f, 136.5f, kRowWidth, 100.0f),
                  cap::kListNoStation, {42.0f, kSoft});
        wide(none, spanning(0.0f, 1.0f, 10.0f, 10.0f, 0.0f, 145.0f, 100.0f));
        none->gameObject()->setActive(false);
        panel->noStation.push_back(none->gameObject());
        const std::string C = "SystemListScript[" + std::to_string(k) + "].";
        GameObject** buttons[] = {&list->button1, &list->button2, &list->button3, &list->button4};
        TextLabel** stationTexts[] = {&list->text_station1, &list->text_station2,
                                      &list->text_station3, &list->text_station4};
        TextLabel** planetTexts[] = {&list->text_planet1, &list->text_planet2, &list->text_planet3,
                                     &list->text_planet4};
        void (SystemListScript::*clicks[])() = {
            &SystemListScript::Click_Station1, &SystemListScript::Click_Station2,
            &SystemListScript::Click_Station3, &SystemListScript::Click_Station4};
        for (int j = 0; j < 4; ++j) {
            const std::string n = std::to_string(j + 1);
            auto click = clicks[j];
            // Planets 1 and 2 on the first line, 3 and 4 on the second.
            const bool right = j % 2 == 1;
            const float line = static_cast<float>(j / 2);
            const float x0 = right ? 0.5f : 0.0f;
            GameObject* b =
                image(s, "button" + n, block,
                      spanning(x0, x0 + 0.5f, right ? 5.0f : 22.5f, right ? 22.5f : 5.0f, 0.0f,
                               kFirstButtonY + kButtonSpacing * line, kMinButtonHeight),
                      kButtonColor, "button");
            b->add<Button>()->onClick =
                call(C + "Click_Station" + n, [list, click] { (list->*click)(); });
            valueLabel(s, "Name", b, spanning(0.0f, 1.0f, 5.0f, 5.0f, 0.0f, 30.0f, 50.0f),
                       {42.0f, kSoft, TextAlign::Center, true})
                ->text = std::string(kLetters[k - 1]) + "-" + n;
            TextLabel* st =
                valueLabel(s, "text_station" + n, b,
                           spanning(0.0f, 1.0f, 5.0f, 5.0f, 0.0f, 82.0f, 50.0f), {42.0f, kMoney});
            TextLabel* pl = valueLabel(s, "text_planet" + n, b,
                                       spanning(0.0f, 1.0f, 5.0f, 5.0f, 0.0f, 134.0f, 50.0f),
                                       {42.0f, kCargoBlue});
            b->setActive(false);
            wide(b, spanning(x0, x0 + 0.5f, right ? 5.0f : 10.0f, right ? 10.0f : 5.0f, 0.0f,
                             kWideFirstButtonY + kWideButtonSpacing * line, kWideButtonHeight));
            wide(b->findChild("Name"), spanning(0.0f, 1.0f, 5.0f, 5.0f, 0.0f, 33.0f, 50.0f));
            wide(st, spanning(0.0f, 1.0f, 5.0f, 5.0f, 0.0f, 84.0f, 50.0f));
            wide(pl, spanning(0.0f, 1.0f, 5.0f, 5.0f, 0.0f, 136.0f, 50.0f));
            link(s, *buttons[j], C + "button" + n, b);
            link(s, *stationTexts[j], C + "text_station" + n, st);
            link(s, *planetTexts[j], C + "text_planet" + n, pl);
        }
    }
    // The page row: previous, "2 / 3", next; below the last block upright, across the panel
    // below the two columns sideways.
    GameObject* pager =
        group(s, "pager", p, Widget::at(0.5f, 0.0f, 0.0f, 0.0f, kRowWidth, kMinButtonHeight));
    wide(pager, spanning(0.0f, 1.0f, 20.0f, 20.0f, 0.0f, kWidePagerY, kWideButtonHeight));
    const LabelStyle arrow{48.0f, kWhite, TextAlign::Center, true};
    GameObject* previous =
        button(s, "button_previousPage", pager,
               Widget::at(0.5f, 0.5f, -300.0f, 0.0f, kPageButtonWidth, kMinButtonHeight),
               call("SystemListPanel.Click_PreviousPage", [panel] { panel->Click_PreviousPage(); }),
               "\u25C0", "\u25C0", arrow);
    GameObject* next =
        button(s, "button_nextPage", pager,
               Widget::at(0.5f, 0.5f, 300.0f, 0.0f, kPageButtonWidth, kMinButtonHeight),
               call("SystemListPanel.Click_NextPage", [panel] { panel->Click_NextPage(); }),
               "\u25B6", "\u25B6", arrow);
    wide(previous, Widget::at(0.5f, 0.5f, -300.0f, 0.0f, kPageButtonWidth, kWideButtonHeight));
    wide(next, Widget::at(0.5f, 0.5f, 300.0f, 0.0f, kPageButtonWidth, kWideButtonHeight));
    TextLabel* pageLine =
        valueLabel(s, "label_page", pager, Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 280.0f, 60.0f),
                   {44.0f, kWhite, TextAlign::Center, true});
    link(s, panel->pager, "SystemListPanel.pager", pager);
    link(s, panel->label_page, "SystemListPanel.label_page", pageLine);
    GameObject* field = nullptr;
    link(s, field, "SystemListPanel.button_previousPage", previous);
    link(s, field, "SystemListPanel.button_nextPage", next);
    // In place of star system A's rows (its block is always the first), shown while no
    // station exists; sideways across the panel.
    TextLabel* empty =
        label(s, "label_empty", p,
              Widget::at(0.5f, 0.0f, 0.0f, kListTop + 136.5f, kRowWidth, kMinButtonHeight),
              cap::kListEmpty, {42.0f, kHintColor});
    empty->maxLines = 4;  // a sentence that wraps in a narrow panel
    wide(empty, spanning(0.0f, 1.0f, 30.0f, 30.0f, 0.0f, 330.0f, 170.0f));
    link(s, panel->label_empty, "SystemListPanel.label_empty", empty->gameObject());
    bottomButton(s, "button_close", p,
                 call("GuiScript.CloseDialogs", [gui] { gui->CloseDialogs(); }), cap::kClose);
    // Only the star systems of the page are listed; the panel fits them and the page row.
    auto* stack = p->add<DialogStack>();
    stack->rows = blocks;
    stack->rows.push_back(pager);
    // Built as a full page: its two star systems, the page row, the panel around them.
    for (std::size_t i = 2; i < blocks.size(); ++i) blocks[i]->setActive(false);
    pager->setActive(true);
    stack->top = kListTop;
    stack->gap = kBlockGap;
    stack->bottom = kCloseRoom - 10.0f;
    stack->wideFlow = blocks.size();
    // Sideways the page row stands below the cells, which end at the same line on every
    // page: one line of buttons higher while the shown star systems need only their first.
    Widget* pagerWidget = pager->get<Widget>();
    Widget* panelWidget = p->get<Widget>();
    stack->wideBottom = -1.0f;  // the panel's height follows the lines in use, set here
    panel->onPaged = [pagerWidget, panelWidget](bool paged, bool oneLine) {
        const float up = oneLine ? kWideButtonSpacing : 0.0f;
        pagerWidget->wide =
            spanning(0.0f, 1.0f, 20.0f, 20.0f, 0.0f, kWidePagerY - up, kWideButtonHeight)
                .placement();
        panelWidget->wide = wideDialog(kWideListTop + kWideBlockHeight - up + 20.0f +
                                       (paged ? kWidePagerRoom : 0.0f))
                                .placement();
    };
    stack->arrange();
    pager->setActive(false);
    wide(p, wideDialog(kWideListTop + kWideBlockHeight + 20.0f + kWidePagerRoom));
    wideClose(p);
    link(s, gui->panel_SystemList, "GuiScript.panel_SystemList", p);
}

}  // namespace

void buildDialogs(Scene& s, GameObject* canvas, GuiScript* gui, GameWorld& world) {
    // The backdrop dims the world and keeps taps off it; the balance stays readable.
    GameObject* backdrop =
        image(s, "panel_Dialogs", canvas, Widget::fill(), kBackdropColor, "panel");
    backdrop->get<Image>()->cornerRadius = 0.0f;
    backdrop->setActive(false);
    link(s, gui->panel_Dialogs, "GuiScript.panel_Dialogs", backdrop);
    auto* stepBack = canvas->add<BarStepBack>();
    stepBack->parts = {canvas->findChild("TopBar"), canvas->findChild("label_planetName"),
                       canvas->findChild("RankIcons")};
    stepBack->backdrop = backdrop;
    for (GameObject* o : canvas->children())
        if (o != backdrop && o->get<Button>()) stepBack->controls.push_back(o);
    stepBack->overlays = {canvas->findChild("panel_CargoHelp")};
    link(s, gui->label_points2, "GuiScript.label_points2",
         valueLabel(s, "label_points2", backdrop,
                    Widget::at(0.5f, 0.0f, 0.0f, 70.0f, 1000.0f, 100.0f),
                    {72.0f, kMoney, TextAlign::Center, true}));
    // The idle rate stays readable too, in the bar's place.
    stepBack->idleSource = gui->label_pointsIdle;
    stepBack->idleCopy =
        valueLabel(s, "label_pointsIdle2", backdrop,
                   Widget::at(0.5f, 0.0f, 0.0f, 155.0f, 1000.0f, 56.0f), {44.0f, kSoft});

    buildMinesDialog(s, canvas, gui);
    buildShuttlesDialog(s, canvas, gui);
    buildMothershipDialog(s, canvas, gui, world);
    buildResearchDialog(s, canvas, gui);
    buildSystemList(s, canvas, gui, world);
    buildPanels(s, canvas, gui, world);
}

}  // namespace vantorum
