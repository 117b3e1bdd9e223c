/*
 * Builds a small scene in the fixture's constructor and wires its fields by hand, so a test can
 * call one script method at a time and look at what changed. Parents and referenced objects are
 * made before those that need them, and scene.runCreation() comes last, once the fields are set
 * and the unwanted scripts are disabled. From there the helpers reach the game state, run out the
 * raid clock, hide dialogs and look up what is shown or spawned. The raid clock is stepped on the
 * pirate script alone, so the rest of the scene stands still meanwhile.
 */
#pragma once
// A hand-built scene for raids and station events: the display with the panels it opens,
// the pirate controller, the mothership, the camera rig and a galaxy of planet slots.
// The display's, galaxy's, mothership's and stations' own callbacks are switched off; they
// serve as data and as the methods under test.

#include <gtest/gtest.h>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "events/PiratesScript.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum::testing {

class EventScene : public ::testing::Test {
  protected:
    // Declared before the scene, which is built on its platform; members are destroyed in reverse
    // order, so the platform outlives the scene.
    HeadlessPlatform hp;
    Scene scene{"GameScene", hp.platform};

    GameObject* canvas = nullptr;
    GuiScript* gui = nullptr;
    AudioSource* clickSound = nullptr;
    AudioSource* successSound = nullptr;
    AudioSource* alarm = nullptr;

    GameObject* camera = nullptr;
    CamScript* rig = nullptr;
    GameObject* galaxySlot = nullptr;

    GameObject* galaxyObject = nullptr;
    GalaxyScript* galaxy = nullptr;
    std::vector<StationScript*> stations;  // system 1: planets 1-4; system 2: planet 1

    GameObject* shipObject = nullptr;
    MothershipScript* ms = nullptr;
    GameObject* piratesObject = nullptr;
    PiratesScript* pirates = nullptr;

    // Gives each spawned root a fixed name, so count("explosion") tells how many explosions are in
    // the scene.
    Prefab explosionPrefab{"explosion",
                           [](Scene&, GameObject& root) { root.setName("explosion"); }};

    EventScene() {
        canvas = scene.create("Canvas", nullptr, "Gui");
        canvas->add<Canvas>();
        gui = canvas->add<GuiScript>();
        gui->enabled = false;
        gui->panel_Dialogs = panel("panel_Dialogs");
        gui->panel_Pirates = panel("panel_Pirates");
        gui->panel_Event = panel("panel_Event");
        gui->panel_Mothership = panel("panel_Mothership");
        gui->title_event = gui->panel_Event->add<TextLabel>();
        gui->title_event->text = "Event";
        gui->text_event = scene.create("text_event", gui->panel_Event)->add<TextLabel>();
        clickSound = canvas->add<AudioSource>("GuiScript.audio_click", "click");
        successSound = canvas->add<AudioSource>("GuiScript.audio_success", "success");
        gui->audio_click = clickSound;
        gui->audio_success = successSound;

        camera = scene.create("Main Camera", nullptr, "MainCamera");
        camera->add<Camera>();
        rig = camera->add<CamScript>();
        galaxySlot = scene.create("GalaxySlot");
        galaxySlot->setPosition({0.0f, 300.0f, 0.0f});
        // Start and target are the same point, so the rig begins with no distance to fly.
        rig->lastPoint = galaxySlot;
        rig->currentPoint = galaxySlot;

        galaxyObject = scene.create("Galaxy");
        galaxy = galaxyObject->add<GalaxyScript>();
        galaxy->enabled = false;
        gui->galaxy = galaxy;
        // Fills stations in order: places 0 to 3 are A-1 to A-4 and place 4 is B-1. Key counts
        // planets within one star system, so A-1 and B-1 both have Key 1, and the letter in
        // UniqueName tells them apart.
        for (int key = 1; key <= 2; ++key) {
            GameObject* so = scene.create("StarSystem" + std::to_string(key), galaxyObject);
            auto* sys = so->add<StarSystemScript>();
            sys->Key = key;
            for (int k = 1; k <= (key == 1 ? 4 : 1); ++k) {
                GameObject* po = scene.create("Planet" + std::to_string(k), so, "Station");
                auto* st = po->add<StationScript>();
                st->enabled = false;
                st->Key = k;
                st->UniqueName =
                    "Planet  " + std::string(1, char('A' + key - 1)) + "-" + std::to_string(k);
                st->camaraSlot = scene.create("slot", po);
                st->camaraSlot->setLocalPosition({0.0f, 0.0f, 5.0f});
                stations.push_back(st);
            }
        }

        shipObject = scene.create("Mothership", nullptr, "Mothership");
        shipObject->setPosition({10.0f, 4.0f, 0.0f});
        ms = shipObject->add<MothershipScript>();
        ms->enabled = false;

        piratesObject = scene.create("Pirates");
        pirates = piratesObject->add<PiratesScript>();
        pirates->guiCanvas = canvas;
        pirates->piratesCanvas = scene.create("piratesCanvas");
        pirates->pirateShip = scene.create("pirateShip");
        pirates->mothership = shipObject;
        pirates->mohershipGuns = scene.create("mohershipGuns", shipObject);
        pirates->explosionPrefab = &explosionPrefab;
        pirates->text_red = scene.create("text_red", pirates->piratesCanvas)->add<TextLabel>();
        pirates->text_green = scene.create("text_green", pirates->piratesCanvas)->add<TextLabel>();
        pirates->text_chance = scene.create("text_chance", canvas)->add<TextLabel>();
        alarm = piratesObject->add<AudioSource>("PiratesScript.sound_alarm", "alarm");
        pirates->sound_alarm = alarm;
        pirates->ms = ms;
        scene.runCreation();
    }

    GalaxyState& state() { return GalaxyState::of(scene); }

    // Makes a canvas child that starts hidden, so a panel found active later was opened after the
    // scene was built.
    GameObject* panel(const char* name) {
        GameObject* o = scene.create(name, canvas);
        o->setActive(false);
        return o;
    }

    // Takes the parents into account: a panel that is active itself still counts as hidden while
    // an object above it is inactive.
    bool shown(GameObject* o) const { return o->activeInHierarchy(); }

    /// Runs fixed steps until the raid clock has run out once.
    void raidCheck() {
        // Less than one step is left, 0.01 s against 0.02 s, so the single call below is enough to
        // run the clock out.
        pirates->attackCheckTimer = 0.01f;
        pirates->fixedUpdate(0.02f);
    }

    void hideDialogs() {
        // panel_Mothership is not among these and keeps its state.
        for (GameObject* p : {gui->panel_Dialogs, gui->panel_Pirates, gui->panel_Event})
            p->setActive(false);
    }

    int count(const char* name) const {
        int n = 0;
        for (auto* o : scene.allObjects())
            if (o->name() == name) ++n;
        return n;
    }
};

}  // namespace vantorum::testing
