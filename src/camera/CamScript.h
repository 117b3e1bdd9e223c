#pragma once
// The camera rig on the main camera: glides between camera slots and, while the camera
// shows a planet with a built station, releases a tappable asteroid every second.

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace vantorum {

class GameObject;
class Scene;
class AudioSource;
class StarSystemScript;
class StationScript;
struct Prefab;

class CamScript : public Behaviour {
  public:
    /// The kinds of view. No field holds it: a planet while currentStation is set, a star
    /// system while only currentSystem is set, the galaxy otherwise.
    enum class CamLevel { Galaxy = 0, StarSystem = 1, Planet = 2 };

    GameObject* lastPoint = nullptr;            // slot the current glide starts from
    GameObject* currentPoint = nullptr;         // slot the glide ends at, where the camera rests
    StarSystemScript* currentSystem = nullptr;  // written by the star systems' volumes
    StationScript* currentStation = nullptr;    // written by the stations' volumes
    const Prefab* asteroidPrefab = nullptr;     // root carries an AsteroidScript
    AudioSource* audio_Collect = nullptr;       // played by a tapped asteroid
    float counter = 0.0f;                       // seconds since the glide began, capped at 1
    float asteroidTimer = 1.0f;                 // seconds until the next asteroid

    /// Starts a one-second glide from the present destination to `target`.
    void MoveTo(GameObject* target);

    /// The view the rig currently shows, derived from currentStation / currentSystem.
    CamLevel level() const;

    /// Where the camera stands at `slot`: the slot itself, except at a planet on a sideways
    /// screen, where the display's bar takes the left edge and its buttons the lower right:
    /// there the camera comes closer and aside, so the planet, its station and the parked
    /// mothership sit below the planet's title, between the bar and the buttons.
    Vec3 restPosition(const GameObject& slot) const;

    /// A view that stands in for the rest at the present slot while it is held (a fight
    /// seen on an upright screen); the camera goes over to it and back at `POSE_RATE`, and
    /// a glide to or from that slot runs to or from the pose as far as it has gone.
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static constexpr float POSE_RATE = 6.0f;  // share per second
    /// Moves the camera a step of `dt` towards `pose`, kept within the present slot's planet
    /// volume so that the rig stays where the game thinks it is.
    void holdPose(const Pose& pose, float dt);
    /// Moves it a step back towards the slot's own rest; nothing once it is there.
    void releasePose(float dt);
    /// How far the camera stands over in the held pose (0: at the slot's rest).
    float poseShare() const { return poseShare_; }
    /// `pose` moved nearer its slot's planet where it would leave the planet's volume.
    Pose withinVolume(Pose pose) const;

    /// The scene's main camera object (tag "MainCamera"), or null.
    static GameObject* mainCameraObject(const Scene& scene);

    /// Becomes the scene's rig in its GalaxyState; the state forgets it when it goes.
    void awake() override;
    ~CamScript() override;
    void update(float dt) override;

  private:
    void glide(float dt);
    /// Where the camera rests at `slot` and how it is turned there, a held pose counted in.
    void restAt(const GameObject& slot, Vec3& at, Quat& turn) const;
    void releaseAsteroids(float dt);
    bool warnedNoPrefab_ = false;
    Pose pose_;
    const GameObject* poseSlot_ = nullptr;  // the slot whose rest the pose stands in for
    float poseShare_ = 0.0f;
};

}  // namespace vantorum
