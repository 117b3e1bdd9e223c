#pragma once
// The player's mothership: flies straight to its target, knows the station it lies at,
// holds the collector-ship and gun levels and draws its screen marker.

#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace vantorum {

class GameObject;
class StationScript;

class MothershipScript : public Behaviour {
  public:
    // ---- fields ----
    StationScript* currentStation = nullptr;  // set by the station trigger volumes
    std::string tex_Marker = "marker_mothership";
    GameObject* transporer1 = nullptr;  // the collector ships, shipNumber 1..3
    GameObject* transporer2 = nullptr;
    GameObject* transporer3 = nullptr;
    int transportLevel1 = 1;
    int transportLevel2 = 0;
    int transportLevel3 = 0;
    int gunsLevel = 1;
    Vec3 target{0.0f};    // flight target; the own position at creation
    bool moving = false;  // the last frame moved the mothership

    // ---- lifecycle ----
    /// target = own position, then load the saved state.
    void start() override;
    /// Flight toward target at 1 unit/s times the engines multiplier.
    void update(float dt) override;
    /// The marker over the mothership.
    void onGUI() override;
    /// Writes a debug line only.
    void onTap() override;

    bool IsMoving() const { return moving; }

    // ---- saved game ----
    void load();
    void Save();

    // ---- formulas. Levels are 64-bit so that the level after a saved int maximum can be
    // priced: any level from the int minimum to one above the int maximum ----
    /// Whether the next level of any ship or of the guns is affordable with `points`.
    bool CanUpgradeMothership(double points) const;
    /// Collector-ship capacity: 4^level * 45.
    static double calcCargo(std::int64_t level);
    /// Collector-ship price: (4^(level-1) * 2) * 98; level 1 costs 1500.
    static double calcTransportPrice(std::int64_t level);
    /// Gun price: 10^(level+1) in float, to int toward zero, 2147483647 when too large.
    static int calcGunPrice(std::int64_t level);
    /// Percent chance of a volley hitting: (level*80 - 80) / 9 + 20, held at the int bounds.
    static int calcGunChangce(std::int64_t level);
    int getGunChangce() const { return calcGunChangce(gunsLevel); }
};

}  // namespace vantorum
