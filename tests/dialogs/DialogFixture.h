#pragma once
// A small hand-built scene for the dialogs: a galaxy, the display with its click and move
// sounds and dialog panels, the camera rig parked at one built planet, and the mothership.
// Nothing runs its creation steps; tests set the game state and call the dialogs directly.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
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
        resetStatics();
        galaxyObject = scene.create("Galaxy");
        galaxy = galaxyObject->add<GalaxyScript>();
        GalaxyScript::current = galaxy;

        canvas = scene.create("Canvas", nullptr, "Gui");
        gui = canvas->add<GuiScript>();
        GuiScript::current = gui;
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
        CamScript::current = cam;

        GameObject* planet = scene.create("Planet1", galaxyObject, "Station");
        station = planet->add<StationScript>();
        station->HasStation = true;
        station->costmultiplier = 1;
        station->camaraSlot = scene.create("camaraSlot", planet);
        cam->currentStation = station;

        GameObject* ms = scene.create("Mothership", nullptr, "Mothership");
        mothership = ms->add<MothershipScript>();
    }
    ~DialogScene() override { resetStatics(); }

    static void resetStatics() {
        GalaxyScript::ResetStatics();
        GuiScript::ResetStatics();
        CamScript::ResetStatics();
    }

    TextLabel* label(GameObject* parent, const std::string& name) {
        return scene.create(name, parent)->add<TextLabel>();
    }
    void useGermanDevice() { hp.device.language = "German"; }
    bool saved() const { return hp.memoryPrefs.hasKey("points"); }
};

}  // namespace vantorum
