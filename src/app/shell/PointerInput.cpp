/*
 * Turns a press and release into at most one tap: down() stores the point and marks the hit
 * button, up() measures the distance to that point.
 */
#include "app/shell/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/Components.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace vantorum {
namespace {

void releaseButtons(Scene* scene) {
    if (scene == nullptr) return;
    // Releases every button because the pressed one is not remembered; the scene may have changed
    // since.
    for (auto* b : scene->findAll<Button>()) b->pressed = false;
}

}  // namespace

float PointerInput::slop(float screenHeight) {
    // At 960 high the slop stays 40; at 2400 it is 50.
    return 40.0f * std::max(1.0f, screenHeight / 1920.0f);
}

void PointerInput::down(Vec2 at, Scene* scene, float screenWidth, float screenHeight,
                        bool covered) {
    // Set before the return, so a covered press still ends in a tap.
    down_ = true;
    at_ = at;
    if (covered || scene == nullptr) return;
    if (GameObject* hit = widgets::topInteractiveAt(*scene, at, screenWidth, screenHeight))
        if (auto* b = hit->get<Button>()) b->pressed = true;
}

std::optional<Vec2> PointerInput::up(Vec2 at, Scene* scene, float screenHeight) {
    if (!down_) return std::nullopt;
    down_ = false;
    releaseButtons(scene);
    // A drag is not a tap; a small wobble of the finger still is.
    if (std::hypot(at.x - at_.x, at.y - at_.y) <= slop(screenHeight)) return at_;
    return std::nullopt;
}

void PointerInput::cancel(Scene* scene) {
    down_ = false;
    releaseButtons(scene);
}

}  // namespace vantorum
