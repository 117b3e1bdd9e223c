#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "camera/CamScript.h"
#include "camera/MapLabelsScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TapArea.h"
#include "platform/Widgets.h"
#include "render/Font.h"
#include "render/SpriteTones.h"
#include "state/LayoutFacts.h"
#include "world/StationScript.h"

namespace vantorum::sim {

namespace {

float channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Color c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

std::string fmt(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// One shown widget object of the canvas, in draw order.
struct Drawn {
    const GameObject* object;
    Rect rect;
};

void walk(const GameObject& o, bool inCanvas, std::vector<Drawn>& out,
          const state::ScreenLayout& layout) {
    if (!o.activeSelf() || o.pendingDestroy()) return;
    if (o.get<Canvas>()) inCanvas = true;
    if (inCanvas) out.push_back({&o, layout.rect(o)});
    for (const GameObject* child : o.children()) walk(*child, inCanvas, out, layout);
}

// How much of an image's rectangle its picture covers fully, or none: icons and glows are
// shapes inside their box, not a ground for text.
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

Rect square(Rect r, float fraction) {
    const float s = std::min(r.w, r.h) * fraction;
    return {r.x + (r.w - s) * 0.5f, r.y + (r.h - s) * 0.5f, s, s};
}

// The shape a picture (not a ground) draws inside its box, as the renderer paints it.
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
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The colour at `point` of the grounds drawn before drawn[end], bottom up over the sky.
Color groundAt(const std::vector<Drawn>& drawn, std::size_t end, Vec2 point, Color sky) {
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
    const float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.w)});
    const float dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

// The map's tags and the finger-wide areas of the 3D targets: tags stay on the screen clear
// of one another and of the buttons; a target's area is neither under a button nor shared
// with another target, else a tap near it may reach something else.
void checkMapTargets(const Scene& scene, const Platform& p, const LayoutRules& rules,
                     const state::ScreenLayout& layout, std::vector<LayoutViolation>& out) {
    const float dp = p.screenDensity > 0.0f ? p.screenDensity : 1.0f;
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

}  // namespace

Color blendOver(Color top, Color below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1.0f - a), top.g * a + below.g * (1.0f - a),
            top.b * a + below.b * (1.0f - a), 1.0f};
}

