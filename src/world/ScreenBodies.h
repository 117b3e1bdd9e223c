#pragma once
// Where the planets and the built stations lie on the screen: the 3D models a tag on the
// display would hide. A planet is its disc; a station is the box round its parts (the
// hub, its ring and whatever upgrades it shows).

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"
#include "world/ScreenMarker.h"

namespace vantorum {

class GameObject;
class Scene;
class StationScript;

struct ScreenBody {
    /// The planet's slot (its StationScript's object) the model belongs to.
    const GameObject* home = nullptr;
    bool disc = false;  // a planet: `centre` and `radius`; else a station: `rect`
    Vec2 centre{};
    float radius = 0.0f;
    Rect rect{};  // the disc's bounding square, or the station's box
    /// Whether `point` lies on the model's shape.
    bool contains(Vec2 point) const;
    /// Whether `r` covers part of the shape deeper than `slack` pixels.
    bool covers(Rect r, float slack) const;
    /// Whether a tag `tagHeight` high for an object seen at `point` may lie on the model:
    /// the object is seen on it, and it is too large to step off nearby (the planet in
    /// view, not a neighbour's small disc or a station).
    bool holds(Vec2 point, float tagHeight) const;
    /// The shape as rects to keep off, appended to `out`: a station's box, a disc by four
    /// bands that hold it (its square would keep things far off its round edge at the
    /// corners), each band reaching from one angle of the rim to the next 22.5 degrees on.
    void appendKeepOff(std::vector<Rect>& out) const;
};

/// The shown models of `stations` in front of the camera that reach onto the
/// `width` x `height` screen, appended to `out` (cleared first). `up` is the camera's up
/// vector: a sphere's screen radius is taken across it, as the tags' sizes are.
void screenBodies(const std::vector<StationScript*>& stations, const ScreenProjection& projection,
                  Vec3 up, float width, float height, std::vector<ScreenBody>& out);

/// The same answer for the scene's stations, found each frame: each slot's planet models
/// are looked up again only when the scene's structure changed, and a planet's disc is
/// projected again only when it, its size, the camera or the screen changed.
class ScreenBodyFinder {
  public:
    void find(const Scene& scene, const ScreenProjection& projection, Vec3 up, float width,
              float height, std::vector<ScreenBody>& out);

  private:
    struct Slot {
        const StationScript* station;
        std::uint32_t firstPlanet, planets;  // its models in planets_
    };
    std::uint64_t version_ = ~std::uint64_t{0};
    std::vector<StationScript*> stations_;
    std::vector<Slot> slots_;
    std::vector<const GameObject*> planets_;
    // Where each planet was last seen, from the camera in view_ with up_; compared by its
    // inputs, so it holds for whichever planet stands at the same index.
    struct Seen {
        Vec3 at{};
        float scale = 0.0f;
        bool valid = false, projected = false;  // projected: screenSphere's answer
        Vec2 centre{};
        float radius = 0.0f;
    };
    std::vector<Seen> seen_;
    ScreenProjection view_;
    Vec3 up_{};
};

/// The planet slot a world object belongs to (its nearest ancestor with a StationScript),
/// or null (a collector ship, the mothership).
const GameObject* homeSlotOf(const GameObject* o);

}  // namespace vantorum
