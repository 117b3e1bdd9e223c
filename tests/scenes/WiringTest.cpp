// Every display and dialog field is linked and registered, every button is bound to a
// handler that exists, and the captions come in both languages.

#include <cctype>
#include <set>

#include "SceneFixture.h"
#include "dialogs/DialogMothership.h"
#include "dialogs/DialogPlanetScript.h"
#include "dialogs/DialogStationScript.h"
#include "dialogs/ResearchScript.h"
#include "dialogs/SystemListScript.h"
#include "events/PiratesScript.h"
#include "events/StationEffects.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"

namespace vantorum::testing {
namespace {

class WiringTest : public SceneFixture {};

// Field names without their class; the test puts "GuiScript." in front to get the registered key.
// The icons are registered one by one, with the index as part of the name, so "stoneIcons[0]"
// becomes "GuiScript.stoneIcons[0]".
const char* const kGuiFields[] = {"label_points",
                                  "label_points2",
                                  "label_pointsIdle",
                                  "button_zoomOut",
                                  "button_zoomShip",
                                  "button_editStation",
                                  "button_editMines",
                                  "button_editMothership",
                                  "button_moveMothership",
                                  "button_buildStation",
                                  "button_orderTransport",
                                  "button_orderTransportMS",
                                  "upgradeIndicator_Mines",
                                  "upgradeIndicator_Station",
                                  "upgradeIndicator_Mothership",
                                  "panel_Dialogs",
                                  "panel_PlanetMines",
                                  "panel_StationTransports",
                                  "panel_Mothership",
                                  "panel_Boost",
                                  "panel_Pirates",
                                  "panel_Hint",
                                  "panel_Research",
                                  "panel_Event",
                                  "panel_RateAndShare",
                                  "panel_RateAndShare_question",
                                  "panel_RateAndShare_mail",
                                  "panel_RateAndShare_rate",
                                  "panel_SystemList",
                                  "title_event",
                                  "text_event",
                                  "label_Hint",
                                  "panel_idlepoints",
                                  "label_pointsRevenue",
                                  "label_planetName",
                                  "label_currentBoostTime",
                                  "panel_Options",
                                  "toggle_music",
                                  "toggle_batterySaver",
                                  "stoneIcons[0]",
                                  "stoneIcons[1]",
                                  "stoneIcons[2]",
                                  "stoneIcons[3]",
                                  "stoneIcons[4]",
                                  "stoneIcons[5]"};

// Complete keys, used as they stand because they belong to several classes. The spelling has to
// match the registration letter for letter, in ahip3_lockImage and mohershipGuns too: changing a
// key here alone makes its lookup return null and ends the test.
const char* const kDialogFields[] = {"DialogPlanetScript.mine1_dataLabel",
                                     "DialogPlanetScript.mine1_buttonText",
                                     "DialogPlanetScript.mine2_dataLabel",
                                     "DialogPlanetScript.mine2_buttonText",
                                     "DialogPlanetScript.mine2_lockImage",
                                     "DialogPlanetScript.mine3_panel",
                                     "DialogPlanetScript.mine3_dataLabel",
                                     "DialogPlanetScript.mine3_buttonText",
                                     "DialogPlanetScript.mine3_lockImage",
                                     "DialogPlanetScript.hint_Research",
                                     "DialogStationScript.ship1_dataLabel",
                                     "DialogStationScript.ship1_buttonText",
                                     "DialogStationScript.ship2_dataLabel",
                                     "DialogStationScript.ship2_buttonText",
                                     "DialogStationScript.ship2_lockImage",
                                     "DialogStationScript.ship3_panel",
                                     "DialogStationScript.ship3_dataLabel",
                                     "DialogStationScript.ship3_buttonText",
                                     "DialogStationScript.ahip3_lockImage",
                                     "DialogStationScript.hint_Research",
                                     "DialogMothership.ship1_dataLabel",
                                     "DialogMothership.ship1_buttonText",
                                     "DialogMothership.ship2_dataLabel",
                                     "DialogMothership.ship2_buttonText",
                                     "DialogMothership.ship2_lockImage",
                                     "DialogMothership.ship3_panel",
                                     "DialogMothership.ship3_dataLabel",
                                     "DialogMothership.ship3_buttonText",
                                     "DialogMothership.ahip3_lockImage",
                                     "DialogMothership.guns_dataLabel",
                                     "DialogMothership.guns_buttonText",
                                     "DialogMothership.hint_Research",
                                     "ResearchScript.mines_dataLabel",
                                     "ResearchScript.mines_buttonText",
                                     "ResearchScript.ships_dataLabel",
                                     "ResearchScript.ships_buttonText",
                                     "ResearchScript.engines_dataLabel",
                                     "ResearchScript.engines_buttonText",
                                     "PiratesScript.guiCanvas",
                                     "PiratesScript.piratesCanvas",
                                     "PiratesScript.pirateShip",
                                     "PiratesScript.mothership",
                                     "PiratesScript.mohershipGuns",
                                     "PiratesScript.text_red",
                                     "PiratesScript.text_green",
                                     "PiratesScript.text_chance"};

// "Class.Method" with one of the game's classes, a list written with its star system.
bool wellNamed(const std::string& handler) {
    // The index in brackets counts as part of the class name, so "SystemListScript[6]" is accepted
    // and "SystemListScript[7]" is not. A class that gets its first button handler has to be added
    // here.
    static const std::set<std::string> classes = {
        "GuiScript",           "DialogPlanetScript",  "DialogStationScript", "DialogMothership",
        "ResearchScript",      "SystemListScript[1]", "SystemListScript[2]", "SystemListScript[3]",
        "SystemListScript[4]", "SystemListScript[5]", "SystemListScript[6]", "PiratesScript",
        "IntroScript",         "ApplicationManager",  "FeedbackScript",      "SystemListPanel"};
    // The first dot separates class and method. In "PiratesScript.Fight" it is at index 13, so the
    // class is the first 13 characters and the method starts at 14.
    auto dot = handler.find('.');
    // Refuses a name without a dot and one with nothing after it: in "GuiScript." the dot is at 9,
    // and 9 + 1 reaches the size of 10.
    if (dot == std::string::npos || dot + 1 >= handler.size()) return false;
    // A second dot, a space or a bracket in the method part fails here. The cast matters because
    // isalnum is undefined for negative values, which a plain char can hold.
    for (char c : handler.substr(dot + 1))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    // Looked up exactly, so a different case or an empty class name is refused.
    return classes.count(handler.substr(0, dot)) != 0;
}

// An entry can point to one of several kinds of target, and one that is not null is enough.
// Whether it is the right kind for the field is not judged here.
bool resolved(const FieldEntry& f) {
    return f.object || f.label || f.image || f.toggle;
}

// Checks in both directions: first that the expected keys are registered and set, then that all
// registered fields, listed above or not, are set and have a key of their own.
TEST_F(WiringTest, EveryDisplayAndDialogFieldIsRegisteredAndSet) {
    Scene& s = load();
    std::vector<std::string> keys;
    for (const char* f : kGuiFields) keys.push_back(std::string("GuiScript.") + f);
    for (const char* f : kDialogFields) keys.push_back(f);
    // Adds 6 lists times 4 rows times 3 fields, 72 keys in all, from "SystemListScript[1].button1"
    // to "SystemListScript[6].text_planet4". The lists count from 1, as the handler names do.
    for (int k = 1; k <= 6; ++k)
        for (int r = 1; r <= 4; ++r)
            for (const char* f : {"button", "text_station", "text_planet"})
                keys.push_back("SystemListScript[" + std::to_string(k) + "]." + f +
                               std::to_string(r));
    for (const auto& key : keys) {
        // A missing key gives null, so the test has to stop before the entry is dereferenced.
        const FieldEntry* f = s.field(key);
        ASSERT_NE(f, nullptr) << key;
        EXPECT_TRUE(resolved(*f)) << key;
    }
    std::set<std::string> unique;
    for (const auto& f : s.fields()) {
        // insert reports false in second when the key is already in the set, which is how a double
        // registration shows up. A lookup by key alone could not reveal it.
        EXPECT_TRUE(unique.insert(f.key).second) << "registered twice: " << f.key;
        EXPECT_TRUE(resolved(f)) << f.key;
    }
}

// Follows the pointers between the behaviours of the loaded game scene. Where a link must lead to
// one particular object, the addresses are compared, so a link to a second object of the same
// class fails as well.
TEST_F(WiringTest, BehaviourLinksAreSet) {
    load();
    auto* gui = state().gui;
    // The rest of the test reads through gui and compares other links with it, so a null one ends
    // the test here.
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->gameObject()->tag(), "Gui");
    for (AudioSource* a : {gui->audio_click, gui->audio_move, gui->audio_success, gui->audio_music})
        ASSERT_NE(a, nullptr);
    // The sound's key is the name of the field that holds it, in the same "Class.field" form as
    // the registered fields.
    EXPECT_EQ(gui->audio_click->key, "GuiScript.audio_click");
    EXPECT_TRUE(gui->audio_music->loop);
    EXPECT_NE(gui->galaxy, nullptr);
    EXPECT_NE(gui->mothership, nullptr);
    EXPECT_EQ(gui->stoneIcons.size(), 6u);
    for (auto* icon : gui->stoneIcons) EXPECT_NE(icon->get<Image>(), nullptr);

