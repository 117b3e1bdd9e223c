#include "events/StationEffects.h"

#include <algorithm>
#include <cstdint>

#include "platform/GameObject.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void StationEffects::update(float dt) {
    timer -= dt;
    if (timer < 0.0f) timer = 1.0f;

    if (station) {
        // Saved levels are taken as read, so their sum may pass the int range.
        const std::int64_t mines =
            std::int64_t{station->mineLevel1} + station->mineLevel2 + station->mineLevel3;
        const std::int64_t shuttles = std::int64_t{station->transportLevel1} +
                                      station->transportLevel2 + station->transportLevel3;
        const std::int64_t development = std::min(mines, shuttles);
        show(effect1, development > 5);
        show(effect2, development > 10);
        show(effect3, development > 18);
        show(effect4, development > 25);
        show(station_fire, station->timer_fire > 0.0f);
        show(fireworks, station->timer_party > 0.0f);
    } else {
        for (GameObject* o : {effect1, effect2, effect3, effect4, station_fire, fireworks})
            show(o, false);
    }

    // At exactly 0.5 both lights are off for the frame.
    show(light1, timer > 0.5f);
    show(light2, timer < 0.5f);
}

}  // namespace vantorum
