#include "Scan.h"

#include <algorithm>
#include <cmath>

#include "camera/CamScript.h"
#include "core/GalaxyState.h"
#include "events/PiratesScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "render/Font.h"
#include "world/ScreenBodies.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"
#include "world/WorldLabelsScript.h"

namespace vantorum::sim::layout {

void worldLabelRules(Scan& s) {
    const Scene& scene = s.scene;
    const Platform& p = s.p;
    const state::ScreenLayout& layout = s.layout;
    const std::vector<Drawn>& drawn = s.drawn;
    const std::vector<const Drawn*>& targets = s.targets;
    const Projector& project = s.project;
    std::vector<LayoutViolation>& out = s.out;
    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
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
        for (const Drawn* t : targets) display.push_back({s.nameOf(t->object), t->rect});
        for (const Drawn& d : drawn) {
            const std::string name = s.nameOf(d.object);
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
        // A "+N" rises clear of the ships' markers. (The outcome line's place is fixed.)
        for (const Box& f : feedback)
            if (f.name.rfind("FeedbackScript.label_rising[", 0) == 0)
                for (const Box& m : markers) clash(f, m, "feedback-overlap");
        // Nor on any other widget the display shows: a control a tap does not reach now
        // (faded, or drawn under another), a text by its letters.
        std::vector<Box> shown;
        for (const Drawn& d : drawn) {
            const std::string name = s.nameOf(d.object);
            if (name.rfind("FeedbackScript.", 0) == 0 || name.rfind("WorldLabelsScript.", 0) == 0 ||
                name.rfind("MapLabelsScript.", 0) == 0 || name == "GuiScript.label_planetName")
                continue;
            const GameObject* owner = interactiveOwner(d.object);
            if (owner == d.object) {
                const bool counted =
                    std::any_of(targets.begin(), targets.end(),
                                [&](const Drawn* t) { return t->object == owner; });
                if (!counted) shown.push_back({name, d.rect});
            } else if (const TextLabel* l = d.object->get<TextLabel>();
                       !owner && l && !l->text.empty() && l->color.a > 0.05f) {
                shown.push_back({name, textBlock(d, *l)});
            }
        }
        for (const Box& f : feedback)
            if (f.name.rfind("FeedbackScript.label_rising[", 0) == 0)
                for (const Box& d : shown) clash(f, d, "feedback-overlap");
    }
}

// The map's tags (a star system's or a planet's name) are no ground for a rising "+N" or the
// pirates' outcome line either: the letters of one lie on the other's.
void feedbackTagRules(Scan& s) {
    if (GalaxyState::of(const_cast<Scene&>(s.scene)).HasDialog) return;
    std::vector<const Drawn*> tags;
    for (const Drawn& d : s.drawn)
        if (s.nameOf(d.object).rfind("MapLabelsScript.tag_", 0) == 0) tags.push_back(&d);
    if (tags.empty()) return;
    for (const Drawn& d : s.drawn) {
        const std::string name = s.nameOf(d.object);
        Rect box = d.rect;
        if (name.rfind("FeedbackScript.label_rising[", 0) == 0) {
            const TextLabel* l = d.object->get<TextLabel>();
            if (!l || l->text.empty() || l->color.a <= 0.05f) continue;
            const state::TextFacts t = s.layout.text(*l);
            box = Rect{d.rect.x + (d.rect.w - t.width) * 0.5f,
                       d.rect.y + (d.rect.h - t.height) * 0.5f, t.width, t.height};
        } else if (name != "FeedbackScript.panel_pirateOutcome") {
            continue;
        }
        for (const Drawn* t : tags) {
            const Rect c = intersection(box, t->rect);
            if (c.w > 1.0f && c.h > 1.0f)
                s.report(
                    d.object, "feedback-overlap",
                    "with " + s.nameOf(t->object) + fmt(": %.0f x %.0f px in common", c.w, c.h));
        }
    }
}

// A fight reads: both ships stand in the room below the fight display's bar, on the screen
// and apart by at least a third of its width.
void fightFrameRules(Scan& s) {
    for (const PiratesScript* pirates : s.scene.findAll<PiratesScript>()) {
        if (!pirates->runningFight || !pirates->pirateShip || !pirates->mothership || !s.project)
            continue;
        float top = 0.0f;
        if (const GameObject* bar =
                pirates->piratesCanvas ? pirates->piratesCanvas->findChild("FightBar") : nullptr) {
            const Rect r = s.layout.rect(*bar);
            top = r.y + r.h;
        }
        const auto a = s.project(pirates->pirateShip->position());
        const auto b = s.project(pirates->mothership->position());
        for (const auto& [at, name] :
             {std::pair{a, "PiratesScript.pirateShip"}, std::pair{b, "PiratesScript.mothership"}})
            if (!at || at->x < 0.0f || at->x > s.p.screenWidth || at->y < top ||
                at->y > s.p.screenHeight)
                s.out.push_back(
                    {name, "fight-frame",
                     at ? fmt("at %.0f, %.0f: not in the room below the bar (from %.0f)", at->x,
                              at->y, top)
                        : std::string("behind the camera")});
        const float apart = a && b ? std::hypot(a->x - b->x, a->y - b->y) : 0.0f;
        if (a && b && apart < s.p.screenWidth / 3.0f)
            s.out.push_back({"PiratesScript.pirateShip", "fight-frame",
                             fmt("%.0f px from the mothership across a screen %.0f wide", apart,
                                 s.p.screenWidth)});
        // The ships' share of the room: apart by most of its long side, and each drawn at a
        // size that reads in it rather than as a speck in an empty sky.
        const float roomW = s.p.screenWidth, roomH = s.p.screenHeight - top;
        constexpr float kApart = 0.45f;     // of the room's long side
        constexpr float kShipSize = 0.14f;  // a world unit at the ship, of the room's short side
        if (a && b && apart < kApart * std::max(roomW, roomH))
            s.out.push_back(
                {"PiratesScript.pirateShip", "fight-frame",
                 fmt("%.0f px from the mothership in a room %.0f x %.0f px", apart, roomW, roomH)});
        const GameObject* camera = view::mainCamera(s.scene);
        if (!camera) continue;
        for (const auto& [ship, name] :
             {std::pair{pirates->pirateShip, "PiratesScript.pirateShip"},
              std::pair{pirates->mothership, "PiratesScript.mothership"}}) {
            const auto c = s.project(ship->position());
            const auto e = s.project(ship->position() + camera->right());
            if (!c || !e) continue;
            const float unit = std::hypot(e->x - c->x, e->y - c->y);
            if (unit < kShipSize * std::min(roomW, roomH))
                s.out.push_back(
                    {name, "fight-frame",
                     fmt("a world unit %.0f px in a room %.0f x %.0f px", unit, roomW, roomH)});
        }
        // Both at about the same size: neither ship much nearer the camera than the other.
        constexpr float kLikeSize = 1.5f;
        auto unitAt = [&](const GameObject* ship) {
            const auto c = s.project(ship->position());
            const auto e = s.project(ship->position() + camera->right());
            return c && e ? std::hypot(e->x - c->x, e->y - c->y) : 0.0f;
        };
        const float theirs = unitAt(pirates->pirateShip), ours = unitAt(pirates->mothership);
        if (theirs > 0.0f && ours > 0.0f &&
            std::max(theirs, ours) > kLikeSize * std::min(theirs, ours))
            s.out.push_back(
                {"PiratesScript.pirateShip", "fight-frame",
                 fmt("a world unit %.0f px at the pirates, %.0f at the mothership", theirs, ours)});
    }
}

namespace {

// A planet's disc or a station's box as a breach names it.
std::string bodyText(const ScreenBody& b) {
    return std::string(b.disc ? "the planet of " : "the station of ") +
           b.home->get<StationScript>()->UniqueName +
           (b.disc
                ? fmt(" (disc at %.0f, %.0f, radius %.0f px)", b.centre.x, b.centre.y, b.radius)
                : fmt(" (box %.0f, %.0f, %.0f x %.0f px)", b.rect.x, b.rect.y, b.rect.w, b.rect.h));
}

}  // namespace

}  // namespace vantorum::sim::layout

