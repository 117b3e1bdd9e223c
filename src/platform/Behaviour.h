#pragma once
// Game code attached to a scene object. The Runtime calls these in scene order, only for
// behaviours whose object is active in the hierarchy, in the order written in Runtime.h.

#include "platform/Component.h"

namespace vantorum {

class GameObject;
class Scene;
struct Platform;

class Behaviour : public Component {
  public:
    /// A switched-off behaviour gets no callbacks at all, creation steps included.
    bool enabled = true;

    /// First creation step: runs once, when the object is first active in the hierarchy
    /// (at scene creation, at instantiation, or when a hidden object is first shown).
    virtual void awake() {}
    /// Second creation step: at scene creation it runs after every awake(); for objects
    /// created or first shown later it runs right after their awake().
    virtual void start() {}
    /// Every frame; dt is the frame's duration in seconds.
    virtual void update(float dt) {
        (void)dt;
        noUpdate_ = true;
    }
    /// Every fixed step; dt is the fixed step (0.02 s).
    virtual void fixedUpdate(float dt) {
        (void)dt;
        noFixedUpdate_ = true;
    }
    /// The GUI pass after drawing: screen markers go through Platform::gui.
    virtual void onGUI() { noGUI_ = true; }
    /// The player tapped this object's Tappable area.
    virtual void onTap() {}
    /// Another object's TriggerBody entered or left this object's TriggerVolume.
    virtual void onTriggerEnter(GameObject& other) { (void)other; }
    virtual void onTriggerExit(GameObject& other) { (void)other; }
    /// The application goes to the background (true) or comes back (false).
    virtual void onApplicationPause(bool paused) { (void)paused; }

    Scene& scene() const;
    /// The platform's services: clock, preferences, culture, random, input, video, ...
    Platform& platform() const;

    /// Whether the creation steps have run (for the Runtime and tools).
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    /// Whether update(), fixedUpdate() or onGUI() was found to be the empty one of this
    /// class (set by its first call): the Runtime then calls it no more.
    bool noUpdate() const { return noUpdate_; }
    bool noFixedUpdate() const { return noFixedUpdate_; }
    bool noGUI() const { return noGUI_; }

  private:
    friend class Scene;
    bool awoken_ = false;
    bool started_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noGUI_ = false;
};

}  // namespace vantorum
