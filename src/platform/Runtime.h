#pragma once
// The frame, written down once. A front end owns one Runtime, feeds it time and input and
// draws what the scene holds.
//
// Order:
//  1. Scene creation: every awake() in scene order, then every start().
//  2. Each frame(dt):
//     a. input queued since the last frame is delivered (taps on widgets and objects,
//        the back key) - front ends call tap()/back() between frames;
//     b. as many fixed steps of 0.02 s as the accumulated time allows (at most
//        kMaxFixedStepsPerFrame; time beyond that is dropped), each being every
//        fixedUpdate() and then the trigger enter and leave reports;
//     c. every update(dt), and the particle effects move;
//     d. removals asked for during the frame; a requested scene is loaded;
//  3. the front end draws, then calls gui() for the GUI pass (screen markers).
//  Pause and resume reach every behaviour at once.
//
//  During the fixed steps Platform::deltaTime is the fixed step; elsewhere the frame's dt.
//  Trigger reports of a step go volume by volume in scene order; for each volume the
//  leaves come first, then the entries, bodies in scene order. A pair whose volume or body
//  is hidden or removed is forgotten without a leave report.
//  Behaviours added to a running scene (not through instantiate or setActive) run their
//  creation steps at the start of the next frame, as do ones switched on again before
//  they had run them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Components.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace vantorum {

class Behaviour;

class Runtime {
  public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 50;

    using SceneBuilder = std::function<void(Scene&)>;

    explicit Runtime(Platform& platform);
    ~Runtime();

    /// Registers a scene by name, for loadScene() and Platform::loadScene.
    void registerScene(const std::string& name, SceneBuilder builder);
    /// Replaces the current scene with a freshly built one and runs its creation.
    bool loadScene(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    Platform& platform() const { return *platform_; }

    /// Runs one frame of dt seconds (see the order above).
    void frame(float dt);
    /// The GUI pass: clears Platform::guiDraws and calls every onGUI().
    void gui();
    /// A tap at a screen point (pixels from the top left), delivered at once: the topmost
    /// shown button or toggle under it is pressed, and the Tappable object pick() finds
    /// there gets onTap() (its behaviours test the widget hit test themselves). Both targets
    /// are found first; onTap() runs before the button, so the object's own widget test
    /// sees the screen as the player tapped it.
    void tap(Vec2 screenPoint);
    /// The back key goes down; fixed steps of the next frame see Platform::backKeyDown.
    void back() { backPending_ = true; }
    /// The application goes to the background (true) or comes back (false).
    void pause(bool paused);

    std::uint64_t frameCount() const { return frames_; }

    /// World to screen with the main camera: x, y in pixels from the bottom left, z the
    /// depth in front of the camera (negative behind). Zero vector without a camera.
    Vec3 worldToScreen(Vec3 world) const;
    /// The object a tap at this screen point (top-left origin) reaches, or null: one whose
    /// Tappable sphere the ray through the point meets, or whose tap area (TapArea.h: its
    /// floor around its screen point) holds the point. Of several, the one whose screen
    /// point is nearest the tap; of several on one point, the one nearest the camera.
    GameObject* pick(Vec2 screenPoint) const;

  private:
    void fixedStep();
    void reportTriggers();

    Platform* platform_;
    std::map<std::string, SceneBuilder> builders_;
    ContextSlots run_;  // Scene::runContext: outlives every scene of this runtime
    std::unique_ptr<Scene> scene_;
    float accumulator_ = 0.0f;
    bool backPending_ = false;
    std::uint64_t frames_ = 0;
    // (volume, body) pairs; a few, kept in a vector whose room stays from step to step.
    std::vector<std::pair<const GameObject*, const GameObject*>> inside_;
    std::vector<GameObject*> left_, entered_;  // of one volume in one step
    // Particle effects draw from their own generator so that the game's sequence of
    // random numbers does not depend on what is on screen.
    Random effectsRandom_{0x5eed};
    // The finders' answers of this frame, in vectors kept from frame to frame.
    std::vector<Behaviour*> behaviours_;
    std::vector<GameObject*> pendingRoots_;
    std::vector<ParticleEffect*> effects_;
    std::vector<TriggerVolume*> volumes_;
    std::vector<TriggerBody*> bodies_;
};

/// Main-camera helpers shared by the Runtime and the renderer.
namespace view {
/// The object tagged "MainCamera" that carries a Camera, or null.
GameObject* mainCamera(const Scene& scene);
/// Projection of the camera for a screen of this size (OpenGL clip space), its lens included.
glm::mat4 projection(const Camera& cam, float screenW, float screenH);
/// The vertical field of view on a screen of this aspect (width / height): the camera's own
/// upright; wider screens open it up to a fifth more in tangent at 16:9 and beyond, so the
/// scene composed for an upright phone keeps clear of the landscape display's top bar.
float verticalFov(const Camera& cam, float aspect);
/// View matrix: the inverse of the camera object's world transform.
glm::mat4 viewMatrix(const GameObject& cameraObject);
}  // namespace view

}  // namespace vantorum