namespace vantorum::sim::layout {

// The line after a fight lies on its own plate, clear of what the fight was about: the
// planets and stations in view and the ships.
void outcomeRules(Scan& s) {
    const Scene& scene = s.scene;
    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
    if (!s.project || !camera || !rig || !rig->currentStation) return;
    const GameObject* plate = nullptr;
    for (const Drawn& d : s.drawn)
        if (s.nameOf(d.object) == "FeedbackScript.panel_pirateOutcome") plate = d.object;
    if (!plate) return;
    const Rect r = s.layout.rect(*plate);
    // Each model as the sphere it is drawn in (one unit across, scaled).
    auto check = [&](const GameObject* model, const std::string& name) {
        if (!model || !model->activeInHierarchy()) return;
        const auto c = s.project(model->position());
        const auto e =
            s.project(model->position() + camera->right() * (0.5f * model->worldScale()));
        if (!c || !e) return;
        const float radius = std::hypot(e->x - c->x, e->y - c->y);
        const float d = distanceTo(r, *c);
        if (d < radius)
            s.report(plate, "fight-outcome",
                     "over " + name +
                         fmt(": %.0f px from its middle, drawn %.0f px across", d, 2.0f * radius));
    };
    // The planets and the built stations by the shapes they are drawn in on the screen,
    // as the game's tags keep off them (a disc, the box round a station's parts).
    ScreenProjection projection;
    if (projection.take(scene, s.p)) {
        std::vector<ScreenBody> bodies;
        screenBodies(scene.findAll<StationScript>(), projection, camera->up(), s.p.screenWidth,
                     s.p.screenHeight, bodies);
        for (const ScreenBody& b : bodies)
            if (b.covers(r, 1.0f)) s.report(plate, "fight-outcome", "over " + bodyText(b));
    }
    for (const PiratesScript* pirates : scene.findAll<PiratesScript>()) {
        check(pirates->mothership, "the mothership");
        check(pirates->pirateShip, "the pirate ship");
    }
}

// A world's cargo tag hides no planet's disc nor station's box but its own planet's, and
// one too large to step off that its object is seen on (a ship passing in front of the
// planet in view).
void tagModelRules(Scan& s) {
    if (GalaxyState::of(const_cast<Scene&>(s.scene)).HasDialog) return;
    const GameObject* camera = view::mainCamera(s.scene);
    ScreenProjection projection;
    if (!camera || !projection.take(s.scene, s.p)) return;
    std::vector<ScreenBody> bodies;
    screenBodies(s.scene.findAll<StationScript>(), projection, camera->up(), s.p.screenWidth,
                 s.p.screenHeight, bodies);
    for (const WorldLabelsScript* labels : s.scene.findAll<WorldLabelsScript>()) {
        for (int i = 0; i < WorldLabelsScript::kTags; ++i) {
            const GameObject* tag = labels->tag_world[static_cast<std::size_t>(i)];
            const TextLabel3D* source = labels->sourceOf(i);
            if (!tag || !source || !tag->activeInHierarchy()) continue;
            const Rect r = s.layout.rect(*tag);
            Vec2 at;
            const bool seen = projection.pointOf(source->gameObject()->position(), at);
            const GameObject* home = homeSlotOf(source->gameObject());
            for (const ScreenBody& b : bodies) {
                if (b.home == home || (seen && b.holds(at, r.h)) || !b.covers(r, 1.0f)) continue;
                s.report(tag, "world-label-model", "on " + bodyText(b));
            }
        }
    }
}

}  // namespace vantorum::sim::layout
