#pragma once
// The whole game started from a saved game given as bytes: the real game scene on the
// headless platform with the parsed values in a store in memory, a few frames with taps, a
// pause that saves, an absence, a resume and a save. Shared by the libFuzzer target
// (fuzz_gamesave.cpp) and the replay of its corpus in the unit tests; a fault shows as a
// sanitizer report or a crash.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Headless.h"
#include "platform/PrefStore.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"

namespace vantorum::fuzz {

/// False when the bytes are no store at all (nothing is run then).
inline bool runGameFromSave(std::string_view data) {
    std::map<std::string, PrefStore::Value> values;
    if (!prefsfile::parse(std::string(data), values)) return false;
    MemoryPrefStore prefs;
    prefs.replaceAll(std::move(values));
    {
        HeadlessPlatform hp(&prefs);
        hp.clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        Runtime runtime(hp.platform);
        registerScenes(runtime);
        runtime.loadScene(kGameSceneName);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                hp.clock.advance(1.0 / 30.0);
                runtime.frame(1.0f / 30.0f);
                runtime.gui();
            }
        };
        frames(4);
        // Taps where the game's buttons and planets are, so dialogs open and prices show.
        for (Vec2 p : {Vec2{540, 960}, Vec2{675, 1835}, Vec2{540, 1500}, Vec2{200, 1835}}) {
            runtime.tap(p);
            frames(2);
        }
        runtime.pause(true);
        hp.clock.advance(3 * 3600.0);
        runtime.pause(false);
        frames(4);
        GalaxyState::of(*runtime.scene()).Save();
    }
    return true;
}

}  // namespace vantorum::fuzz