float contrastRatio(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

namespace {

// The block of letters a text lays out in its box, as the renderer places it.
Rect letters(const TextLabel& label, Rect box, const state::TextFacts& t) {
    float x = box.x;
    if (label.align == TextAlign::Center) x = box.x + (box.w - t.width) * 0.5f;
    if (label.align == TextAlign::Right) x = box.x + box.w - t.width;
    return {x, box.y + (box.h - t.height) * 0.5f, t.width, t.height};
}

// A dialog's backdrop: a picture filling the canvas; the panels drawn after it among its
// siblings are the dialogs.
bool isBackdrop(const Drawn& d, const std::vector<Drawn>& drawn) {
    const Image* img = d.object->get<Image>();
    const GameObject* parent = d.object->parent();
    if (!img || img->color.a < 0.3f || !parent || !parent->get<Canvas>()) return false;
    for (const Drawn& q : drawn)
        if (q.object == parent)
            return std::abs(q.rect.w - d.rect.w) < 1.0f && std::abs(q.rect.h - d.rect.h) < 1.0f;
    return false;
}

// What a text or a row of a panel shows: a control, a picture, words, or a group of them.
bool showsSomething(const GameObject& o) {
    if (!o.activeSelf()) return false;
    if (o.get<Button>() || o.get<Toggle>() || o.get<Image>()) return true;
    if (const TextLabel* l = o.get<TextLabel>(); l && !l->text.empty()) return true;
    for (const GameObject* c : o.children())
        if (showsSomething(*c)) return true;
    return false;
}

// The switch a wide toggle draws at its right end, as the renderer places it.
Rect switchOf(Rect r) {
    const float h = std::min(r.h * 0.72f, r.w / 1.9f);
    const float w = h * 1.85f;
    const float x = r.w > w * 2.6f ? r.x + r.w - w - h * 0.25f : r.x + (r.w - w) * 0.5f;
    return {x, r.y + (r.h - h) * 0.5f, w, h};
}

template <class NameOf>
void dialogRules(const std::vector<Drawn>& drawn, const state::ScreenLayout& layout,
                 const LayoutRules& rules, float dp, const NameOf& nameOf,
                 std::vector<LayoutViolation>& out) {
    auto report = [&](const GameObject* o, const char* rule, std::string figures) {
        out.push_back({nameOf(o), rule, std::move(figures)});
    };
    // The dialogs: panels drawn after the last shown backdrop, beside it.
    std::size_t backdrop = drawn.size();
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (isBackdrop(drawn[i], drawn)) backdrop = i;
    std::vector<std::size_t> panels;
    if (backdrop < drawn.size())
        for (std::size_t i = backdrop + 1; i < drawn.size(); ++i) {
            Rect cover;
            const Image* img = drawn[i].object->get<Image>();
            if (img && drawn[i].object->parent() == drawn[backdrop].object->parent() &&
                coverOf(*img, drawn[i].rect, cover))
                panels.push_back(i);
        }

    // A text of the display the dialog does not own (not a control's caption, which the
    // backdrop takes out of play), under one of its panels: cut by the panel's edge, or
    // reading through it.
    for (std::size_t i = 0; i < backdrop && i < drawn.size(); ++i) {
        const TextLabel* label = drawn[i].object->get<TextLabel>();
        if (!label || label->text.empty() || label->color.a <= 0.002f ||
            interactiveOwner(drawn[i].object))
            continue;
        const state::TextFacts t = layout.text(*label);
        if (t.lines == 0) continue;
        const Rect block = letters(*label, drawn[i].rect, t);
        for (std::size_t k : panels) {
            const Rect common = intersection(block, drawn[k].rect);
            if (common.w <= 1.0f || common.h <= 1.0f) continue;
            if (common.w < block.w - 1.0f || common.h < block.h - 1.0f) {
                report(drawn[i].object, "under-dialog",
                       "cut by " + nameOf(drawn[k].object) +
                           fmt(": %.0f x %.0f px of its %.0f x %.0f under the panel", common.w,
                               common.h, block.w, block.h));
                continue;
            }
            // Whole under the panel: the letters against their ground, both seen through
            // everything drawn over the text.
            const Vec2 mid{block.x + block.w * 0.5f, block.y + block.h * 0.5f};
            Color ink{label->color.r, label->color.g, label->color.b, 1.0f};
            Color ground = groundAt(drawn, i + 1, mid, rules.sky);
            for (std::size_t m = i + 1; m < drawn.size(); ++m) {
                const Image* img = drawn[m].object->get<Image>();
                Rect cover;
                if (img && coverOf(*img, drawn[m].rect, cover) && cover.contains(mid)) {
                    ink = blendOver(img->color, ink);
                    ground = blendOver(img->color, ground);
                }
            }
            const float ratio = contrastRatio(ink, ground);
            if (ratio >= rules.maxThroughContrast)
                report(drawn[i].object, "under-dialog",
                       "reads through " + nameOf(drawn[k].object) +
                           fmt(" at %.2f:1, at most %.2f:1", ratio, rules.maxThroughContrast));
        }
    }

    // Words close to the edge of their own button, to a toggle's switch, or to another
    // control of the same panel in their row.
    std::vector<const Drawn*> controls;
    for (const Drawn& d : drawn)
        if ((d.object->get<Button>() || d.object->get<Toggle>()) &&
            layout.reachableAnywhere(*d.object))
            controls.push_back(&d);
    auto panelOf = [](const GameObject* o) {
        while (o && o->parent() && !o->parent()->get<Canvas>()) o = o->parent();
        return o;
    };
    const float need = rules.minClearanceDp * dp;
    const float edge = rules.minEdgeClearanceDp * dp;
    for (const Drawn& d : drawn) {
        const TextLabel* label = d.object->get<TextLabel>();
        if (!label || label->text.empty() || label->color.a <= 0.002f) continue;
        const state::TextFacts t = layout.text(*label);
        if (t.lines == 0) continue;
        const Rect block = letters(*label, d.rect, t);
        const GameObject* owner = interactiveOwner(d.object);
        for (const Drawn* c : controls) {
            const Rect r = c->rect;
            if (c->object == owner) {
                const float toEdge = std::min(block.x - r.x, r.x + r.w - (block.x + block.w));
                if (toEdge < edge)
                    report(d.object, "clearance",
                           fmt("%.1f px to its button's edge, at least %.1f px (%.0f dp)", toEdge,
                               edge, rules.minEdgeClearanceDp));
                if (c->object->get<Toggle>()) {
                    const Rect sw = switchOf(r);
                    const float toSwitch = sw.x - (block.x + block.w);
                    if (sw.x > block.x && toSwitch < need)
                        report(d.object, "clearance",
                               fmt("%.1f px to its switch, at least %.1f px (%.0f dp)", toSwitch,
                                   need, rules.minClearanceDp));
                }
                continue;
            }
            if (owner || panelOf(c->object) != panelOf(d.object)) continue;
            // The same row: they share at least half the text's height.
            const float shared = std::min(block.y + block.h, r.y + r.h) - std::max(block.y, r.y);
            if (shared < block.h * 0.5f) continue;
            const float gap = std::max(r.x - (block.x + block.w), block.x - (r.x + r.w));
            if (gap < need)
                report(d.object, "clearance",
                       "with " + nameOf(c->object) +
                           fmt(": %.1f px apart, at least %.1f px", gap, need));
        }
    }

    // A dialog's shown rows leave no hole: in each half of the panel, no gap a row would
    // fill between two shown rows, and no such band empty across the panel below them.
    for (std::size_t k : panels) {
        const GameObject* panel = drawn[k].object;
        const Rect pr = drawn[k].rect;
        std::vector<const GameObject*> rows;
        for (const GameObject* c : panel->children()) {
            if (!showsSomething(*c) || !c->get<Widget>()) continue;
            const Rect r = layout.rect(*c);
            // A page filling the panel: its own rows count.
            if (r.w >= pr.w - 1.0f && r.h >= pr.h - 1.0f) {
                for (const GameObject* g : c->children())
                    if (showsSomething(*g) && g->get<Widget>()) rows.push_back(g);
            } else {
                rows.push_back(c);
            }
        }
        float tallest = 0.0f;
        for (const GameObject* r : rows)
            if (r->get<Button>() || r->get<Toggle>())
                tallest = std::max(tallest, layout.rect(*r).h);
        const float hole = std::max(tallest, rules.minTargetDp * dp);
        float trailing[2] = {0.0f, 0.0f};
        for (int half = 0; half < 2; ++half) {
            const float x0 = pr.x + pr.w * 0.5f * static_cast<float>(half);
            const float x1 = x0 + pr.w * 0.5f;
            std::vector<Rect> in;
            for (const GameObject* r : rows) {
                const Rect rr = layout.rect(*r);
                const float across = std::min(rr.x + rr.w, x1) - std::max(rr.x, x0);
                if (across > pr.w * 0.5f * 0.25f) in.push_back(rr);
            }
            std::sort(in.begin(), in.end(), [](Rect a, Rect b) { return a.y < b.y; });
            float reached = in.empty() ? pr.y : in.front().y;
            for (const Rect& r : in) {
                if (r.y - reached >= hole)
                    report(panel, "hole",
                           fmt("%.0f px empty between shown rows in its ", r.y - reached) +
                               (half == 0 ? "left" : "right") + fmt(" half, a row is %.0f", hole));
                reached = std::max(reached, r.y + r.h);
            }
            trailing[half] = pr.y + pr.h - reached;
        }
        const float band = std::min(trailing[0], trailing[1]);
        if (band >= hole)
            report(panel, "hole",
                   fmt("%.0f px empty across the panel below its rows, a row is %.0f", band, hole));
    }
}

}  // namespace

std::vector<LayoutViolation> checkLayout(const Scene& scene, const Platform& p,
                                         const LayoutRules& rules, const Projector& project) {
    const state::ScreenLayout layout(scene, p.screenWidth, p.screenHeight);
    const float dp = p.screenDensity > 0.0f ? p.screenDensity : 1.0f;

    std::vector<Drawn> drawn;
    for (const GameObject* root : scene.roots()) walk(*root, false, drawn, layout);

    // Names: the field's key, else the nearest keyed ancestor with the object's name.
    std::unordered_map<const GameObject*, std::string> keys;
    for (const FieldEntry& e : scene.fields()) {
        const GameObject* o = e.object;
        if (!o && e.label) o = e.label->gameObject();
        if (!o && e.image) o = e.image->gameObject();
        if (!o && e.toggle) o = e.toggle->gameObject();
        if (o) keys.try_emplace(o, e.key);
    }
    auto nameOf = [&](const GameObject* o) {
        std::string path;
        for (const GameObject* a = o; a; a = a->parent()) {
            if (auto it = keys.find(a); it != keys.end()) return it->second + path;
            path = "/" + a->name() + path;
        }
        return path.substr(1);
    };

    std::vector<LayoutViolation> out;
    auto report = [&](const GameObject* o, const char* rule, std::string figures) {
        out.push_back({nameOf(o), rule, std::move(figures)});
    };

    // Tap targets that a tap reaches now, if only in part (behind a backdrop they are not).
    std::vector<const Drawn*> targets;
    for (const Drawn& d : drawn)
        if ((d.object->get<Button>() || d.object->get<Toggle>()) &&
            layout.reachableAnywhere(*d.object))
            targets.push_back(&d);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Drawn& a = *targets[i];
        if (a.rect.w / dp < rules.minTargetDp || a.rect.h / dp < rules.minTargetDp)
            report(a.object, "target",
                   fmt("%.1f x %.1f dp, at least %.0f", a.rect.w / dp, a.rect.h / dp,
                       rules.minTargetDp));
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const Drawn& b = *targets[j];
            if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
            const float w =
                std::min(a.rect.x + a.rect.w, b.rect.x + b.rect.w) - std::max(a.rect.x, b.rect.x);
            const float h =
                std::min(a.rect.y + a.rect.h, b.rect.y + b.rect.h) - std::max(a.rect.y, b.rect.y);
            if (w > 0.5f && h > 0.5f)
                report(a.object, "overlap",
                       "with " + nameOf(b.object) + fmt(": %.0f x %.0f px in common", w, h));
        }
    }

    // The spheres a finger taps in the 3D view: the star systems from the galaxy, the planets
    // from their star system. Their size on the screen is the sphere's, projected.
    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
    if (project && camera && rig && !rig->currentStation) {
        std::vector<const GameObject*> spheres;
        for (const StarSystemScript* sys : scene.findAll<StarSystemScript>()) {
            if (!rig->currentSystem) {
                spheres.push_back(sys->gameObject());
            } else if (sys == rig->currentSystem) {
                for (const StationScript* st : sys->gameObject()->getInChildren<StationScript>())
                    spheres.push_back(st->gameObject());
            }
        }
        const Vec3 right = camera->right();
        for (const GameObject* o : spheres) {
            const Tappable* t = o->get<Tappable>();
            if (!t) continue;
            const float r = t->radius * o->worldScale();
            const auto centre = project(o->position());
            const auto edge = project(o->position() + right * r);
            if (!centre || !edge) continue;  // off the screen: not a target now
            // Under the display or a dialog the widget takes the tap.
            if (widgets::isPointOverWidget(scene, *centre, p.screenWidth, p.screenHeight)) continue;
            // The sphere as drawn, or the finger-wide floor the tap path gives it.
            float radiusPx = std::hypot(edge->x - centre->x, edge->y - centre->y);
            TapArea area;
            if (tapAreaOf(*t, *camera, p, area)) radiusPx = std::max(radiusPx, area.radius);
            const float across = 2.0f * radiusPx / dp;
            if (across < rules.minTargetDp)
                report(o, "world-target",
                       fmt("tap area %.1f dp across, at least %.0f", across, rules.minTargetDp));
        }
    }

    // Pictures that carry meaning (rank stones, locks, stars) against their ground, by the
    // weaker measure for graphics.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Image* img = drawn[i].object->get<Image>();
        Rect shape;
        if (!img || img->color.a <= 0.05f || !shapeOf(*img, drawn[i].rect, shape)) continue;
        const Vec2 centre{shape.x + shape.w * 0.5f, shape.y + shape.h * 0.5f};
        Color behind = groundAt(drawn, i, centre, rules.sky);
        Color ink{img->color.r, img->color.g, img->color.b, 1.0f};
        const Rect r = drawn[i].rect;
        if (img->sprite == "lock" && r.w > r.h * 1.6f) {
            // A wide lock is a plate with a lighter padlock on it, as the renderer tints it.
            behind = blendOver(img->color, behind);
            const Color c = img->color;
            Color tone = spritetones::padlockOnPlate(c);
            tone.a = 0.8f;
            ink = blendOver(tone, behind);
        } else if (img->sprite == "stone") {
            // A stone sits on its own plate of the opposite tone.
            behind = blendOver(spritetones::stonePlate(img->color), behind);
        }
        const float ratio = contrastRatio(ink, behind);
        if (ratio < rules.minIconContrast)
            report(drawn[i].object, "icon-contrast",
                   fmt("%.2f:1 (picture %.2f %.2f %.2f", ratio, ink.r, ink.g, ink.b) +
                       fmt(" on %.2f %.2f %.2f), at least %.1f:1", behind.r, behind.g, behind.b,
                           rules.minIconContrast));
    }

    // Texts.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        const TextLabel* label = d.object->get<TextLabel>();
        if (!label || label->text.empty() || label->color.a <= 0.002f) continue;
        const state::TextFacts t = layout.text(*label);
        if (t.lines == 0) continue;  // no font to measure with
        const Rect box = d.rect;
        if (t.width > box.w * 1.001f + 0.5f || t.height > box.h * 1.05f + 0.5f)
            report(d.object, "text-box",
                   fmt("block %.0f x %.0f px in a box of %.0f x %.0f", t.width, t.height, box.w,
                       box.h));
        const GameObject* owner = interactiveOwner(d.object);
        const bool caption = owner && owner->get<Button>() &&
                             widgets::firstLabel(const_cast<GameObject*>(owner)) == label;
        const int given =
            1 + static_cast<int>(std::count(label->text.begin(), label->text.end(), '\n'));
        const int allowed = caption ? rules.maxCaptionLines : std::max(given, label->maxLines);
        if (t.lines > allowed)
            report(d.object, "lines", fmt("%.0f lines, at most %.0f", t.lines, allowed));
        if (t.fontPx / dp < rules.minTextDp)
            report(d.object, "text-size",
                   fmt("%.1f dp (%.1f px), at least %.0f dp", t.fontPx / dp, t.fontPx,
                       rules.minTextDp));

        // A picture over or under the letters themselves.
        float bx = box.x;
        if (label->align == TextAlign::Center) bx = box.x + (box.w - t.width) * 0.5f;
        if (label->align == TextAlign::Right) bx = box.x + box.w - t.width;
        const Rect block{bx, box.y + (box.h - t.height) * 0.5f, t.width, t.height};
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const Drawn& other = drawn[k];
            const Image* img = other.object->get<Image>();
            Rect shape;
            if (!img || img->color.a <= 0.05f || other.object == d.object ||
                !shapeOf(*img, other.rect, shape))
                continue;
            const Rect common = intersection(block, shape);
            if (common.w <= 2.0f || common.h <= 2.0f) continue;
            // Panels drawn between a picture and the text fade the picture; behind a dialog's
            // backdrop and panel little of it is left to see.
            const Vec2 mid{common.x + common.w * 0.5f, common.y + common.h * 0.5f};
            float strength = std::clamp(img->color.a, 0.0f, 1.0f);
            for (std::size_t m = k + 1; m < i; ++m) {
                const Image* ground = drawn[m].object->get<Image>();
                Rect cover;
                if (ground && coverOf(*ground, drawn[m].rect, cover) && cover.contains(mid))
                    strength *= 1.0f - std::clamp(ground->color.a, 0.0f, 1.0f);
            }
            if (strength >= 0.2f)
                report(d.object, "covered",
                       "by " + nameOf(other.object) +
                           fmt(": %.0f x %.0f px of the text", common.w, common.h));
        }

        // What is behind the text's centre: the pictures drawn before it, bottom up, over
        // the sky.
        const Vec2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
        const Color behind = groundAt(drawn, i + 1, centre, rules.sky);
        // Texts fade in and out; the colour counts at full strength.
        const Color ink{label->color.r, label->color.g, label->color.b, 1.0f};
        const float ratio = contrastRatio(ink, behind);
        if (ratio < rules.minContrast)
            report(d.object, "contrast",
                   fmt("%.2f:1 (text %.2f %.2f %.2f", ratio, ink.r, ink.g, ink.b) +
                       fmt(" on %.2f %.2f %.2f), at least %.1f:1", behind.r, behind.g, behind.b,
                           rules.minContrast));
    }
    dialogRules(drawn, layout, rules, dp, nameOf, out);

    // The world's labels (cargo over stations, planets and ships, whether drawn in the 3D
    // pass or as display tags), the feedback texts and the parked mothership's marker stay
    // on the screen and clear of the display's top, title and buttons and of one another.
    const CanvasLayout canvasLayout = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea);
    const Font* font = state::textFont();
    if (!GalaxyState::of(const_cast<Scene&>(scene)).HasDialog) {
        struct Box {
            std::string name;
            Rect rect;
        };
        auto textBlock = [&](const Drawn& d, const TextLabel& l) {
            const state::TextFacts t = layout.text(l);
            const Rect b = d.rect;
            float x = b.x;
            if (l.align == TextAlign::Center) x = b.x + (b.w - t.width) * 0.5f;
            if (l.align == TextAlign::Right) x = b.x + b.w - t.width;
            return Rect{x, b.y + (b.h - t.height) * 0.5f, t.width, t.height};
        };
        std::vector<Box> display, world, feedback, markers;
        for (const Drawn* t : targets) display.push_back({nameOf(t->object), t->rect});
        for (const Drawn& d : drawn) {
            const std::string name = nameOf(d.object);
            const TextLabel* l = d.object->get<TextLabel>();
            if (d.object->name() == "TopBar" || name.rfind("GuiScript.stoneIcons[", 0) == 0)
                display.push_back({name, d.rect});
            else if (name == "GuiScript.label_planetName" && l && !l->text.empty())
                display.push_back({name, textBlock(d, *l)});
            else if (name.rfind("WorldLabelsScript.tag_world[", 0) == 0)
                world.push_back({name, d.rect});
            else if (name.rfind("FeedbackScript.label_rising[", 0) == 0 && l && !l->text.empty())
                feedback.push_back({name, textBlock(d, *l)});
            else if (name == "FeedbackScript.panel_pirateOutcome")
                feedback.push_back({name, d.rect});
        }
        // Labels the 3D pass draws, as it sizes and centres them on their screen points.
        if (camera && project && font) {
            for (const TextLabel3D* l : scene.findAll<TextLabel3D>()) {
                const GameObject* o = l->gameObject();
                if (l->onDisplay || l->text.empty() || l->color.a <= 0.0f) continue;
                const auto at = project(o->position());
                const auto top = project(o->position() + camera->up() * l->size);
                if (!at || !top) continue;
                float px = std::hypot(top->x - at->x, top->y - at->y);
                if (px < 7.0f) continue;
                px = std::min(px, p.screenHeight * 0.08f);
                const float lines =
                    1.0f + static_cast<float>(std::count(l->text.begin(), l->text.end(), '\n'));
                const float w = font->measure(l->text, px, true);
                const float h = font->lineHeight(px) * lines;
                world.push_back({o->name() + " \"" + l->text + "\"",
                                 Rect{at->x - w * 0.5f, at->y - h * 0.5f, w, h}});
            }
        }
        const bool atPlanet = rig && rig->currentStation && rig->counter >= 1.0f;
        if (atPlanet)
            for (const GuiDraw& g : p.guiDraws)
                if (g.texture == "marker_mothership")
                    markers.push_back({"mothership marker", g.rect});
        auto common = [](Rect a, Rect b) { return intersection(a, b); };
        auto clash = [&](const Box& a, const Box& b, const char* rule) {
            const Rect c = common(a.rect, b.rect);
            if (c.w > 1.0f && c.h > 1.0f)
                out.push_back(
                    {a.name, rule, "with " + b.name + fmt(": %.0f x %.0f px in common", c.w, c.h)});
        };
        const Rect safe = canvasLayout.area;
        for (std::size_t i = 0; i < world.size(); ++i) {
            const Rect r = world[i].rect;
            const float past = std::max({safe.x - r.x, safe.y - r.y, r.x + r.w - (safe.x + safe.w),
                                         r.y + r.h - (safe.y + safe.h)});
            if (past > 1.0f)
                out.push_back({world[i].name, "world-label-edge",
                               fmt("%.0f px past the screen's safe area", past)});
            for (const Box& d : display) clash(world[i], d, "world-label-overlap");
            for (std::size_t j = i + 1; j < world.size(); ++j)
                clash(world[i], world[j], "world-label-overlap");
            for (const Box& f : feedback) clash(world[i], f, "world-label-overlap");
            for (const Box& m : markers) clash(world[i], m, "world-label-overlap");
        }
        for (const Box& f : feedback)
            for (const Box& d : display) clash(f, d, "feedback-overlap");
        for (const Box& m : markers)
            for (const Box& d : display) clash(m, d, "marker-overlap");
    }
    checkMapTargets(scene, p, rules, layout, out);
    return out;
}

}  // namespace vantorum::sim
