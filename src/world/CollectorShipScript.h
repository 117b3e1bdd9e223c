#pragma once
// One of the mothership's three collector ships: flies from station to station loading
// station cargo, brings it home to the mothership and credits it to the balance.

#include <limits>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/NumberText.h"

namespace vantorum {

class MothershipScript;
class StationScript;
class TextLabel3D;

class CollectorShipScript : public Behaviour {
  public:
    /// Speed factor of the flight formula.
    static constexpr float SHIPSPEED = 15.0f;
    /// A homebound ship closer than this to the mothership unloads.
    static constexpr float kHomeDockDistance = 0.01f;

    // ---- fields ----
    std::string tex_Marker = "marker_collector";
    MothershipScript* mothership = nullptr;
    TextLabel3D* textMesh = nullptr;
    int shipNumber = 0;  // 1, 2 or 3
    double cargo = 0.0;
    double maxcargo = 0.0;  // unused
    float timer = 0.0f;     // departure delay, grows to 2 * shipNumber once
    Vec3 target{0.0f};
    Vec3 lasttarget{0.0f};
    StationScript* targetStation = nullptr;
    bool goHome = false;
    bool isInSpace = false;
    std::vector<std::string> visitedStations;  // UniqueIDs of this trip

    // ---- lifecycle ----
    /// target and lasttarget = the mothership's position; docked.
    void start() override;
    /// Flight toward target.
    void update(float dt) override;
    /// Errands: launch, arrival and loading, homecoming and unloading; label text.
    void fixedUpdate(float dt) override;
    /// The marker over the ship while in space.
    void onGUI() override;

    /// The mothership's level for this ship's slot; 0 for an unknown shipNumber.
    int getLevel() const;
    /// Sends an outbound ship to `station`; ignored while homebound.
    void SetTarget(StationScript* station);
    /// Turns the ship home.
    void SendHome();

  private:
    /// Nearest built station not visited on this trip, measured from the ship; null if none.
    StationScript* nextStation() const;
    Vec3 homePosition() const;
    // The amount the label shows, so an unchanged cargo is not formatted again each step.
    double shownCargo_ = std::numeric_limits<double>::quiet_NaN();
    Culture shownCulture_{};
};

}  // namespace vantorum
