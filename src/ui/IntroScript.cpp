/*
 * Sets a hint once at creation and then only reacts to clicks: one hides the screen and requests
 * the game scene, the other passes a store listing address to the device.
 */
#include "ui/IntroScript.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/LocalizationScript.h"
#include "ui/StoreLinks.h"

namespace vantorum {

void IntroScript::awake() {
    timer = 1.0f;
    int r = platform().random->range(0, 3);
    std::string hint =
        r == 0 ? LocalizationScript::Hint_1(platform()) : LocalizationScript::Hint_2(platform());
    // The label is optional: a screen without one skips the hint.
    if (label_hint != nullptr) label_hint->text = hint;
}

void IntroScript::Click_Play() {
    gameObject()->setActive(false);
    platform().loadScene("GameScene");
}

void IntroScript::Click_Store_Tenebrel() {
    const StoreSettings& s = storeSettings();
    platform().device->openUrl(storelinks::listingUrl(s, s.tenebrelId));
}

}  // namespace vantorum
