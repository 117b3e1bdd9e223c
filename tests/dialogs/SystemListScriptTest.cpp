/*
 * Checks the list of stations per star system and the panel that holds these lists. A list binds
 * its planets by name in start(), then shows a row with cargo amounts for each built station at
 * every update; a click on a row sends the camera to that planet and closes the dialogs. The panel
 * works one level up: it shows lists whose star system is active, two to a page where there are
 * many, and says so where stations are missing. Tests call start() and update() by hand, so
 * nothing changes between frames unless a test asks for it.
 */
#include "dialogs/SystemListScript.h"

#include <string>
#include <string_view>
#include <vector>

#include "DialogFixture.h"
#include "camera/StarSystemScript.h"
#include "dialogs/SystemListPanel.h"
#include "platform/Log.h"

namespace vantorum {
namespace {

// One star system with four planets and its list. The arrays have five places so that an index
// equals the planet's number; place 0 stays null.
class StationList : public DialogScene {
  protected:
    GameObject* systemObject = nullptr;
    StarSystemScript* system = nullptr;
    StationScript* slots[5] = {};
    SystemListScript* list = nullptr;
    GameObject* buttons[5] = {};
    TextLabel* stationTexts[5] = {};
    TextLabel* planetTexts[5] = {};

    StationList() {
        systemObject = scene.create("System1", galaxyObject);
        system = systemObject->add<StarSystemScript>();
        system->Key = 1;
        for (int i = 1; i <= 4; ++i) {
            // The name matters: start() looks for Planet1 to Planet4, so a renamed planet is not
            // bound.
            GameObject* planet =
                scene.create("Planet" + std::to_string(i), systemObject, "Station");
            slots[i] = planet->add<StationScript>();
            slots[i]->Key = i;
            slots[i]->camaraSlot = scene.create("camaraSlot", planet);
        }
        // Planet 1 alone has a station, so row 1 is the one row shown until a test builds more.
        slots[1]->HasStation = true;

        GameObject* listObject = scene.create("list_System1", gui->panel_SystemList);
        list = listObject->add<SystemListScript>();
        for (int i = 1; i <= 4; ++i) {
            buttons[i] = scene.create("button" + std::to_string(i), listObject);
            stationTexts[i] = label(buttons[i], "text_station");
            planetTexts[i] = label(buttons[i], "text_planet");
        }
        list->button1 = buttons[1];
        list->text_station1 = stationTexts[1];
        list->text_planet1 = planetTexts[1];
        list->button2 = buttons[2];
        list->text_station2 = stationTexts[2];
        list->text_planet2 = planetTexts[2];
        list->button3 = buttons[3];
        list->text_station3 = stationTexts[3];
        list->text_planet3 = planetTexts[3];
        list->button4 = buttons[4];
        list->text_station4 = stationTexts[4];
        list->text_planet4 = planetTexts[4];
        list->starSystem = system;
        // Not on the parked planet, so the rig has somewhere to come from.
        cam->currentPoint = scene.create("galaxySlot");
    }

