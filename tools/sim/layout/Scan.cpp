/*
 * Flattens a scene's canvases into a list of shown widgets in draw order and supplies the geometry
 * and colour helpers the layout rules measure with. The constructor does the gathering once: the
 * tree walk fills the drawn list, the scene's fields give objects their report names, and the tap
 * targets are then picked out of the drawn list. Rules read that snapshot and add breaches to the
 * caller's vector, which the scan holds only by reference.
 */
#include "Scan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum::sim::layout {

namespace {

// A parent is pushed before its children, so later entries paint over earlier ones. An inactive or
// dying object drops its whole subtree.
void walk(const GameObject& o, bool inCanvas, std::vector<Drawn>& out,
          const state::ScreenLayout& layout) {
    if (!o.activeSelf() || o.pendingDestroy()) return;
    if (o.get<Canvas>()) inCanvas = true;
    if (inCanvas) out.push_back({&o, layout.rect(o)});
    for (const GameObject* child : o.children()) walk(*child, inCanvas, out, layout);
}

Rect square(Rect r, float fraction) {
    const float s = std::min(r.w, r.h) * fraction;
    return {r.x + (r.w - s) * 0.5f, r.y + (r.h - s) * 0.5f, s, s};
}

}  // namespace

Scan::Scan(const Scene& scene_, const Platform& platform, const LayoutRules& rules_,
           const Projector& project_, std::vector<LayoutViolation>& out_)
    : scene(scene_),
      p(platform),
      rules(rules_),
      project(project_),
      layout(scene_, platform.screenWidth, platform.screenHeight),
      dp(platform.screenDensity > 0.0f ? platform.screenDensity : 1.0f),
      out(out_) {
    for (const GameObject* root : scene.roots()) walk(*root, false, drawn, layout);
    for (const FieldEntry& e : scene.fields()) {
        const GameObject* o = e.object;
        if (!o && e.label) o = e.label->gameObject();
        if (!o && e.image) o = e.image->gameObject();
        if (!o && e.toggle) o = e.toggle->gameObject();
        // When several fields lead to one object, try_emplace keeps the first field's key.
        if (o) keys_.try_emplace(o, e.key);
    }
    // Targets point into drawn, so this runs once drawn is complete; growing drawn later could
    // leave them dangling.
    for (const Drawn& d : drawn)
        if ((d.object->get<Button>() || d.object->get<Toggle>()) &&
            layout.reachableAnywhere(*d.object))
            targets.push_back(&d);
}

// Climbs until an object has a key: with "A.b" two levels up, the result is "A.b/Row/Icon". With
// no key it is the path from the root. Needs a non-null object, since substr(1) throws on an empty
// path.
std::string Scan::nameOf(const GameObject* o) const {
    std::string path;
    for (const GameObject* a = o; a; a = a->parent()) {
        if (auto it = keys_.find(a); it != keys_.end()) return it->second + path;
        path = "/" + a->name() + path;
    }
    return path.substr(1);
}

void Scan::report(const GameObject* o, const char* rule, std::string figures) {
    out.push_back({nameOf(o), rule, std::move(figures)});
}

// Every argument arrives as a double, so counts need %.0f, not %d. Text past 159 characters is
// cut.
std::string fmt(const char* format, double a, double b, double c, double d) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Writes cover only when it returns true; a sprite not named here covers its whole rectangle.
bool coverOf(const Image& img, Rect r, Rect& cover) {
    const std::string& s = img.sprite;
    if (s == "stone" || s == "star" || s == "indicator" || s == "glow" ||
        s.rfind("marker_", 0) == 0)
        return false;
    if (s == "lock" && !(r.w > r.h * 1.6f)) return false;
    cover = r;
    if (s == "icon" || s == "circle") {
        const float side = std::min(r.w, r.h);
        cover = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
    }
    return true;
}

// A 200 x 100 lock at the origin is wide (200 > 160), so its shape is 60 x 60 at (12, 20).
bool shapeOf(const Image& img, Rect r, Rect& shape) {
    const std::string& s = img.sprite;
    if (s == "star" || s == "icon" || s == "circle")
        shape = square(r, 1.0f);
    else if (s == "indicator")
        shape = square(r, 0.72f);  // the dot; its glow lets letters show through
    else if (s == "stone")
        shape = square(r, 0.9f);
    else if (s == "lock")
        shape = r.w > r.h * 1.6f ? Rect{r.x + r.h * 0.12f, r.y + r.h * 0.2f, r.h * 0.6f, r.h * 0.6f}
                                 : square(r, 0.82f);
    else
        return false;
    return true;
}

Rect intersection(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that are apart or only touch give a zero width or height, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The colour at `point` of the grounds drawn before drawn[end], bottom up over the sky.
Color groundAt(const std::vector<Drawn>& drawn, std::size_t end, Vec2 point, Color sky) {
    // The entry at end is left out: a picture passes its own index, a text passes one more to
    // include its own object's image.
    Color c = sky;
    for (std::size_t k = 0; k < end && k < drawn.size(); ++k) {
        const Image* img = drawn[k].object->get<Image>();
        Rect cover;
        if (img && coverOf(*img, drawn[k].rect, cover) && cover.contains(point))
            c = blendOver(img->color, c);
    }
    return c;
}

bool isAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* o = b ? b->parent() : nullptr; o; o = o->parent())
        if (o == a) return true;
    return false;
}

const GameObject* interactiveOwner(const GameObject* o) {
    for (; o; o = o->parent()) {
        if (o->get<Button>() || o->get<Toggle>()) return o;
        if (o->get<Canvas>()) break;
    }
    return nullptr;
}

// Distance from `c` to the nearest point of `r` (0 inside).
float distanceTo(Rect r, Vec2 c) {
    // For a span from 10 to 30 and a point at 35, the terms are -25, 0 and 5, giving 5.
    const float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.w)});
    const float dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

Rect letters(const TextLabel& label, Rect box, const state::TextFacts& t) {
    // A block wider than its box spills over: centred, 140 in 100 starts 20 to the left.
    float x = box.x;
    if (label.align == TextAlign::Center) x = box.x + (box.w - t.width) * 0.5f;
    if (label.align == TextAlign::Right) x = box.x + box.w - t.width;
    return {x, box.y + (box.h - t.height) * 0.5f, t.width, t.height};
}

}  // namespace vantorum::sim::layout