    for (auto* st : all<StationScript>()) {
        SCOPED_TRACE(st->gameObject()->name());
        EXPECT_EQ(st->gui, gui);
        // The links have different types, and casting them to void* lets one loop test them all
        // for null. A failure names the planet through the trace but not the link, so look through
        // this list for it.
        for (void* p :
             {(void*)st->camaraSlot, (void*)st->container, (void*)st->miningStation,
              (void*)st->planetDock, (void*)st->transporer1, (void*)st->transporer2,
              (void*)st->transporer3, (void*)st->transporer_text1, (void*)st->transporer_text2,
              (void*)st->transporer_text3, (void*)st->label_station, (void*)st->label_planet})
            EXPECT_NE(p, nullptr);
    }
    // Both the links and the particle effects behind two of them are needed: an object that is set
    // but carries no ParticleEffect fails further down.
    for (auto* fx : all<StationEffects>()) {
        EXPECT_NE(fx->station, nullptr);
        for (GameObject* o : {fx->effect1, fx->effect2, fx->effect3, fx->effect4, fx->light1,
                              fx->light2, fx->station_fire, fx->fireworks})
            EXPECT_NE(o, nullptr);
        EXPECT_NE(fx->station_fire->get<ParticleEffect>(), nullptr);
        EXPECT_NE(fx->fireworks->get<ParticleEffect>(), nullptr);
    }
    // One for each of the 4 planets in the 6 star systems. The count also keeps the loop above
    // from passing just because it found nothing.
    EXPECT_EQ(all<StationEffects>().size(), 24u);

