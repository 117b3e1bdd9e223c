#include "scenes/GameScene.h"

#include "platform/Scene.h"
#include "scenes/GameSceneParts.h"
#include "ui/GuiScript.h"

namespace vantorum {

void buildGameScene(Scene& scene) {
    // Scene order is creation order: the galaxy loads the game before the display reads it.
    GameWorld world = buildWorld(scene);
    buildPirates(scene, world);
    GuiScript* gui = buildHud(scene, world);
    linkPiratesToHud(scene, world, gui->gameObject());
}

}  // namespace vantorum
