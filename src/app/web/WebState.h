#pragma once
// The page's state hook: the game's whole state as one JSON object, field for field the
// `state` of vantorum-sim, so browser tests read the real game the same way the scripted
// tests do.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantorum {

class Scene;
struct Platform;

/// What the front end records for the `services` and `sounds` sections.
struct WebStateRecord {
    std::uint64_t frames = 0;
    std::vector<std::string> sounds;  // played since the previous state, in order
    std::vector<std::string> linksOpened;
    int videosShown = 0;
    bool quit = false;
    std::vector<std::string> loadedScenes;
    bool keepAwake = false;
};

/// The state, its keys in vantorum-sim's order; empties record.sounds as its `state` does.
nlohmann::ordered_json webState(const Scene* scene, const Platform& platform,
                                WebStateRecord& record);

}  // namespace vantorum