    auto ms = all<MothershipScript>();
    // Exactly one mothership may exist, since ms[0] is what the ships, the pirates and the dialog
    // are compared with below. The ASSERT also guards that index.
    ASSERT_EQ(ms.size(), 1u);
    auto ships = all<CollectorShipScript>();
    ASSERT_EQ(ships.size(), 3u);
    // Taken from the mothership's own fields and not from the list of ships, whose order is that
    // of the scene's objects and says nothing about the slot.
    GameObject* slots[] = {ms[0]->transporer1, ms[0]->transporer2, ms[0]->transporer3};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(slots[i], nullptr);
        auto* c = slots[i]->get<CollectorShipScript>();
        ASSERT_NE(c, nullptr);
        // Slots count from 0 and ships from 1, so slot 0 must hold ship 1 and slot 2 ship 3. As
        // the numbers differ, no two slots can share a ship, and with a total of three no ship is
        // left without a slot.
        EXPECT_EQ(c->shipNumber, i + 1);
        EXPECT_EQ(c->mothership, ms[0]);
        EXPECT_NE(c->textMesh, nullptr);
    }

    auto pirates = all<PiratesScript>();
    ASSERT_EQ(pirates.size(), 1u);
    EXPECT_EQ(pirates[0]->ms, ms[0]);
    EXPECT_NE(pirates[0]->explosionPrefab, nullptr);
    EXPECT_NE(pirates[0]->sound_alarm, nullptr);
    // The pirates' link must lead to the very object that carries the GuiScript, not merely to
    // some canvas.
    EXPECT_EQ(pirates[0]->guiCanvas, gui->gameObject());

    for (auto* d : all<DialogPlanetScript>()) EXPECT_EQ(d->gui, gui);
    for (auto* d : all<DialogStationScript>()) EXPECT_EQ(d->gui, gui);
    for (auto* d : all<DialogMothership>()) {
        EXPECT_EQ(d->gui, gui);
        EXPECT_EQ(d->mothership, ms[0]);
    }
    for (auto* d : all<ResearchScript>()) EXPECT_EQ(d->gui, gui);
    auto lists = all<SystemListScript>();
    // The loop below indexes up to 5, so a shorter list has to stop the test first.
    ASSERT_EQ(lists.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        ASSERT_NE(lists[k]->starSystem, nullptr);
        // This relies on the lists coming in the order of their star systems: the first found must
        // link to Key 1, the last to Key 6. Reordering the lists when the scene is built breaks
        // this check even if the links themselves are right.
        EXPECT_EQ(lists[k]->starSystem->Key, k + 1);
    }
}

