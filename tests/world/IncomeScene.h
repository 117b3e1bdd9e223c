#pragma once
// A hand-built galaxy for the income tests: six star systems of four planet slots, the
// mothership with three collector ships, a main camera with its rig and a display whose
// behaviour is switched off (only its sounds, hint and links are used). Built into a
// Runtime so that restarts over the same preference store work like the real game.

#include <array>
#include <memory>
#include <string>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum::fixture {

/// Where things stand: system K at x = 200 (K - 1); planet k of it at x + 40 (k - 1);
/// the orbital station 3 above the planet, the dock 1 above it; the mothership parked 4
/// above planet 1 of system 1.
inline Vec3 planetPosition(int system, int planet) {
    return Vec3{200.0f * static_cast<float>(system - 1) + 40.0f * static_cast<float>(planet - 1),
                0.0f, 0.0f};
}

struct IncomeScene {
    HeadlessPlatform hp;
    Runtime runtime;

    GalaxyScript* galaxy = nullptr;
    std::array<GameObject*, 6> systems{};
    std::array<std::array<StationScript*, 4>, 6> stations{};
    MothershipScript* mothership = nullptr;
    std::array<CollectorShipScript*, 3> ships{};
    CamScript* cam = nullptr;
    GameObject* camera = nullptr;
    GuiScript* gui = nullptr;

    /// `prefs` (not owned) replaces the store in memory, for restarts.
    explicit IncomeScene(PrefStore* prefs = nullptr) : hp(prefs), runtime(hp.platform) {
        hp.clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        runtime.registerScene("GameScene", [this](Scene& s) { build(s); });
    }

    /// Builds the scene and runs its creation steps.
    void start() { runtime.loadScene("GameScene"); }

    Scene& scene() const { return *runtime.scene(); }
    /// The game state of the scene built last.
    GalaxyState& state() const { return GalaxyState::of(scene()); }
    StationScript& station(int system, int planet) const {
        return *stations[system - 1][planet - 1];
    }

    /// Frames of dt, the clock moving with them.
    void run(float seconds, float dt) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) frame(dt);
    }
    void frame(float dt) {
        hp.clock.advance(dt);
        runtime.frame(dt);
    }

    /// Builds a station there with C++ calls, as the build command does.
    void buildStation(int system, int planet) {
        StationScript& s = station(system, planet);
        GalaxyState& g = state();
        g.points -= s.getStationCost();
        s.HasStation = true;
        g.stationmultiplier += 1;
        GalaxyScript::UpdateIdleRate(scene());
        g.Save();
    }

  private:
    static GameObject* point(Scene& s, const char* name, GameObject* parent, Vec3 world) {
        GameObject* o = s.create(name, parent);
        o->setPosition(world);
        return o;
    }
    static TextLabel3D* label3D(Scene& s, const char* name, GameObject* parent, Vec3 world) {
        return point(s, name, parent, world)->add<TextLabel3D>();
    }

    void build(Scene& s) {
        GameObject* cameraObject = s.create("Main Camera", nullptr, "MainCamera");
        cameraObject->setPosition(Vec3{0.0f, 300.0f, 0.0f});
        cameraObject->lookAt(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -1.0f});
        cameraObject->add<Camera>();
        cameraObject->add<TriggerBody>();
        cam = cameraObject->add<CamScript>();
        camera = cameraObject;

        GameObject* guiObject = s.create("Canvas", nullptr, "Gui");
        gui = guiObject->add<GuiScript>();
        gui->enabled = false;  // only its links are used here
        gui->audio_move = guiObject->add<AudioSource>("GuiScript.audio_move", "move");
        gui->audio_success = guiObject->add<AudioSource>("GuiScript.audio_success", "success");
        gui->panel_Hint = s.create("panel_Hint", guiObject);
        gui->panel_Hint->setActive(false);
        gui->label_Hint = s.create("label_Hint", guiObject)->add<TextLabel>();

        GameObject* galaxyObject = s.create("Galaxy");
        galaxy = galaxyObject->add<GalaxyScript>();
        galaxy->camaraSlot = point(s, "GalaxySlot", galaxyObject, Vec3{0.0f, 300.0f, 0.0f});
        for (int k = 1; k <= 6; ++k) {
            GameObject* sys = s.create("System" + std::to_string(k), galaxyObject);
            sys->setPosition(planetPosition(k, 1));
            auto* ss = sys->add<StarSystemScript>();
            ss->Key = k;
            ss->camaraSlot = point(s, "SystemSlot", sys, planetPosition(k, 1) + Vec3{60, 80, 0});
            systems[k - 1] = sys;
            for (int p = 1; p <= 4; ++p) stations[k - 1][p - 1] = buildSlot(s, sys, k, p);
        }
        galaxy->system1 = systems[0];
        galaxy->system2 = systems[1];
        galaxy->system3 = systems[2];
        galaxy->system4 = systems[3];
        galaxy->system5 = systems[4];
        galaxy->system6 = systems[5];

        GameObject* ms = s.create("Mothership", nullptr, "Mothership");
        ms->setPosition(planetPosition(1, 1) + Vec3{0.0f, 4.0f, 0.0f});
        ms->add<TriggerBody>();
        mothership = ms->add<MothershipScript>();
        std::array<GameObject*, 3> shipObjects{};
        for (int n = 1; n <= 3; ++n) {
            GameObject* ship = s.create("Collector" + std::to_string(n));
            ship->setPosition(ms->position());
            auto* c = ship->add<CollectorShipScript>();
            c->mothership = mothership;
            c->shipNumber = n;
            c->textMesh = label3D(s, "CollectorLabel", nullptr, ms->position());
            ships[n - 1] = c;
            shipObjects[n - 1] = ship;
        }
        mothership->transporer1 = shipObjects[0];
        mothership->transporer2 = shipObjects[1];
        mothership->transporer3 = shipObjects[2];
        gui->mothership = mothership;
        gui->galaxy = galaxy;
    }

    StationScript* buildSlot(Scene& s, GameObject* sys, int system, int planet) {
        const Vec3 at = planetPosition(system, planet);
        GameObject* o = s.create("Planet" + std::to_string(planet), sys, "Station");
        o->setPosition(at);
        o->add<TriggerVolume>(8.0f);
        o->add<Tappable>(2.0f);
        auto* st = o->add<StationScript>();
        st->gui = gui;
        st->Key = planet;
        st->camaraSlot = point(s, "camaraSlot", o, at + Vec3{0.0f, 3.0f, 6.0f});
        st->container = s.create("container", o);
        st->miningStation = point(s, "miningStation", st->container, at + Vec3{0, 3, 0});
        st->planetDock = point(s, "planetDock", o, at + Vec3{0.0f, 1.0f, 0.0f});
        st->transporer1 = point(s, "transporer1", st->container, at);
        st->transporer2 = point(s, "transporer2", st->container, at);
        st->transporer3 = point(s, "transporer3", st->container, at);
        st->transporer_text1 = label3D(s, "transporer_text1", o, at);
        st->transporer_text2 = label3D(s, "transporer_text2", o, at);
        st->transporer_text3 = label3D(s, "transporer_text3", o, at);
        st->label_station = label3D(s, "label_station", o, at + Vec3{0, 4, 0});
        st->label_planet = label3D(s, "label_planet", o, at + Vec3{0, -2, 0});
        return st;
    }
};

}  // namespace vantorum::fixture
