/*
 * Builds a complete display scene in memory and gives tests the handles to drive it. build()
 * creates the objects parent first, wires their references by hand and runs creation last; a test
 * then sets the state, calls click handlers and moves time on with step(). The platform lives for
 * the whole test while the scene may be dropped and built again, so device settings, stored values
 * and recorded effects carry over between builds. Whatever creation reads, such as the language,
 * must be set before build(). The raw pointers are filled anew by each build() and must not be
 * used between scene.reset() and the next one.
 */
#pragma once
// A hand-built game scene with just what the display reads: a galaxy with one star system
// of two planet slots, the mothership with its three collector ships, the camera rig and
// the display with every panel, label and button. Only the display's own behaviour runs;
// the others are switched off and their state is set by the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum::testing {

// Declared inline so that all test sources including this header share one object.
inline const Color kRedColor{1.0f, 0.0f, 0.0f, 1.0f};

class GuiSceneFixture : public ::testing::Test {
  protected:
    // Declared before the scene, so it is destroyed after it; the scene is constructed on this
    // platform.
    HeadlessPlatform hp;
    std::unique_ptr<Scene> scene;
    GalaxyScript* galaxy = nullptr;
    StarSystemScript* system1 = nullptr;
    StationScript* planet1 = nullptr;
    StationScript* planet2 = nullptr;
    MothershipScript* ms = nullptr;
    CollectorShipScript* ship1 = nullptr;
    CollectorShipScript* ship2 = nullptr;
    CollectorShipScript* ship3 = nullptr;
    CamScript* cam = nullptr;
    GuiScript* gui = nullptr;
    LocalizationScript* hintLocalization = nullptr;
    TextLabel* buildCaption = nullptr;

    /// The game state of the scene (after build()).
    GalaxyState& state() const { return GalaxyState::of(*scene); }

    /// Builds the scene and runs its creation (the display's awake and start).
    void build() {
        // The member is assigned before anything else because makePlanet() and makeShip() create
        // their objects through it.
        scene = std::make_unique<Scene>("GameScene", hp.platform);
        Scene& s = *scene;

        GameObject* galaxyObj = s.create("Galaxy");
        galaxy = off(galaxyObj->add<GalaxyScript>());
        galaxy->camaraSlot = s.create("GalaxySlot", galaxyObj);
        // The galaxy here and the camera further down are entered into the state by hand, before
        // the display is created.
        state().galaxy = galaxy;

        GameObject* systemObj = s.create("System1", galaxyObj);
        system1 = off(systemObj->add<StarSystemScript>());
        // Must agree with the 1 written into the planets' UniqueID in makePlanet().
        system1->Key = 1;
        system1->camaraSlot = s.create("SystemSlot", systemObj);
        planet1 = makePlanet(systemObj, 1);
        planet2 = makePlanet(systemObj, 2);
        // Moves the second planet away from the first, with a different value on each axis, so
        // that mixing up planets or axes shows in a test.
        planet2->gameObject()->setPosition({30.0f, -7.0f, 12.0f});

        GameObject* msObj = s.create("Mothership", nullptr, "Mothership");
        // Has to be set before the ships are made, since makeShip() copies this pointer into each
        // of them.
        ms = off(msObj->add<MothershipScript>());
        ship1 = makeShip(msObj, 1, ms->transporer1);
        ship2 = makeShip(msObj, 2, ms->transporer2);
        ship3 = makeShip(msObj, 3, ms->transporer3);

        GameObject* camObj = s.create("Camera", nullptr, "MainCamera");
        cam = off(camObj->add<CamScript>());
        state().cam = cam;

        buildDisplay(s);
        // Comes last: the display's awake and start run in here and must find every field filled
        // in.
        s.runCreation();
    }

    /// One fixed step of the display's refresh.
    void step(int n = 1) {
        // Calls only the display, not the whole scene, with 0.02 s per step. step(55) therefore
        // stands for 1.1 s.
        for (int i = 0; i < n; ++i) gui->fixedUpdate(0.02f);
    }

