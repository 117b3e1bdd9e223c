/*
 * Ties each scene name to the function that builds it, so the runtime can find both.
 */
#include "scenes/Scenes.h"

#include "platform/Runtime.h"
#include "scenes/GameScene.h"
#include "scenes/IntroScene.h"

namespace vantorum {

void registerScenes(Runtime& runtime) {
    runtime.registerScene(kIntroSceneName, buildIntroScene);
    runtime.registerScene(kGameSceneName, buildGameScene);
}

}  // namespace vantorum
