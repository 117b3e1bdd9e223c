#pragma once
// What the files of the game-scene builder hand one another. Internal to src/scenes/.

#include <array>

#include "platform/Math.h"

namespace vantorum {

class Scene;
class GameObject;
struct Prefab;
class GalaxyScript;
class StarSystemScript;
class StationScript;
class MothershipScript;
class CollectorShipScript;
class CamScript;
class GuiScript;
class PiratesScript;
class FeedbackScript;

/// Where things are. Every navigation rule of the game rests on these numbers: see the
/// geometry tests in tests/scenes.
namespace layout {
inline constexpr int kSystems = 6;
inline constexpr int kPlanets = 4;
/// The galaxy view: high above the middle, looking straight down, +z up on the screen.
inline constexpr Vec3 kGalaxySlot{0.0f, 300.0f, 0.0f};
/// Holds the system's camera slot (42 from the sun) and its planets' volumes, and stays
/// clear of the neighbours' volumes (systems are 90 or more apart).
inline constexpr float kSystemVolumeRadius = 44.0f;
inline constexpr float kSystemTapRadius = 8.5f;
inline constexpr float kStationVolumeRadius = 8.5f;
inline constexpr float kStationTapRadius = 2.2f;
inline constexpr float kParkingHeight = 4.0f;
/// Star system K (1..6) in the world: a zigzag up the portrait screen, system 1 lowest.
Vec3 systemPosition(int key);
/// Planet k (1..4) relative to its sun.
Vec3 planetOffset(int key);
/// A star system's camera slot relative to its sun, and what it looks at.
inline constexpr Vec3 kSystemSlotOffset{0.0f, 28.0f, -31.0f};
/// A planet's camera slot relative to the planet, and the point it looks at: from the day
/// side along +z, the planet a little left of the middle with its station to the right
/// and the parked mothership above, all between the display's top labels and its buttons.
inline constexpr Vec3 kPlanetSlotOffset{-0.5f, 0.7f, -7.4f};
inline constexpr Vec3 kPlanetLookOffset{-0.5f, 0.55f, 0.0f};
/// Colour of a planet by its rank in the galaxy.
Color planetColor(int rank);
}  // namespace layout

struct GameWorld {
    GameObject* galaxyObject = nullptr;
    GalaxyScript* galaxy = nullptr;
    std::array<GameObject*, layout::kSystems> systemObjects{};
    std::array<StarSystemScript*, layout::kSystems> systems{};
    std::array<std::array<StationScript*, layout::kPlanets>, layout::kSystems> stations{};
    GameObject* mothershipObject = nullptr;
    MothershipScript* mothership = nullptr;
    GameObject* guns = nullptr;
    std::array<CollectorShipScript*, 3> collectors{};
    GameObject* cameraObject = nullptr;
    CamScript* cam = nullptr;
    GameObject* pirateShip = nullptr;
    PiratesScript* pirates = nullptr;  // made before the display, linked to it after
};

/// The world: galaxy, systems, planets, mothership, ships, camera, pirate ship, starfield.
GameWorld buildWorld(Scene& scene);
/// The names and signs placed beside star systems and planets, first on the display's
/// canvas so that everything else on it is drawn over them; called by buildHud.
void buildMapLabels(Scene& scene, GameObject* canvas, GameWorld& world);
/// The heads-up display canvas (tag "Gui") with every panel and dialog.
GuiScript* buildHud(Scene& scene, GameWorld& world);
/// The dialog panels below the display canvas; called by buildHud.
void buildDialogs(Scene& scene, GameObject* canvas, GuiScript* gui, GameWorld& world);
/// The smaller panels: boost, idle revenue, event, pirates, options, hint, rating prompt.
void buildPanels(Scene& scene, GameObject* canvas, GuiScript* gui, GameWorld& world);
/// The feedback behaviour on the display canvas with its rising labels and the line after
/// a fight; called by buildHud before the dialogs, so they cover it.
FeedbackScript* buildFeedback(Scene& scene, GameObject* canvas, GuiScript* gui);
/// The one-time cargo explanation, above every dialog; called by buildHud last.
void buildCargoHelp(Scene& scene, GameObject* canvas, FeedbackScript* feedback);
/// The pirate controller with its fight display; its link to the display comes later.
void buildPirates(Scene& scene, GameWorld& world);
void linkPiratesToHud(Scene& scene, GameWorld& world, GameObject* guiCanvas);

// Templates, alive for the whole run.
const Prefab& asteroidPrefab();
const Prefab& asteroidBurstPrefab();
const Prefab& explosionPrefab();

}  // namespace vantorum
