#pragma once
// The game-wide state: balance, research, boost and idle revenue, the display's dialog
// flag, and the scene's galaxy, display, camera rig and feedback for whoever must reach
// them. One object per scene, owned by it (Scene::context), so every scene, and every start
// of the application, begins with the values below; the saved game fills them in when the
// galaxy wakes. The little that must outlast a scene is in RunState.

#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Scene.h"

namespace vantorum {

class CamScript;
class FeedbackScript;
class GalaxyScript;
class GuiScript;

struct GalaxyState {
    static constexpr std::int32_t STARTING_MONEY = 13250;

    double points = STARTING_MONEY;
    int stationmultiplier = 0;
    double idlerate = 10.0;
    int technologyLevel_Mines = 1;
    int technologyLevel_Engines = 1;
    int technologyLevel_Ships = 1;
    float boost = 1.0f;
    std::int64_t collectedIdlePoints = 0;
    float remainingBosstTime = 0.0f;
    int conqueredPlanets = 0;

    // The display's: a dialog is open (screen markers are not drawn then).
    bool HasDialog = false;

    // Set by each when it wakes, cleared when it goes; null in scenes without them.
    GalaxyScript* galaxy = nullptr;
    GuiScript* gui = nullptr;
    CamScript* cam = nullptr;
    FeedbackScript* feedback = nullptr;

    // ---- research at the present levels, and at the next one (GalaxyScript's formulas) ----
    int GetMaxMineLevel() const;
    int GetMaxMineLevel_Next() const;
    float GetSpeedMultiplier() const;
    float GetSpeedMultiplier_Next() const;
    int GetMaxShipLevel() const;
    int GetMaxShipLevel_Next() const;

    /// Writes the whole saved game through the scene's galaxy; nothing without one.
    void Save();

    /// The state of `scene`, made with the values above if it had none yet.
    static GalaxyState& of(Scene& scene);
    /// The state of the scene `b` lives in.
    static GalaxyState& of(const Behaviour& b);
};

/// What lasts for one run of the application across its scene loads (the Runtime keeps
/// it); a restart after an import is a new run.
struct RunState {
    /// The player closed the notice about an unread saved game; not shown again this run.
    bool saveNoticeDismissed = false;

    static RunState& of(const Behaviour& b);
};

}  // namespace vantorum
