#pragma once
// The game's whole state as one JSON object. vantorum-sim's `state` and the web page's state
// hook both print it, so scripted and browser tests read the real game the same way. It
// lives beside the game, not in the sim, so that the web game needs none of the test tool.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Headless.h"

namespace vantorum {
class Scene;
struct Platform;
}  // namespace vantorum

namespace vantorum::state {

/// What a front end recorded of the run for the `time`, `sounds` and `services` sections.
struct ServiceRecord {
    std::uint64_t frames = 0;
    std::vector<std::string> sounds;  // played since the previous state, in order
    std::vector<std::string> linksOpened;
    std::vector<FakeNotifications::Entry> notifications;  // now scheduled
    int videosShown = 0;
    bool quit = false;
    std::vector<std::string> loadedScenes;
    bool keepAwake = false;
};

/// The state of `scene` (none: no scene yet) on `platform`, its keys in a reading order.
nlohmann::ordered_json gameState(const Scene* scene, const Platform& platform,
                                 const ServiceRecord& record);

/// Makes `state` equal to gameState(...), keeping the nodes that are already in place:
/// callers that read the state often (the scripted player, once a game second) allocate
/// next to nothing.
void updateGameState(nlohmann::ordered_json& state, const Scene* scene, const Platform& platform,
                     const ServiceRecord& record);

/// dumpLine(gameState(...)) byte for byte, written without building the JSON object:
/// the line `state` prints.
std::string gameStateLine(const Scene* scene, const Platform& platform,
                          const ServiceRecord& record);

/// One line of JSON whose numbers are written in their shortest round-trip form.
std::string dumpLine(const nlohmann::json& value);
std::string dumpLine(const nlohmann::ordered_json& value);

/// Shortest text of a float, read back as the double a JSON writer keeps exactly.
double floatForJson(float value);

}  // namespace vantorum::state
