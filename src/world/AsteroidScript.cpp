/*
 * Runs an asteroid's short life: awake() draws its spin, update() ages and moves it, and both a
 * tap and the end of its time lead to burst(). Both paths leave at once when the object is already
 * marked for destruction, so it bursts once and pays at most once.
 */
#include "world/AsteroidScript.h"

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/FeedbackScript.h"
#include "world/StationScript.h"

namespace vantorum {

void AsteroidScript::awake() {
    Random& rng = *platform().random;
    const int x = rng.range(-100, 100);
    const int y = rng.range(-100, 100);
    const int z = rng.range(-100, 100);
    axis = normalized(Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

void AsteroidScript::update(float dt) {
    GameObject* self = gameObject();
    if (self->pendingDestroy()) return;
    age += dt;
    const CamScript* rig = GalaxyState::of(*this).cam;
    if (!rig || !rig->currentStation || age > 30.0f) {
        burst();
        return;
    }
    // A zero axis (all three draws 0) has no line to turn about: the asteroid only drifts.
    if (length(axis) > 0.0f) self->rotateAround(self->position(), axis, dt * 30.0f);
    // With the default speed of 0.1 and a direction of length 1 this drifts 8 units a second.
    self->setPosition(self->position() + ((direction * speed) * dt) * 80.0f);
}

void AsteroidScript::onTap() {
    GameObject* self = gameObject();
    if (self->pendingDestroy()) return;
    Platform& p = platform();
    // A tap on a widget lying over the asteroid neither pays nor bursts it.
    if (widgets::isPointOverWidget(scene(), p.pointer, p.screenWidth, p.screenHeight)) return;
    GalaxyState& g = GalaxyState::of(*this);
    const CamScript* rig = g.cam;
    if (rig && rig->audio_Collect) rig->audio_Collect->play();
    // Not scaled by the boost; the galaxy's frame tick applies the balance cap.
    if (rig && rig->currentStation) {
        const double bonus = rig->currentStation->getRateSum();
        g.points += bonus;
        if (g.feedback) g.feedback->PopAt(p.pointer, bonus);
    }
    burst();
}

void AsteroidScript::burst() {
    GameObject* self = gameObject();
    // The effect takes its place from the asteroid, so it is created before the destroy call;
    // without a prefab the asteroid just disappears.
    if (effectPrefab) scene().instantiate(*effectPrefab, self->position(), kIdentity);
    scene().destroy(self);
}

}  // namespace vantorum
