#pragma once
// One planet slot: a planet with three mines and, once built, an orbital station with three
// station shuttles that carry planet cargo up to the station. Knows its identity and rank,
// mines on a fixed cadence, runs the shuttles, reports the camera and the mothership in its
// trigger volume and flies the camera here when tapped.

#include <cstdint>
#include <limits>
#include <string>

#include "platform/Behaviour.h"
#include "platform/NumberText.h"

namespace vantorum {

class GameObject;
class GuiScript;
class TextLabel3D;

class StationScript : public Behaviour {
  public:
    /// Speed of the shuttle cycle (cycles per second at boost 1).
    static constexpr float SHIPRATE = 0.05f;

    // ---- fields, set by the scene builder unless noted ----
    GuiScript* gui = nullptr;
    GameObject* camaraSlot = nullptr;
    int Key = 0;  // planet number within its star system, 1 to 4
    bool HasStation = false;
    GameObject* container = nullptr;  // station models, shown while built and the camera is here
    GameObject* miningStation = nullptr;  // shuttle path end where shuttles unload
    GameObject* planetDock = nullptr;     // shuttle path end where shuttles load
    GameObject* transporer1 = nullptr;
    GameObject* transporer2 = nullptr;
    GameObject* transporer3 = nullptr;
    TextLabel3D* transporer_text1 = nullptr;
    TextLabel3D* transporer_text2 = nullptr;
    TextLabel3D* transporer_text3 = nullptr;
    TextLabel3D* label_station = nullptr;
    TextLabel3D* label_planet = nullptr;
    double planetCargo = 0.0;
    double stationCargo = 0.0;
    double transporterCargo1 = 0.0;
    double transporterCargo2 = 0.0;
    double transporterCargo3 = 0.0;
    float transportCounter1 = 0.0f;
    float transportCounter2 = -0.3f;
    float transportCounter3 = -0.6f;
    float miningCounter = 0.0f;
    int transportLevel1 = 1;
    int transportLevel2 = 0;
    int transportLevel3 = 0;
    int mineLevel1 = 1;
    int mineLevel2 = 0;
    int mineLevel3 = 0;
    int costmultiplier = 1;  // rank in the galaxy, 1 to 24, computed at creation
    bool containsCamera = false;
    std::string UniqueID;    // "STAT-K-k-", prefix of the saved keys
    std::string UniqueName;  // "Planet  A-1"
    float timer_fire = 0.0f;
    float timer_party = 0.0f;

    // ---- lifecycle ----
    /// Identity from the parent star system's Key and this Key, then load, then the name.
    void awake() override;
    /// Container visibility; when built: event timers, mining tick, shuttles, fire, labels.
    void update(float dt) override;
    /// "Mothership" sets its currentStation; "MainCamera" sets containsCamera and the rig's
    /// currentStation. Leaving clears them.
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    /// Flies the camera to this planet unless a widget is under the pointer or the camera
    /// is already at a planet.
    void onTap() override;

    double GetPlanetCargo() const { return planetCargo; }
    /// Takes up to cargoSpace from stationCargo and returns what was taken.
    double Collect(double cargoSpace);
    bool HasFire() const { return timer_fire > 0.0f; }
    bool HasParty() const { return timer_party > 0.0f; }
    void EnableFire() { timer_fire = 120.0f; }
    void EnableParty() { timer_party = 120.0f; }

    // ---- saved game: keys are UniqueID + field name ----
    void load();
    void Save();

    // ---- formulas (cm = costmultiplier). Levels are 64-bit so that the level after a
    // saved int maximum can be priced: any level from the int minimum to one above the int
    // maximum ----
    /// Production of one mine per mining tick: whole part of mine^2 * 2^level * sqrt(cm), + 3.
    double calcRate(int mine, std::int64_t level) const;
    /// Price of buying `level` of mine `mine`.
    double calcPrice(int mine, std::int64_t level) const;
    /// Capacity of a station shuttle: 2^level * 40.
    double calcCargo(std::int64_t level) const;
    /// Price of station shuttle level `level`.
    double calcTransportPrice(std::int64_t level) const;
    /// Price of building this station: 3^(cm-1) * 12000.
    double getStationCost() const;
    /// Sum of the three mine rates; 0 when not built.
    double getRateSum() const;
    /// Whether the next level of any mine is affordable with `points` (no level-limit test).
    bool CanUpgradeMines(double points) const;
    /// Whether the next level of any shuttle is affordable with `points` (no level-limit
    /// test).
    bool CanUpgradeStation(double points) const;

    // ---- station shuttles ----
    /// Speed factor of shuttle 1, 2 or 3 on top of SHIPRATE, so the three do not fly in step.
    static float shuttleSpeedFactor(int shuttle) {
        return shuttle == 1 ? 1.0f : shuttle == 2 ? 1.001f : 0.999f;
    }
    void updateShip1(bool visible);
    void updateShip2(bool visible);
    void updateShip3(bool visible);
    /// Takes up to calcCargo(level) from planetCargo (whole amounts) and returns it.
    double loadShip(int level);

    /// Orders every bought collector ship of the mothership to this station.
    void CallForShuttles();

    /// Whether the pointer is over any shown widget.
    bool IsPointerOverUIObject() const;
    void OnMouseDown_Station() {}
    void OnMouseDown_Planet() {}

  private:
    void updateShip(float speedFactor, int level, float& counter, double& cargo, GameObject* model,
                    TextLabel3D* label, bool visible);
    void refreshLabels();
    float frameDt_ = 0.0f;     // the duration of the frame the shuttles run in
    float frameBoost_ = 1.0f;  // and the boost, read once for the three of them
    // What the cargo labels show, so an unchanged amount is not formatted again each frame.
    double shownStation_ = std::numeric_limits<double>::quiet_NaN();
    double shownPlanet_ = std::numeric_limits<double>::quiet_NaN();
    Culture shownCulture_{};
};

}  // namespace vantorum
