#pragma once
// The game's two scenes by name: the intro ("Intro") and the game ("GameScene").

namespace vantorum {

class Runtime;

inline constexpr const char* kIntroSceneName = "Intro";
inline constexpr const char* kGameSceneName = "GameScene";

/// Registers both scenes with the runtime.
void registerScenes(Runtime& runtime);

}  // namespace vantorum
