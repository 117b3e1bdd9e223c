#pragma once
// The galaxy: the frame tick of the game-wide state (its scene's GalaxyState) that counts
// the boost down, caps the balance and opens star systems, the economy's research
// formulas, and the saved game with the idle revenue.

#include <cstdint>
#include <vector>

#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "platform/Behaviour.h"
#include "platform/DateTime.h"

namespace vantorum {

class GameObject;
class Scene;
class StationScript;

class GalaxyScript : public Behaviour {
  public:
    static constexpr std::int32_t STARTING_MONEY = GalaxyState::STARTING_MONEY;

    /// The balance is held at this value on every frame (about a tenth of the int64 range).
    static constexpr double POINTS_CAP = 9.223372036854776e17;

    // ---- per-object fields, set by the scene builder ----
    GameObject* camaraSlot = nullptr;
    DateTime lastSession{};  // moment of the last save, as loaded
    bool isLoaded = false;   // set on the first frame
    GameObject* system1 = nullptr;
    GameObject* system2 = nullptr;
    GameObject* system3 = nullptr;
    GameObject* system4 = nullptr;
    GameObject* system5 = nullptr;
    GameObject* system6 = nullptr;
    std::vector<StationScript*> stations;  // collected at creation, never refreshed
    DateTime pauseTime{};                  // last pause; minimum date until the first one

    // ---- lifecycle ----
    ~GalaxyScript() override;
    /// Becomes the state's galaxy, loads the saved game, keeps the screen awake, collects
    /// `stations`.
    void awake() override;
    /// The frame tick: first-frame idle rate, boost countdown, balance cap, conquest and
    /// star systems.
    void update(float dt) override;
    /// Saves on pause; on resume after a long absence computes the idle revenue.
    void onApplicationPause(bool paused) override;

    /// Shows or hides one star system; announces it the frame it turns from hidden to shown.
    void handleStarSystem(GameObject* sys, bool available);
    /// Star system `key` is shown while conqueredPlanets is greater than this: 1, 5, 9, 13
    /// and 17 for the systems 2 to 6, so the planet ranked one higher opens it; -1 for
    /// system 1 (and any other key), which is always there.
    static int OpensAbove(int key);

    /// The scene's idlerate = (sum of getRateSum() over the active objects tagged
    /// "Station") / 10 + 1.
    static void UpdateIdleRate(Scene& scene);

    // ---- saved game ----
    /// Reads the galaxy-wide keys and computes the idle revenue since the last save.
    void load();
    /// Writes the whole saved game: galaxy keys, every active station, the mothership, then
    /// asks the store to write to the device.
    void Save();

    /// Idle revenue for `seconds` at `rate`: rounded half to even, held at the int64 bounds.
    static std::int64_t idleRevenue(double seconds, double rate);

    // ---- research formulas ----
    /// Highest mine level at mines research `minesLevel`: 3 per level (held at the int
    /// bounds, which a saved game may hold).
    static int maxMineLevel(std::int64_t minesLevel) { return clampToInt(minesLevel * 3); }
    /// Highest station-shuttle and collector-ship level at ships research `shipsLevel`.
    static int maxShipLevel(std::int64_t shipsLevel) { return clampToInt(shipsLevel * 3); }
    /// Speed of mining and flight at engines research `enginesLevel`: +10% per level.
    static float speedMultiplier(std::int64_t enginesLevel) {
        return static_cast<float>(enginesLevel) * 0.1f + 1.0f;
    }
    // At the present research levels: GalaxyState::GetMaxMineLevel() and the others.

  private:
    GalaxyState& state() const { return GalaxyState::of(*this); }
};

}  // namespace vantorum
