#include "Scan.h"

#include <algorithm>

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
