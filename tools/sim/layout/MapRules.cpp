#include "Scan.h"

#include <algorithm>
#include <cmath>

#include "camera/CamScript.h"
#include "camera/MapLabelsScript.h"
#include "camera/StarSystemScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TapArea.h"
#include "platform/Widgets.h"
#include "world/StationScript.h"

namespace vantorum::sim::layout {

// The map's tags and the finger-wide areas of the 3D targets: tags stay on the screen clear
// of one another and of the buttons; a target's area is neither under a button nor shared
// with another target, else a tap near it may reach something else.
void mapRules(Scan& s) {
    const Scene& scene = s.scene;
    const Platform& p = s.p;
    const LayoutRules& rules = s.rules;
    const state::ScreenLayout& layout = s.layout;
    std::vector<LayoutViolation>& out = s.out;
    const float dp = s.dp;
    auto shown = [](const GameObject* o) {
        return o && o->activeInHierarchy() && !o->pendingDestroy();
    };
    std::vector<Rect> buttons;
    std::vector<std::string> buttonNames;
    for (const Widget* w : scene.findAll<Widget>()) {
        const GameObject* o = w->gameObject();
        if (!shown(o) || !(o->get<Button>() || o->get<Toggle>()) || !layout.reachable(*o)) continue;
        buttons.push_back(layout.rect(*o));
        buttonNames.push_back(o->name());
    }
    auto overlapping = [](Rect a, Rect b) {
        const Rect c = intersection(a, b);
        return c.w > 0.5f && c.h > 0.5f;
    };
    // Under a dialog or a hint the map takes no taps and its tags are drawn over: both wait
    // until it closes.
    for (const Widget* w : scene.findAll<Widget>()) {
        const Rect r = layout.rect(*w->gameObject());
        if (w->blocksTaps && shown(w->gameObject()) &&
            r.w * r.h >= 0.25f * p.screenWidth * p.screenHeight)
            return;
    }
    for (const MapLabelsScript* m : scene.findAll<MapLabelsScript>()) {
        std::vector<const GameObject*> tags;
        for (const GameObject* t : m->tag_system)
            if (shown(t)) tags.push_back(t);
        for (const GameObject* t : m->tag_planet)
            if (shown(t)) tags.push_back(t);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            const Rect r = layout.rect(*tags[i]);
            if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > p.screenWidth + 0.5f ||
                r.y + r.h > p.screenHeight + 0.5f)
                out.push_back({tags[i]->name(), "tag-edge",
                               fmt("at %.0f, %.0f (%.0f x %.0f px) past the screen's edge", r.x,
                                   r.y, r.w, r.h)});
            for (std::size_t j = i + 1; j < tags.size(); ++j)
                if (overlapping(r, layout.rect(*tags[j])))
                    out.push_back({tags[i]->name(), "tag-overlap", "with " + tags[j]->name()});
            for (std::size_t b = 0; b < buttons.size(); ++b)
                if (overlapping(r, buttons[b]))
                    out.push_back({tags[i]->name(), "tag-overlap", "with " + buttonNames[b]});
        }
    }

    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
    if (!camera || !rig || rig->currentStation) return;
    struct Area {
        const GameObject* object;
        TapArea area;
    };
    std::vector<Area> areas;
    for (const StarSystemScript* sys : scene.findAll<StarSystemScript>()) {
        std::vector<const GameObject*> objects;
        if (!rig->currentSystem && shown(sys->gameObject())) {
            objects.push_back(sys->gameObject());
        } else if (sys == rig->currentSystem) {
            for (const StationScript* st : sys->gameObject()->getInChildren<StationScript>())
                objects.push_back(st->gameObject());
        }
        for (const GameObject* o : objects) {
            const Tappable* t = o->get<Tappable>();
            Area a{o, {}};
            if (!t || !tapAreaOf(*t, *camera, p, a.area)) continue;
            if (!Rect{0.0f, 0.0f, p.screenWidth, p.screenHeight}.contains(a.area.centre)) continue;
            a.area.radius = std::max(a.area.radius, rules.minTargetDp * 0.5f * dp);
            areas.push_back(a);
        }
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        for (std::size_t b = 0; b < buttons.size(); ++b) {
            const float d = distanceTo(buttons[b], a.area.centre);
            if (d < a.area.radius - 0.5f)
                out.push_back({a.object->name(), "target-covered",
                               "by " + buttonNames[b] +
                                   fmt(": %.1f dp from its centre, its area %.1f dp across", d / dp,
                                       2.0f * a.area.radius / dp)});
        }
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            const Area& o = areas[j];
            const float d = glm::distance(a.area.centre, o.area.centre);
            if (d < a.area.radius + o.area.radius - 0.5f)
                out.push_back(
                    {a.object->name(), "target-crowded",
                     "with " + o.object->name() +
                         fmt(": centres %.1f dp apart, areas %.1f and %.1f dp across", d / dp,
                             2.0f * a.area.radius / dp, 2.0f * o.area.radius / dp)});
        }
    }
}