TEST_F(WiringTest, EveryButtonIsBoundToANamedHandlerAndTallEnoughToTouch) {
    for (const char* sceneName : {kGameSceneName, kIntroSceneName}) {
        load(sceneName);
        SCOPED_TRACE(sceneName);
        int buttons = 0;
        for (auto* b : all<Button>()) {
            ++buttons;
            EXPECT_TRUE(wellNamed(b->onClick.name)) << b->onClick.name;
            // Name and call are separate members, so a well-formed name does not yet show that a
            // press does anything.
            EXPECT_TRUE(static_cast<bool>(b->onClick.call)) << b->onClick.name;
            // Measured on the upright reference phone, 1080 by 1920. The limit of 130 pixels lies
            // a little above the 126 that 48 dp make at a density of 2.625.
            Rect r = widgets::screenRect(*b->gameObject(), 1080.0f, 1920.0f);
            EXPECT_GE(r.h, 130.0f) << b->onClick.name;
            EXPECT_GE(r.w, 130.0f) << b->onClick.name;
        }
        // Without this, a scene that lost its buttons would pass the loop above unchecked.
        EXPECT_GT(buttons, 0);
        // Toggles have their own callback, onChanged, and so are not covered by the button loop.
        // They are not counted, so a scene without one passes.
        for (auto* t : all<Toggle>()) {
            EXPECT_TRUE(t->onChanged.name == "GuiScript.Click_MusicToggle" ||
                        t->onChanged.name == "GuiScript.Click_BatterySaverToggle")
                << t->onChanged.name;
            EXPECT_TRUE(static_cast<bool>(t->onChanged.call));
            Rect r = widgets::screenRect(*t->gameObject(), 1080.0f, 1920.0f);
            EXPECT_GE(r.h, 130.0f) << t->onChanged.name;
        }
    }
}

TEST_F(WiringTest, TheHandlersTheCommandsNeedAreThere) {
    Scene& s = load();
    // Looks for a button whose handler has exactly this name, the same form the simulator's press
    // command takes, and stops at the first match. Several buttons may share a handler.
    auto bound = [&](const std::string& handler) {
        for (auto* b : all<Button>())
            if (b->onClick.name == handler) return true;
        return false;
    };
    // The lists' handlers are sampled at both ends, the first row of list 1 and the last row of
    // list 6, in place of all 24. A handler that is renamed in the scene must be renamed here too.
    const char* handlers[] = {"GuiScript.Click_ZoomOut",
                              "GuiScript.Click_ZoomShip",
                              "GuiScript.Click_Edit_Station",
                              "GuiScript.Click_Edit_Mines",
                              "GuiScript.Click_Edit_Mothership",
                              "GuiScript.Click_Move_Mothership",
                              "GuiScript.Click_Build_Station",
                              "GuiScript.Click_OrderTransport",
                              "GuiScript.Click_OrderTransportToMS",
                              "GuiScript.Click_List",
                              "GuiScript.Click_Research",
                              "GuiScript.Click_Options",
                              "GuiScript.Click_Exit",
                              "GuiScript.Click_CloseHints",
                              "GuiScript.Click_Boost",
                              "GuiScript.Click_BoostCommit",
                              "GuiScript.Click_CollectIdle",
                              "GuiScript.Click_CollectIdle_x2",
                              "GuiScript.Click_Rate_Yes",
                              "GuiScript.Click_Rate_No",
                              "GuiScript.Click_Rate_DontAskAgain",
                              "GuiScript.Click_Rate_RatePlayStore",
                              "GuiScript.Click_Rate_ShareFacebook",
                              "GuiScript.Click_Rate_WriteMail",
                              "GuiScript.ShowStore_Brasswick",
                              "GuiScript.Click_PiratesPay",
                              "GuiScript.CloseDialogs",
                              "PiratesScript.Fight",
                              "DialogPlanetScript.Click_Upgrade1",
                              "DialogPlanetScript.Click_Upgrade2",
                              "DialogPlanetScript.Click_Upgrade3",
                              "DialogPlanetScript.Click_Close",
                              "DialogStationScript.Click_Upgrade1",
                              "DialogStationScript.Click_Upgrade2",
                              "DialogStationScript.Click_Upgrade3",
                              "DialogStationScript.Click_Close",
                              "DialogMothership.Click_Upgrade1",
                              "DialogMothership.Click_Upgrade2",
                              "DialogMothership.Click_Upgrade3",
                              "DialogMothership.Click_UpgradeGuns",
                              "DialogMothership.Click_Close",
                              "ResearchScript.Click_UpgradeMines",
                              "ResearchScript.Click_UpgradeShips",
                              "ResearchScript.Click_UpgradeEngines",
                              "ResearchScript.Click_Close",
                              "SystemListScript[1].Click_Station1",
                              "SystemListScript[6].Click_Station4"};
    // EXPECT and not ASSERT, so one run reports all the handlers that are missing.
    for (const char* h : handlers) EXPECT_TRUE(bound(h)) << h;
    (void)s;
}

