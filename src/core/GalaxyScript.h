#pragma once
// The galaxy: the galaxy-wide game state (class-wide values every subsystem reads and
// writes), its frame tick that counts the boost down, caps the balance and opens star
// systems, the economy's research formulas, and the saved game with the idle revenue.

#include <cstdint>
#include <vector>

#include "core/LevelMath.h"
#include "platform/Behaviour.h"
#include "platform/DateTime.h"

namespace vantorum {

class GameObject;
class Scene;
class StationScript;

class GalaxyScript : public Behaviour {
  public:
    // ---- class-wide state (see ResetStatics for the initial values) ----
    static inline GalaxyScript* current = nullptr;
    static constexpr std::int32_t STARTING_MONEY = 13250;
    static inline double points = 13250.0;
    static inline int stationmultiplier = 0;
    static inline double idlerate = 10.0;
    static inline int technologyLevel_Mines = 1;
    static inline int technologyLevel_Engines = 1;
    static inline int technologyLevel_Ships = 1;
    static inline float boost = 1.0f;
    static inline std::int64_t collectedIdlePoints = 0;
    static inline float remainingBosstTime = 0.0f;
    static inline int conqueredPlanets = 0;

    /// The balance is held at this value on every frame (about a tenth of the int64 range).
    static constexpr double POINTS_CAP = 9.223372036854776e17;

    /// Returns every class-wide value to its initial value (a new run of the game).
    static void ResetStatics();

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
    /// Sets `current`, loads the saved game, keeps the screen awake, collects `stations`.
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

    /// idlerate = (sum of getRateSum() over the active objects tagged "Station") / 10 + 1.
    /// Uses the scene of `current`; without a galaxy the sum is 0.
    static void UpdateIdleRate();
    static void UpdateIdleRate(const Scene& scene);

    // ---- saved game ----
    /// Reads the galaxy-wide keys and computes the idle revenue since the last save.
    void load();
    /// Writes the whole saved game: galaxy keys, every active station, the mothership, then
    /// asks the store to write to the device. Goes through `current`; does nothing without.
    static void Save();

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
    /// The same at the present research levels, and at the next one.
    static int GetMaxMineLevel();
    static int GetMaxMineLevel_Next();
    static float GetSpeedMultiplier();
    static float GetSpeedMultiplier_Next();
    static int GetMaxShipLevel();
    static int GetMaxShipLevel_Next();

  private:
    void saveAll();
};

}  // namespace vantorum
