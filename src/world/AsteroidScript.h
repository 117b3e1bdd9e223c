#pragma once
// A tappable asteroid released by the camera rig: tumbles, drifts, pays the current
// station's mining rate when tapped and bursts; bursts unpaid after 30 s or when the
// camera leaves the station.

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace vantorum {

struct Prefab;

class AsteroidScript : public Behaviour {
  public:
    const Prefab* effectPrefab = nullptr;  // burst effect created where the asteroid ends
    Vec3 direction{0.0f, 0.0f, 1.0f};      // drift direction, set by the rig
    float speed = 0.1f;                    // drift factor, set by the rig
    Vec3 axis{0.0f};                       // spin axis, drawn in awake()
    float age = 0.0f;                      // seconds since creation

    /// Draws the spin axis: three integers in [-100, 100), in the order x, y, z.
    void awake() override;
    void update(float dt) override;
    void onTap() override;

  private:
    void burst();
};

}  // namespace vantorum