    void frame() { list->update(0.016f); }
    std::vector<bool> shownRows() const {
        return {buttons[1]->activeSelf(), buttons[2]->activeSelf(), buttons[3]->activeSelf(),
                buttons[4]->activeSelf()};
    }
};

TEST_F(StationList, BindsTheFourPlanetSlotsByName) {
    list->start();
    EXPECT_EQ(list->station1, slots[1]);
    EXPECT_EQ(list->station2, slots[2]);
    EXPECT_EQ(list->station3, slots[3]);
    EXPECT_EQ(list->station4, slots[4]);
}

TEST_F(StationList, OnlyBuiltStationsHaveRowsAndNewOnesAppearNextFrame) {
    list->start();
    frame();
    EXPECT_EQ(shownRows(), (std::vector<bool>{true, false, false, false}));
    // Set after start(), yet the row appears at the next frame: HasStation is read again per
    // frame, not remembered from the binding.
    slots[3]->HasStation = true;
    frame();
    EXPECT_EQ(shownRows(), (std::vector<bool>{true, false, true, false}));
}

struct AmountCase {
    const char* name;
    double stationCargo, planetCargo;
    const char* stationText;
    const char* planetText;
    bool german = false;
};

class StationListAmounts : public StationList, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(StationListAmounts, StarAndGroupedWholeNumber) {
    const AmountCase& c = GetParam();
    if (c.german) useGermanDevice();
    slots[1]->stationCargo = c.stationCargo;
    slots[1]->planetCargo = c.planetCargo;
    list->start();
    frame();
    EXPECT_EQ(stationTexts[1]->text, c.stationText);
    EXPECT_EQ(planetTexts[1]->text, c.planetText);
}

// 12.5 becomes 13, so this half goes up and not to the even neighbour 12, while 999.4 goes down to
// 999. Rounding comes before grouping: 1234567.6 reads 1,234,568.
INSTANTIATE_TEST_SUITE_P(
    Cases, StationListAmounts,
    ::testing::Values(AmountCase{"Zero", 0, 0, "★ 0", "★ 0"},
                      AmountCase{"Rounded", 12.5, 999.4, "★ 13", "★ 999"},
                      AmountCase{"Grouped", 1234567.6, 98765, "★ 1,234,568", "★ 98,765"},
                      AmountCase{"German", 1234567.6, 98765, "★ 1.234.568", "★ 98.765", true}),
    caseName);

TEST_F(StationList, AmountsFollowTheCargoEveryFrame) {
    list->start();
    frame();
    EXPECT_EQ(planetTexts[1]->text, "★ 0");
    slots[1]->planetCargo = 42;
    frame();
    EXPECT_EQ(planetTexts[1]->text, "★ 42");
}

TEST_F(StationList, RowOfAnUnbuiltStationKeepsItsTexts) {
    // Planet 2 has no station; an update that also filled hidden rows would overwrite this marker.
    stationTexts[2]->text = "before";
    list->start();
    frame();
    EXPECT_EQ(stationTexts[2]->text, "before");
}

TEST_F(StationList, ClickFliesTheCameraAndClosesTheDialogs) {
    slots[2]->HasStation = true;
    list->start();
    // Taken before the click, which makes this point the start of the flight and puts the planet's
    // camera slot in its place.
    GameObject* from = cam->currentPoint;
    // Not zero, so the check below shows that the click restarts the counter.
    cam->counter = 0.5f;
    list->Click_Station2();
    EXPECT_EQ(cam->currentPoint, slots[2]->camaraSlot);
    EXPECT_EQ(cam->lastPoint, from);
    EXPECT_EQ(cam->counter, 0.0f);
    EXPECT_EQ(move->playSerial(), 1u);
    EXPECT_FALSE(gui->panel_Dialogs->activeSelf());
    EXPECT_FALSE(gui->panel_SystemList->activeSelf());
}

TEST_F(StationList, ClickWhileFlyingRestartsFromTheFlightTarget) {
    list->start();
    list->Click_Station1();
    // Planet 4 has no station here, yet its click flies: the handler does not depend on
    // HasStation. The new flight starts from planet 1's slot, the target of the first one, not
    // from a place in between.
    list->Click_Station4();
    EXPECT_EQ(cam->lastPoint, slots[1]->camaraSlot);
    EXPECT_EQ(cam->currentPoint, slots[4]->camaraSlot);
}

TEST_F(StationList, MissingPlanetSlotIsReportedAndListsNothing) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must be taken out before the test returns; later
    // log output would otherwise write to a dead object.
    setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    slots[4]->gameObject()->setName("Moon");
    // Built on purpose: the row must stay hidden for want of a bound planet, not for want of a
    // station.
    slots[4]->HasStation = true;
    list->start();
    frame();
    setLogSink({});
    EXPECT_EQ(list->station4, nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(buttons[4]->activeSelf());
    // With station4 null the click has nowhere to fly and must end without the move sound.
    list->Click_Station4();
    EXPECT_EQ(move->playSerial(), 0u);
}

TEST_F(StationList, PanelShowsTheListsOfAvailableStarSystemsOnly) {
    GameObject* system2Object = scene.create("System2", galaxyObject);
    auto* system2 = system2Object->add<StarSystemScript>();
    GameObject* list2Object = scene.create("list_System2", gui->panel_SystemList);
    auto* list2 = list2Object->add<SystemListScript>();
    list2->starSystem = system2;
    auto* panel = gui->panel_SystemList->add<SystemListPanel>();
    panel->lists = {list, list2};

    // The panel is given just its lists; the empty label, the pager and the no-station words keep
    // their defaults, and update() must work that way too.
    system2Object->setActive(false);
    panel->update(0.016f);
    EXPECT_TRUE(list->gameObject()->activeSelf());
    EXPECT_FALSE(list2Object->activeSelf());

    system2Object->setActive(true);
    panel->update(0.016f);
    EXPECT_TRUE(list2Object->activeSelf());
}

TEST_F(StationList, AnOpenStarSystemWithoutAStationSaysSo) {
    GameObject* system2Object = scene.create("System2", galaxyObject);
    auto* list2 = scene.create("list_System2", gui->panel_SystemList)->add<SystemListScript>();
    list2->starSystem = system2Object->add<StarSystemScript>();
    auto* panel = gui->panel_SystemList->add<SystemListPanel>();
    panel->lists = {list, list2};
    panel->label_empty = scene.create("label_empty", gui->panel_SystemList);
    GameObject* none1 = scene.create("none", list->gameObject());
    GameObject* none2 = scene.create("none", list2->gameObject());
    // Matched to panel->lists by position: none1 goes with the first list, none2 with the second.
    panel->noStation = {none1, none2};
    list->start();  // binds star system A's planets
    struct Case {
        bool stationInA;
        bool empty, none1, none2;
    };
    // No station at all: the one sentence for the list; else a word where one is missing.
    for (const Case& c : {Case{false, true, false, false}, Case{true, false, false, true}}) {
        // Star system 2 has no planets, so it has no station in either case. With none in A as
        // well, the label stands alone and both words are hidden; once A has one, the label goes
        // and none2 shows.
        slots[1]->HasStation = c.stationInA;
        panel->update(0.016f);
        EXPECT_EQ(panel->label_empty->activeSelf(), c.empty) << c.stationInA;
        EXPECT_EQ(none1->activeSelf(), c.none1) << c.stationInA;
        EXPECT_EQ(none2->activeSelf(), c.none2) << c.stationInA;
    }
}

// Six star systems, as many open as a case says, two to a page.
class StationListPages : public DialogScene {
  protected:
    std::vector<GameObject*> systems;
    std::vector<SystemListScript*> lists;
    SystemListPanel* panel = nullptr;
    GameObject* pager = nullptr;
    TextLabel* pageLine = nullptr;
    // The first flag of each onPaged call, in order, so the last entry is the panel's latest word
    // on whether there are several pages.
    std::vector<bool> paged;

