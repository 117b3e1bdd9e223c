#pragma once
// "GameScene": the galaxy with its six star systems and 24 planet slots, the mothership and
// its collector ships, the camera rig, the pirates, and the heads-up display with every
// dialog. The builder is split by concern: GalaxyLayout.cpp (the world), HudLayout.cpp
// (the display), DialogLayout.cpp (the dialogs), Prefabs.cpp (templates).

namespace vantorum {

class Scene;

void buildGameScene(Scene& scene);

}  // namespace vantorum