TEST_F(WiringTest, EveryStaticCaptionHasItsGermanText) {
    for (const char* sceneName : {kGameSceneName, kIntroSceneName}) {
        load(sceneName);
        for (auto* b : all<Button>()) {
            // The caption is the first direct child with a TextLabel; later labels and those
            // deeper down are ignored. A button that shows extra text therefore needs its caption
            // placed first among its children.
            TextLabel* caption = nullptr;
            for (auto* o : {b->gameObject()})
                for (auto* c : o->children())
                    if (!caption && c->get<TextLabel>()) caption = c->get<TextLabel>();
            // Besides failing a button without a caption, this protects the reads of caption->text
            // that follow.
            ASSERT_NE(caption, nullptr) << b->onClick.name;
            if (caption->text.empty()) continue;  // written by code
            // The cross on a closing button is a sign and not a word, so it needs no translation.
            if (caption->text == "\u2715") continue;
            // rfind with position 0 can match at the very start only, which makes it a test for
            // the prefix: "SystemListScript[3].Click_Station2" is skipped, "SystemListPanel" with
            // any method is not.
            if (b->onClick.name.rfind("SystemListScript[", 0) == 0) continue;  // planet names
            auto* loc = caption->gameObject()->get<LocalizationScript>();
            ASSERT_NE(loc, nullptr) << b->onClick.name << ": " << caption->text;
            // Asks that a German text is there, not that it is shown. The scene is loaded in the
            // default English here; the next test covers the switch of language.
            EXPECT_FALSE(loc->german.empty()) << caption->text;
        }
    }
}

// Runs the scenes instead of only creating them, since the texts are compared as they stand after
// the frames have run. 120 frames of a sixtieth make two seconds, well past the second after which
// the hint opens.
TEST_F(WiringTest, GermanDeviceShowsGermanCaptions) {
    Scene& s = load(kGameSceneName, "German");
    // The hint panel opens after a second; its label takes its German text when first shown.
    for (int i = 0; i < 120; ++i) runtime.frame(1.0f / 60.0f);
    // Returns the label of the first button found for the handler. When none is found the
    // substitute text makes the comparison fail with a readable message, where reading a label
    // would need a button.
    auto caption = [&](const std::string& handler) {
        for (auto* b : widgets::buttonsNamed(s, handler))
            return widgets::firstLabel(b->gameObject())->text;
        return std::string("(not shown)");
    };
    EXPECT_EQ(caption("GuiScript.Click_Research"), "Forschung");
    EXPECT_EQ(caption("GuiScript.Click_Options"), "Optionen");
    // Compares the first six characters, the word and its space, so the rest of the hint can be
    // reworded without touching the test.
    EXPECT_EQ(s.field("GuiScript.label_Hint")->label->text.substr(0, 6), "Tippe ");

    // From here on the runtime holds the intro scene, so the checks on s have to come before this
    // line.
    Scene& intro = load(kIntroSceneName, "German");
    runtime.frame(1.0f / 60.0f);
    // Starts as false so that an intro without a play button fails. If several were found, the
    // last one would decide.
    bool play = false;
    for (auto* b : widgets::buttonsNamed(intro, "IntroScript.Click_Play"))
        play = widgets::firstLabel(b->gameObject())->text == "Spielen";
    EXPECT_TRUE(play);
}

}  // namespace
}  // namespace vantorum::testing
