/*
 * Projects planet models to discs and station parts to one box per station, and answers point and
 * overlap questions about these shapes. Both screenBodies and ScreenBodyFinder::find clear the
 * output and go slot by slot through appendBodies, which adds a slot's planets before its station.
 * They differ in where planets and discs come from: the first looks them up and projects them on
 * the spot, the second keeps a planet list and projection records between calls.
 */
#include "world/ScreenBodies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

// Every model mesh fits a cube one unit across, scaled by its object.
constexpr float kHalfExtent = 0.5f;

// The radius is the pixel distance between the centre and a point r along up, so up must have unit
// length for r to be a world radius: points landing at (100, 80) and (100, 50) give 30. On false,
// centre may already be written while radius is not, so neither may be used.
bool screenSphere(const ScreenProjection& projection, Vec3 at, float r, Vec3 up, Vec2& centre,
                  float& radius) {
    Vec2 edge;
    if (!projection.pointOf(at, centre) || !projection.pointOf(at + up * r, edge)) return false;
    radius = std::hypot(edge.x - centre.x, edge.y - centre.y);
    return true;
}

Rect square(Vec2 c, float r) {
    return {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
}

Rect unite(Rect a, Rect b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// The station's parts with a model, the station itself first.
void stationBox(const GameObject& o, const ScreenProjection& projection, Vec3 up, Rect& box,
                bool& any) {
    // A hidden part ends the walk for its whole subtree, whereas a part without a model or a
    // screen position is skipped and its children are still visited.
    if (!o.activeInHierarchy()) return;
    Vec2 c;
    float r = 0.0f;
    if (o.get<Model>() &&
        screenSphere(projection, o.position(), kHalfExtent * o.worldScale(), up, c, r)) {
        // The first part replaces the box, as uniting with the initial zero rect would stretch it
        // to the screen's top-left corner.
        box = any ? unite(box, square(c, r)) : square(c, r);
        any = true;
    }
    for (const GameObject* child : o.children()) stationBox(*child, projection, up, box, any);
}

// The comparisons are strict: a rect that only touches a screen edge, such as x -10 with width 10,
// is off screen.
bool onScreen(Rect r, float width, float height) {
    return r.x < width && r.y < height && r.x + r.w > 0.0f && r.y + r.h > 0.0f;
}

}  // namespace

bool ScreenBody::contains(Vec2 p) const {
    if (disc) return std::hypot(p.x - centre.x, p.y - centre.y) < radius;
    return p.x >= rect.x && p.y >= rect.y && p.x <= rect.x + rect.w && p.y <= rect.y + rect.h;
}

bool ScreenBody::covers(Rect r, float slack) const {
    if (disc) {
        // Clamping gives the point of r nearest the centre, or the centre itself when r holds it.
        // With radius 10 and slack 3, a nearest point 6 away counts and one 8 away does not. The
        // width and height of r must not be negative, since std::clamp needs its bounds in order.
        const float nx = std::clamp(centre.x, r.x, r.x + r.w);
        const float ny = std::clamp(centre.y, r.y, r.y + r.h);
        return std::hypot(nx - centre.x, ny - centre.y) < radius - slack;
    }
    const float w = std::min(r.x + r.w, rect.x + rect.w) - std::max(r.x, rect.x);
    const float h = std::min(r.y + r.h, rect.y + rect.h) - std::max(r.y, rect.y);
    return w > slack && h > slack;
}

bool ScreenBody::holds(Vec2 point, float tagHeight) const {
    // A box 60 by 20 has a reach of 10, so it cannot hold a tag 10 or more pixels high.
    const float reach = disc ? radius : 0.5f * std::min(rect.w, rect.h);
    return reach > tagHeight && contains(point);
}

void ScreenBody::appendKeepOff(std::vector<Rect>& out) const {
    if (!disc) {
        out.push_back(rect);
        return;
    }
    // Half width and half height as shares of the radius: the cosine of the band's lower angle and
    // the sine of its upper one, which puts the corners outside the rim. Radius 100 makes the
    // first band 200 by 76.6.
    constexpr float kBands[4][2] = {
        {1.0f, 0.383f}, {0.924f, 0.707f}, {0.707f, 0.924f}, {0.383f, 1.0f}};
    for (const auto& e : kBands) {
        const float w = e[0] * radius, h = e[1] * radius;
        out.push_back({centre.x - w, centre.y - h, 2.0f * w, 2.0f * h});
    }
}

namespace {

// Compares bytes, so an unchanged NaN counts as the same while 0 and -0 differ. T has to be
// trivially copyable and free of padding, whose bytes could differ between equal values.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool isPlanet(const GameObject& c) {
    const Model* look = c.get<Model>();
    return look && look->mesh == "planet";
}

// Appends the slot's planet discs (`eachPlanet` hands them over in child order, each with
// its index) and its built station's box, where they reach onto the screen.
// `sphere(planet, index, centre, radius)` is screenSphere for the planet's model.
template <class EachPlanet, class Sphere>
void appendBodies(const StationScript& st, EachPlanet&& eachPlanet, Sphere&& sphere,
                  const ScreenProjection& projection, Vec3 up, float width, float height,
                  std::vector<ScreenBody>& out) {
    const GameObject* slot = st.gameObject();
    if (!slot->activeInHierarchy()) return;
    eachPlanet([&](const GameObject* c, std::size_t k) {
        if (!c->activeInHierarchy()) return;
        ScreenBody b;
        b.home = slot;
        b.disc = true;
        if (!sphere(*c, k, b.centre, b.radius)) return;
        b.rect = square(b.centre, b.radius);
        if (onScreen(b.rect, width, height)) out.push_back(b);
    });
    if (st.miningStation && st.miningStation->activeInHierarchy()) {
        ScreenBody b;
        b.home = slot;
        bool any = false;
        stationBox(*st.miningStation, projection, up, b.rect, any);
        b.centre = Vec2{b.rect.x + b.rect.w * 0.5f, b.rect.y + b.rect.h * 0.5f};
        if (any && onScreen(b.rect, width, height)) out.push_back(b);
    }
}

}  // namespace