// A tag of the map or of the world's cargo (a display widget, not a dialog's) under a panel
// drawn after it (a hint, the cargo explanation): partly under it, its edges stick out of
// the panel; wholly under one that is not opaque, its words read through the panel's.
void tagPanelRules(Scan& s) {
    auto isTag = [](const std::string& name) {
        return name.rfind("MapLabelsScript.tag_", 0) == 0 ||
               name.rfind("WorldLabelsScript.tag_world[", 0) == 0;
    };
    for (std::size_t i = 0; i < s.drawn.size(); ++i) {
        const Drawn& tag = s.drawn[i];
        const std::string name = s.nameOf(tag.object);
        if (!isTag(name) || tag.rect.w <= 0.0f || tag.rect.h <= 0.0f) continue;
        for (std::size_t j = i + 1; j < s.drawn.size(); ++j) {
            const Drawn& d = s.drawn[j];
            const Image* img = d.object->get<Image>();
            if (!img || img->sprite != "panel" || img->color.a <= 0.05f ||
                isAncestor(tag.object, d.object) || isAncestor(d.object, tag.object) ||
                isTag(s.nameOf(d.object)))
                continue;
            const Rect c = intersection(tag.rect, d.rect);
            if (c.w <= 1.0f || c.h <= 1.0f) continue;
            const bool whole = c.w >= tag.rect.w - 1.0f && c.h >= tag.rect.h - 1.0f;
            if (whole && img->color.a >= 0.999f) continue;
            s.report(tag.object, "tag-under-panel",
                     "under " + s.nameOf(d.object) +
                         (whole ? fmt(", which lets it read through at alpha %.2f", img->color.a)
                                : fmt(": %.0f x %.0f px of its %.0f x %.0f px", c.w, c.h,
                                      tag.rect.w, tag.rect.h)));
            break;
        }
    }
}

}  // namespace vantorum::sim::layout

namespace vantorum::sim::layout {

// Whose tag is whose, and room around them: in a star system's view a planet's tag lies
// nearer to its own planet than to any other and covers no other planet as drawn, else a
// player reads it as the other's; every map tag keeps a gap from the buttons, so it does not
// read as part of one.
void mapTagRules(Scan& s) {
    const Scene& scene = s.scene;
    const Platform& p = s.p;
    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
    // Under a dialog or a hint the tags wait, as in mapRules.
    for (const Widget* w : scene.findAll<Widget>()) {
        const GameObject* o = w->gameObject();
        const Rect r = s.layout.rect(*o);
        if (w->blocksTaps && o->activeInHierarchy() &&
            r.w * r.h >= 0.25f * p.screenWidth * p.screenHeight)
            return;
    }
    const float gap = MapLabelsScript::GAP_DP * 0.5f * s.dp;
    for (const MapLabelsScript* m : scene.findAll<MapLabelsScript>()) {
        std::vector<const GameObject*> tags;
        for (const GameObject* t : m->tag_system)
            if (t && t->activeInHierarchy()) tags.push_back(t);
        for (const GameObject* t : m->tag_planet)
            if (t && t->activeInHierarchy()) tags.push_back(t);
        for (const Widget* w : scene.findAll<Widget>()) {
            const GameObject* o = w->gameObject();
            if (!o->activeInHierarchy() || !(o->get<Button>() || o->get<Toggle>()) ||
                !s.layout.reachable(*o))
                continue;
            const Rect b = s.layout.rect(*o);
            for (const GameObject* t : tags) {
                const Rect r = s.layout.rect(*t);
                const float dx = std::max({b.x - (r.x + r.w), r.x - (b.x + b.w), 0.0f});
                const float dy = std::max({b.y - (r.y + r.h), r.y - (b.y + b.h), 0.0f});
                const float apart = std::hypot(dx, dy);
                // Overlaps are mapRules' tag-overlap.
                if (apart > 0.5f && apart < gap)
                    s.report(t, "tag-gap",
                             "to " + o->name() +
                                 fmt(": %.1f dp apart, at least %.0f", apart / s.dp, gap / s.dp));
                else if (apart <= 0.5f &&
                         !(intersection(r, b).w > 0.5f && intersection(r, b).h > 0.5f))
                    s.report(t, "tag-gap", "touches " + o->name());
            }
        }
    }
    // The parked mothership's marker, drawn over the tags: a tag under it loses a corner.
    for (const MapLabelsScript* m : scene.findAll<MapLabelsScript>())
        for (const GameObject* t : m->tag_system)
            if (t && t->activeInHierarchy())
                for (const GuiDraw& g : p.guiDraws) {
                    const Rect c = intersection(s.layout.rect(*t), g.rect);
                    if (g.texture == "marker_mothership" && c.w > 0.5f && c.h > 0.5f)
                        s.report(t, "tag-marker",
                                 fmt("under the mothership's marker, %.0f x %.0f px", c.w, c.h));
                }
    if (!s.project || !camera || !rig || !rig->currentSystem || rig->currentStation) return;
    const int key = rig->currentSystem->Key;
    const Vec3 right = camera->right();
    for (const MapLabelsScript* m : scene.findAll<MapLabelsScript>()) {
        if (key < 1 || key > MapLabelsScript::kSystems) continue;
        struct Planet {
            const GameObject* tag = nullptr;
            std::string name;
            Vec2 centre{0.0f};
            float radius = 0.0f;  // the sphere as drawn, pixels
        };
        std::vector<Planet> planets;
        for (int i = 0; i < MapLabelsScript::kPlanets; ++i) {
            const StationScript* st =
                m->stations[static_cast<std::size_t>(key - 1)][static_cast<std::size_t>(i)];
            if (!st) continue;
            // The planet's model: a sphere one unit across, scaled.
            const GameObject* model = nullptr;
            for (const GameObject* c : st->gameObject()->children())
                if (const Model* look = c->get<Model>(); look && look->mesh == "planet") model = c;
            if (!model) continue;
            const auto centre = s.project(model->position());
            const auto edge = s.project(model->position() + right * (0.5f * model->worldScale()));
            if (!centre || !edge) continue;
            Planet planet;
            const GameObject* tag = m->tag_planet[static_cast<std::size_t>(i)];
            if (tag && tag->activeInHierarchy()) planet.tag = tag;
            planet.name = st->UniqueName;
            planet.centre = *centre;
            planet.radius = std::hypot(edge->x - centre->x, edge->y - centre->y);
            planets.push_back(planet);
        }
        for (const Planet& own : planets) {
            if (!own.tag) continue;
            const Rect r = s.layout.rect(*own.tag);
            const float mine = distanceTo(r, own.centre);
            for (const Planet& other : planets) {
                if (&other == &own) continue;
                const float theirs = distanceTo(r, other.centre);
                if (theirs < other.radius)
                    s.report(own.tag, "tag-owner",
                             "covers " + other.name +
                                 fmt(": %.1f dp from its centre, its sphere %.1f dp across",
                                     theirs / s.dp, 2.0f * other.radius / s.dp));
                else if (theirs <= mine)
                    s.report(own.tag, "tag-owner",
                             "nearer to " + other.name +
                                 fmt(" (%.1f dp) than to its own planet (%.1f dp)", theirs / s.dp,
                                     mine / s.dp));
            }
        }
    }
}

}  // namespace vantorum::sim::layout

