#pragma once
// The page's state hook: the game's whole state as one JSON object, the same builder as the
// `state` of vantorum-sim, so browser tests read the real game the way the scripted tests do.

#include <nlohmann/json.hpp>

#include "state/GameState.h"

namespace vantorum {

class Scene;
struct Platform;

/// What the front end records for the `time`, `sounds` and `services` sections. The browser
/// schedules no notifications (see WebNotifications), so those stay empty.
using WebStateRecord = state::ServiceRecord;

/// The state, as vantorum-sim prints it; empties record.sounds as its `state` does.
nlohmann::ordered_json webState(const Scene* scene, const Platform& platform,
                                WebStateRecord& record);

}  // namespace vantorum