    // Where the camera and the mothership are.
    void viewGalaxy() {
        // No system and no station together mean the view of the whole galaxy.
        cam->currentSystem = nullptr;
        cam->currentStation = nullptr;
    }
    void viewSystem() {
        cam->currentSystem = system1;
        cam->currentStation = nullptr;
    }
    void viewPlanet(StationScript* st) {
        // A planet view keeps its system set as well; both planets belong to system1.
        cam->currentSystem = system1;
        cam->currentStation = st;
    }

    // Looks at the parents too: a page inside a closed panel is not shown even if it is active
    // itself. Use activeSelf() to ask about one object alone.
    static bool isShown(const GameObject* o) { return o->activeInHierarchy(); }
    // Running play count of one source. Each build() adds new sources, so counts do not carry over
    // from an earlier scene.
    static std::uint32_t plays(const AudioSource* a) { return a->playSerial(); }

  private:
    // Disables a behaviour and hands it back with its own type, so adding, switching off and
    // storing fit in one expression. It has to happen before runCreation().
    template <class T>
    static T* off(T* b) {
        b->enabled = false;
        return b;
    }

    StationScript* makePlanet(GameObject* systemObj, int k) {
        GameObject* o = scene->create("Planet" + std::to_string(k), systemObj, "Station");
        auto* st = off(o->add<StationScript>());
        st->Key = k;
        // Planet 2 gets "STAT-1-2-", with the closing dash as part of the id.
        st->UniqueID = "STAT-1-" + std::to_string(k) + "-";
        st->UniqueName = "Planet  A-" + std::to_string(k);
        // Planet 1 costs the plain price and planet 2 has a multiplier of 2, which keeps their
        // prices apart.
        st->costmultiplier = k;
        st->camaraSlot = scene->create("Slot", o);
        return st;
    }

    // `slot` is a reference to one of the mothership's transporter fields, so the new ship is
    // linked both ways: the mothership gets the object, the ship gets the mothership.
    CollectorShipScript* makeShip(GameObject* msObj, int n, GameObject*& slot) {
        GameObject* o = scene->create("Collector" + std::to_string(n), msObj);
        auto* c = off(o->add<CollectorShipScript>());
        c->shipNumber = n;
        c->mothership = ms;
        slot = o;
        return c;
    }

    // Base of the helpers below: every display element gets a Widget, and `active` sets only its
    // own switch, not that of its children.
    GameObject* node(Scene& s, const std::string& name, GameObject* parent, bool active = true) {
        GameObject* o = s.create(name, parent);
        o->add<Widget>();
        o->setActive(active);
        return o;
    }
    TextLabel* label(Scene& s, const std::string& name, GameObject* parent) {
        return node(s, name, parent)->add<TextLabel>();
    }
    // Panels start closed. Children made active inside one appear as soon as the panel itself is
    // opened.
    GameObject* panel(Scene& s, const std::string& name, GameObject* parent) {
        GameObject* o = node(s, name, parent, false);
        o->add<Image>();
        return o;
    }
    GameObject* button(Scene& s, const std::string& name, GameObject* parent) {
        GameObject* o = node(s, name, parent);
        o->add<Button>();
        return o;
    }