namespace vantorum::sim::layout {

// Upright, a star system's view (its planets and its sun) stands in the middle of the room
// the display leaves: the band between what stands along the screen's top edge and the
// bottom row of buttons, so neither the lower nor the upper part of the screen stays empty.
void mapFramingRules(Scan& s) {
    const Scene& scene = s.scene;
    const Platform& p = s.p;
    const float w = p.screenWidth, h = p.screenHeight;
    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
    if (!s.project || !camera || !rig || !rig->currentSystem || rig->currentStation ||
        rig->counter < 1.0f || w >= h)
        return;
    // The band: below what touches the top edge, above what stands in the lowest quarter.
    const float edge = p.safeArea.top + 8.0f * s.dp;
    float below = 0.0f, above = h;
    for (const Widget* wd : scene.findAll<Widget>()) {
        const GameObject* o = wd->gameObject();
        if (!wd->blocksTaps || !o->activeInHierarchy() || o->pendingDestroy()) continue;
        const Rect r = s.layout.rect(*o);
        if (r.w <= 0.0f || r.h <= 0.0f) continue;
        // A dialog or a hint over the map: the map waits.
        if (r.w * r.h >= 0.25f * w * h) return;
        if (r.y <= edge)
            below = std::max(below, r.y + r.h);
        else if (r.y > 0.75f * h)
            above = std::min(above, r.y);
    }
    if (above - below <= 0.0f) return;
    const StarSystemScript* sys = rig->currentSystem;
    float y0 = 1e30f, y1 = -1e30f;
    auto grow = [&](Vec3 world) {
        if (const auto at = s.project(world)) {
            y0 = std::min(y0, at->y);
            y1 = std::max(y1, at->y);
        }
    };
    grow(sys->gameObject()->position());
    for (const MapLabelsScript* m : scene.findAll<MapLabelsScript>())
        if (sys->Key >= 1 && sys->Key <= MapLabelsScript::kSystems)
            for (const StationScript* st : m->stations[static_cast<std::size_t>(sys->Key - 1)])
                if (st) grow(st->gameObject()->position());
    if (y1 < y0) return;
    // A twentieth of the band either way.
    constexpr float kTolerance = 0.05f;
    const float off = (y0 + y1) * 0.5f - (below + above) * 0.5f;
    if (std::fabs(off) > kTolerance * (above - below))
        s.report(sys->gameObject(), "map-frame",
                 fmt("the view's middle %.0f px ", std::fabs(off)) +
                     (off < 0.0f ? "above" : "below") +
                     fmt(" the middle of the room from %.0f to %.0f px", below, above));
}

}  // namespace vantorum::sim::layout