    StationListPages() {
        panel = gui->panel_SystemList->add<SystemListPanel>();
        for (int k = 1; k <= 6; ++k) {
            GameObject* system = scene.create("System" + std::to_string(k), galaxyObject);
            auto* list = scene.create("list_System" + std::to_string(k), gui->panel_SystemList)
                             ->add<SystemListScript>();
            list->starSystem = system->add<StarSystemScript>();
            systems.push_back(system);
            lists.push_back(list);
        }
        panel->lists = lists;
        pager = scene.create("pager", gui->panel_SystemList);
        pageLine = label(pager, "label_page");
        panel->pager = pager;
        panel->label_page = pageLine;
        panel->onPaged = [this](bool p, bool) { paged.push_back(p); };
    }

    // Opens star systems 1 to n and closes the rest. The lists follow at the panel's next update,
    // which shown() runs.
    void open(int n) {
        for (int k = 0; k < 6; ++k) systems[static_cast<std::size_t>(k)]->setActive(k < n);
    }
    // The star systems (1..6) whose lists show after a frame.
    std::vector<int> shown() {
        panel->update(0.016f);
        std::vector<int> out;
        for (std::size_t k = 0; k < lists.size(); ++k)
            if (lists[k]->gameObject()->activeSelf()) out.push_back(static_cast<int>(k) + 1);
        return out;
    }
};

// The page count is the open star systems divided by two, rounded up: 3 open give 2 pages, 6 give
// 3. The cases share one panel, which stays on its first page.
TEST_F(StationListPages, OpenStarSystemsComeTwoToAPage) {
    struct Case {
        int open;
        std::vector<int> first;
        std::size_t pages;
        const char* line;
    };
    for (const Case& c : {Case{1, {1}, 1, "1 / 1"}, Case{2, {1, 2}, 1, "1 / 1"},
                          Case{3, {1, 2}, 2, "1 / 2"}, Case{6, {1, 2}, 3, "1 / 3"}}) {
        open(c.open);
        EXPECT_EQ(shown(), c.first) << c.open;
        EXPECT_EQ(panel->pages(), c.pages) << c.open;
        EXPECT_EQ(pageLine->text, c.line) << c.open;
        // The page row only where there is somewhere to go, and the panel is told.
        EXPECT_EQ(pager->activeSelf(), c.pages > 1) << c.open;
        // back() needs at least one entry, so the first case, with a single page, relies on the
        // panel reporting false at its very first update.
        EXPECT_EQ(paged.back(), c.pages > 1) << c.open;
    }
}

TEST_F(StationListPages, NextAndPreviousStepThroughThePagesAndWrapAround) {
    // Five open star systems make the pages {1, 2}, {3, 4} and {5}; next from the third leads to
    // the first, and previous from the first to the third.
    open(5);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
    panel->Click_NextPage();
    EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
    EXPECT_EQ(pageLine->text, "2 / 3");
    panel->Click_NextPage();
    EXPECT_EQ(shown(), (std::vector<int>{5}));  // the last page holds the one left
    panel->Click_NextPage();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
    panel->Click_PreviousPage();
    EXPECT_EQ(shown(), (std::vector<int>{5}));
    EXPECT_EQ(pageLine->text, "3 / 3");
    panel->Click_PreviousPage();
    EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
}

TEST_F(StationListPages, PagesCountOnlyOpenStarSystemsAndAPageThatIsGoneFallsBack) {
    // A closed star system between open ones takes no place on a page.
    open(6);
    // Leaves 1, 3, 4, 5 and 6, so the pages are {1, 3}, {4, 5} and {6}. The two clicks below have
    // no frame between them, and both count.
    systems[1]->setActive(false);
    EXPECT_EQ(shown(), (std::vector<int>{1, 3}));
    panel->Click_NextPage();
    panel->Click_NextPage();
    EXPECT_EQ(shown(), (std::vector<int>{6}));
    // Fewer star systems (a new game loaded): the last page there is.
    open(3);
    // The panel was on page 3, but star systems 1 to 3 fill two pages, so it falls back to page 2,
    // which holds 3 alone.
    EXPECT_EQ(shown(), (std::vector<int>{3}));
    EXPECT_EQ(pageLine->text, "2 / 2");
    open(1);
    EXPECT_EQ(shown(), (std::vector<int>{1}));
    EXPECT_FALSE(pager->activeSelf());
}

}  // namespace
}  // namespace vantorum