    void buildDisplay(Scene& s) {
        GameObject* canvas = s.create("Canvas", nullptr, "Gui");
        canvas->add<Canvas>();
        gui = canvas->add<GuiScript>();
        gui->audio_click = canvas->add<AudioSource>("GuiScript.audio_click", "click");
        gui->audio_move = canvas->add<AudioSource>("GuiScript.audio_move", "move");
        gui->audio_success = canvas->add<AudioSource>("GuiScript.audio_success", "success");
        gui->audio_music = canvas->add<AudioSource>("GuiScript.audio_music", "music", true);
        gui->galaxy = galaxy;
        gui->mothership = ms;
        gui->label_points = label(s, "Points", canvas);
        gui->label_points2 = label(s, "Points2", canvas);
        gui->label_pointsIdle = label(s, "PointsIdle", canvas);
        gui->button_zoomOut = button(s, "ZoomOut", canvas);
        gui->button_zoomShip = button(s, "ZoomShip", canvas);
        gui->button_editStation = button(s, "EditStation", canvas);
        gui->button_editMines = button(s, "EditMines", canvas);
        gui->button_editMothership = button(s, "EditMothership", canvas);
        gui->button_moveMothership = button(s, "MoveMothership", canvas);
        gui->button_buildStation = button(s, "BuildStation", canvas);
        // Kept by the fixture, as no field of the display is set to it; tests read the button's
        // caption here.
        buildCaption = label(s, "Caption", gui->button_buildStation);
        gui->button_orderTransport = button(s, "OrderTransport", canvas);
        gui->button_orderTransportMS = button(s, "OrderTransportMS", canvas);
        // Each indicator hangs under its button, so hiding the button hides the indicator with it.
        gui->upgradeIndicator_Mines = node(s, "IndicatorMines", gui->button_editMines);
        gui->upgradeIndicator_Station = node(s, "IndicatorStation", gui->button_editStation);
        gui->upgradeIndicator_Mothership =
            node(s, "IndicatorMothership", gui->button_editMothership);
        // The backdrop is a sibling of the panels, not their parent. Opening it shows none of
        // them, and a panel such as the hint can be open without it.
        gui->panel_Dialogs = panel(s, "Dialogs", canvas);
        gui->panel_PlanetMines = panel(s, "PlanetMines", canvas);
        gui->panel_StationTransports = panel(s, "StationTransports", canvas);
        gui->panel_Mothership = panel(s, "MothershipPanel", canvas);
        gui->panel_Boost = panel(s, "Boost", canvas);
        gui->panel_Pirates = panel(s, "Pirates", canvas);
        gui->panel_Hint = panel(s, "Hint", canvas);
        gui->panel_Research = panel(s, "Research", canvas);
        gui->panel_Event = panel(s, "Event", canvas);
        gui->panel_RateAndShare = panel(s, "RateAndShare", canvas);
        // The question page is active and the two other pages are not, so a freshly opened prompt
        // starts with the question.
        gui->panel_RateAndShare_question = node(s, "Question", gui->panel_RateAndShare);
        gui->panel_RateAndShare_mail = node(s, "Mail", gui->panel_RateAndShare, false);
        gui->panel_RateAndShare_rate = node(s, "Rate", gui->panel_RateAndShare, false);
        gui->panel_SystemList = panel(s, "SystemList", canvas);
        gui->title_event = label(s, "EventTitle", gui->panel_Event);
        gui->text_event = label(s, "EventText", gui->panel_Event);
        gui->label_Hint = label(s, "HintText", gui->panel_Hint);
        // English default in the label, German text in the component on the same object. Since the
        // panel starts closed, the component acts only when the hint is first shown, unless it has
        // been switched off by then.
        gui->label_Hint->text = "Fly to a planet and build a station.";
        hintLocalization = gui->label_Hint->gameObject()->add<LocalizationScript>();
        hintLocalization->german = "Fliege zu einem Planeten und baue eine Station.";
        gui->panel_idlepoints = panel(s, "IdlePoints", canvas);
        gui->label_pointsRevenue = label(s, "Revenue", gui->panel_idlepoints);
        gui->label_planetName = label(s, "PlanetName", canvas);
        gui->label_currentBoostTime = label(s, "BoostTime", canvas);
        gui->panel_Options = panel(s, "Options", canvas);
        gui->toggle_music = node(s, "Music", gui->panel_Options)->add<Toggle>();
        gui->toggle_batterySaver = node(s, "BatterySaver", gui->panel_Options)->add<Toggle>();
        for (int i = 0; i < 6; ++i) {
            GameObject* icon = node(s, "Stone" + std::to_string(i), canvas);
            icon->add<Image>();
            // Added in loop order, so index i is the icon named "Stone" plus i.
            gui->stoneIcons.push_back(icon);
        }
    }
};

}  // namespace vantorum::testing
