#pragma once
// Turns a flat plane whose face points along its up axis toward the main camera.

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace vantorum {

class PlaneBillboard : public Behaviour {
  public:
    void update(float dt) override;

  private:
    // What the last turn started from and gave: the same inputs, bit for bit, give the same
    // turn, so a plane whose camera rests is not turned again.
    struct Inputs {
        Vec3 eye{0.0f}, at{0.0f}, parentAt{0.0f};
        Quat parentTurn{1.0f, 0.0f, 0.0f, 0.0f};
        float parentScale = 1.0f;
        Vec3 localAt{0.0f};
        Quat localTurn{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static_assert(sizeof(Inputs) == 21 * sizeof(float), "compared bit for bit: no padding");
    Inputs inputsNow(Vec3 eye) const;
    bool kept_ = false;
    Inputs last_;
};

}  // namespace vantorum
