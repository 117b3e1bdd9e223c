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

    /// The scene's main camera object (tag "MainCamera"), or null.
    static GameObject* mainCameraObject(const Scene& scene);

    /// Becomes the scene's rig in its GalaxyState; the state forgets it when it goes.
    void awake() override;
    ~CamScript() override;
    void update(float dt) override;

  private:
    void glide(float dt);
    void releaseAsteroids(float dt);
    bool warnedNoPrefab_ = false;
};

}  // namespace vantorum
