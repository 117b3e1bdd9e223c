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
            GameObject* planet =
                scene.create("Planet" + std::to_string(i), systemObject, "Station");
            slots[i] = planet->add<StationScript>();
            slots[i]->Key = i;
            slots[i]->camaraSlot = scene.create("camaraSlot", planet);
        }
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
    stationTexts[2]->text = "before";
    list->start();
    frame();
    EXPECT_EQ(stationTexts[2]->text, "before");
}

TEST_F(StationList, ClickFliesTheCameraAndClosesTheDialogs) {
    slots[2]->HasStation = true;
    list->start();
    GameObject* from = cam->currentPoint;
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
    list->Click_Station4();
    EXPECT_EQ(cam->lastPoint, slots[1]->camaraSlot);
    EXPECT_EQ(cam->currentPoint, slots[4]->camaraSlot);
}

TEST_F(StationList, MissingPlanetSlotIsReportedAndListsNothing) {
    std::vector<std::string> lines;
    setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    slots[4]->gameObject()->setName("Moon");
    slots[4]->HasStation = true;
    list->start();
    frame();
    setLogSink({});
    EXPECT_EQ(list->station4, nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(buttons[4]->activeSelf());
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
    panel->noStation = {none1, none2};
    list->start();  // binds star system A's planets
    struct Case {
        bool stationInA;
        bool empty, none1, none2;
    };
    // No station at all: the one sentence for the list; else a word where one is missing.
    for (const Case& c : {Case{false, true, false, false}, Case{true, false, false, true}}) {
        slots[1]->HasStation = c.stationInA;
        panel->update(0.016f);
        EXPECT_EQ(panel->label_empty->activeSelf(), c.empty) << c.stationInA;
        EXPECT_EQ(none1->activeSelf(), c.none1) << c.stationInA;
        EXPECT_EQ(none2->activeSelf(), c.none2) << c.stationInA;
    }
}

}  // namespace
}  // namespace vantorum