void screenBodies(const std::vector<StationScript*>& stations, const ScreenProjection& projection,
                  Vec3 up, float width, float height, std::vector<ScreenBody>& out) {
    out.clear();
    for (const StationScript* st : stations) {
        auto eachPlanet = [st](auto&& visit) {
            for (const GameObject* c : st->gameObject()->children())
                if (isPlanet(*c)) visit(c, 0);
        };
        auto sphere = [&](const GameObject& c, std::size_t, Vec2& centre, float& radius) {
            return screenSphere(projection, c.position(), kHalfExtent * c.worldScale(), up, centre,
                                radius);
        };
        appendBodies(*st, eachPlanet, sphere, projection, up, width, height, out);
    }
}

void ScreenBodyFinder::find(const Scene& scene, const ScreenProjection& projection, Vec3 up,
                            float width, float height, std::vector<ScreenBody>& out) {
    // Which objects are stations and planets changes only with the scene's structure
    // (created, removed, shown, hidden, re-parented, a component added).
    if (scene.structureVersion() != version_) {
        version_ = scene.structureVersion();
        scene.findAll(stations_);
        slots_.clear();
        planets_.clear();
        for (const StationScript* st : stations_) {
            const auto first = static_cast<std::uint32_t>(planets_.size());
            for (const GameObject* c : st->gameObject()->children())
                if (isPlanet(*c)) planets_.push_back(c);
            // Slots are ranges in one flat planet list: two slots with 2 and 3 planets get first
            // 0, count 2 and first 2, count 3.
            slots_.push_back({st, first, static_cast<std::uint32_t>(planets_.size()) - first});
        }
        // What was seen is kept: it holds for whichever planet now stands at the same place
        // with the same size.
        seen_.resize(planets_.size());
    }
    // The same camera and screen as last frame: a planet where it was is where it was seen.
    const bool sameView = view_.sameAs(projection) && sameBits(up, up_);
    view_ = projection;
    up_ = up;
    auto sphere = [&](const GameObject& c, std::size_t k, Vec2& centre, float& radius) {
        Seen& was = seen_[k];
        const Vec3 at = c.position();
        const float scale = c.worldScale();
        if (!sameView || !was.valid || !sameBits(at, was.at) || !sameBits(scale, was.scale)) {
            was.projected =
                screenSphere(projection, at, kHalfExtent * scale, up, was.centre, was.radius);
            was.at = at;
            was.scale = scale;
            was.valid = true;
        }
        centre = was.centre;
        radius = was.radius;
        return was.projected;
    };
    out.clear();
    for (const Slot& s : slots_) {
        auto eachPlanet = [&](auto&& visit) {
            for (std::uint32_t k = s.firstPlanet; k < s.firstPlanet + s.planets; ++k)
                visit(planets_[k], k);
        };
        appendBodies(*s.station, eachPlanet, sphere, projection, up, width, height, out);
    }
}

// The search starts at o itself, so a slot is its own home; null gives null.
const GameObject* homeSlotOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->get<StationScript>()) return o;
    return nullptr;
}

}  // namespace vantorum
