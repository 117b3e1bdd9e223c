#include "world/WorldLabelsScript.h"

#include <algorithm>
#include <cmath>

#include "camera/MapLabelsScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "world/ScreenMarker.h"

namespace vantorum {

namespace {

// Inner margins of a tag around its text, the gap it keeps to its neighbours and to the
// screen's edges, dp.
constexpr float kPadXDp = 6.0f, kPadYDp = 2.0f, kGapDp = 3.0f, kEdgeDp = 4.0f;

bool below(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

float overlapArea(Rect a, Rect b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

Rect grown(Rect r, float by) {
    return {r.x - by, r.y - by, r.w + 2.0f * by, r.h + 2.0f * by};
}

Rect inside(Rect r, Rect area) {
    // A box wider than the area keeps its left edge in it, so its text starts on the screen.
    r.x = std::max(area.x, std::min(r.x, area.x + area.w - r.w));
    r.y = std::max(area.y, std::min(r.y, area.y + area.h - r.h));
    return r;
}

}  // namespace

Rect WorldLabelsScript::placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles,
                                   float gap) {
    auto cost = [&](Rect r) {
        float c = 0.0f;
        for (const Rect& o : obstacles) c += overlapArea(grown(r, gap), o);
        return c;
    };
    const Vec2 want{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    auto moved = [&](Rect r) {
        return std::hypot(r.x + r.w * 0.5f - want.x, r.y + r.h * 0.5f - want.y);
    };
    Rect best = inside(box, area);
    float bestCost = cost(best), bestMove = moved(best);
    std::vector<Rect> frontier{best}, next;
    // Up to three steps away from the obstacles met: off one, then off the next one it meets.
    constexpr std::size_t kWidest = 96;
    for (int step = 0; step < 3 && bestCost > 0.0f; ++step) {
        next.clear();
        for (const Rect& r : frontier) {
            for (const Rect& o : obstacles) {
                if (overlapArea(grown(r, gap), o) <= 0.0f) continue;
                const Rect tries[4] = {{o.x - gap - r.w, r.y, r.w, r.h},
                                       {o.x + o.w + gap, r.y, r.w, r.h},
                                       {r.x, o.y - gap - r.h, r.w, r.h},
                                       {r.x, o.y + o.h + gap, r.w, r.h}};
                for (const Rect& t : tries)
                    if (next.size() < kWidest) next.push_back(inside(t, area));
            }
        }
        for (const Rect& r : next) {
            const float c = cost(r), m = moved(r);
            if (c < bestCost || (c == bestCost && m < bestMove)) {
                best = r;
                bestCost = c;
                bestMove = m;
            }
        }
        // Among the places that meet nothing, the nearest.
        for (const Rect& r : next)
            if (cost(r) <= 0.0f && moved(r) < bestMove) {
                best = r;
                bestCost = 0.0f;
                bestMove = moved(r);
            }
        frontier.swap(next);
    }
    return best;
}

void WorldLabelsScript::obstacles(std::vector<Rect>& out) const {
    // What the display draws, but not the panels that cover much of the screen (the cargo
    // explanation is drawn over the tags anyway), nor the tags themselves.
    out.clear();
    const Platform& p = platform();
    const float big = p.screenWidth * p.screenHeight * 0.25f;
    for (const Widget* w : scene().findAll<Widget>()) {
        const GameObject* o = w->gameObject();
        if (o->pendingDestroy() || below(o, root)) continue;
        const Image* img = o->get<Image>();
        const TextLabel* text = o->get<TextLabel>();
        if (std::any_of(ignore.begin(), ignore.end(),
                        [o](const GameObject* g) { return below(o, g); })) {
            // A rising "+N" is an obstacle by its letters, not by the box it moves in.
            if (!text || text->text.empty() || text->color.a <= 0.05f) continue;
            const Rect box = widgets::screenRect(*o, p.screenWidth, p.screenHeight);
            const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
            const Vec2 size = MapLabelsScript::textBox(platform().textMeasure, text->text,
                                                       text->fontSize * scale, true);
            out.push_back(
                {box.x + (box.w - size.x) * 0.5f, box.y + (box.h - size.y) * 0.5f, size.x, size.y});
            continue;
        }
        const bool draws = o->get<Button>() || o->get<Toggle>() || (img && img->color.a > 0.05f) ||
                           (text && !text->text.empty() && text->color.a > 0.05f);
        if (!draws) continue;
        const Rect r = widgets::screenRect(*o, p.screenWidth, p.screenHeight);
        if (r.w <= 0.0f || r.h <= 0.0f || r.w * r.h >= big) continue;
        out.push_back(r);
    }
    for (const GuiDraw& d : p.guiDraws) out.push_back(d.rect);
}

void WorldLabelsScript::setRect(GameObject* object, Rect r) const {
    Widget* w = object ? object->get<Widget>() : nullptr;
    if (!w) return;
    const Platform& p = platform();
    const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
    if (scale <= 0.0f) return;
    const Rect parent = object->parent()
                            ? widgets::screenRect(*object->parent(), p.screenWidth, p.screenHeight)
                            : Rect{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    w->anchorMin = w->anchorMax = Vec2{0.0f, 0.0f};
    w->offsetMin = Vec2{(r.x - parent.x) / scale, (r.y - parent.y) / scale};
    w->offsetMax = Vec2{(r.x + r.w - parent.x) / scale, (r.y + r.h - parent.y) / scale};
}

void WorldLabelsScript::start() {
    std::vector<TextLabel3D*> all;
    scene().findEverywhere(all);
    for (TextLabel3D* l : all) l->onDisplay = true;
}

void WorldLabelsScript::update(float) {
    const Platform& p = platform();
    const GameObject* camera = view::mainCamera(scene());
    struct Wanted {
        TextLabel3D* source;
        Vec2 at;
        float px;
        bool still;
    };
    std::vector<Wanted> wanted;
    // Desktops count a pixel a dp, yet their display grows with the window: the larger of
    // the two measures, as the map's tags take it.
    constexpr float kReferenceDensity = 2.625f;
    const float dp = std::max(p.screenDensity > 0.0f ? p.screenDensity : 1.0f,
                              Canvas::scaleFor(p.screenWidth, p.screenHeight) * kReferenceDensity);
    const bool dialog = GalaxyState::of(*this).HasDialog;
    for (TextLabel3D* src : scene().findAll<TextLabel3D>()) {
        src->onDisplay = true;
        const GameObject* o = src->gameObject();
        if (!camera || dialog || o->pendingDestroy() || src->text.empty() || src->color.a <= 0.0f)
            continue;
        const Vec3 at = o->position();
        const auto last = lastAt_.find(src);
        const bool still = last != lastAt_.end() && glm::distance(last->second, at) < 1e-4f;
        lastAt_[src] = at;
        Vec2 centre, top;
        if (!screenPointOf(scene(), p, at, centre) ||
            !screenPointOf(scene(), p, at + camera->up() * src->size, top))
            continue;
        // Its object off the screen: a tag held at the edge would point at nothing.
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > p.screenWidth ||
            centre.y > p.screenHeight)
            continue;
        float px = std::hypot(top.x - centre.x, top.y - centre.y);
        if (px < FAR_DP * dp) continue;
        px = std::max(MIN_DP * dp, std::min(px, MAX_SHARE * p.screenHeight));
        wanted.push_back({src, centre, px, still});
    }
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Wanted& a, const Wanted& b) { return a.still && !b.still; });

    std::vector<Rect> taken;
    if (!wanted.empty()) obstacles(taken);
    const CanvasLayout c = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea);
    const Rect area = grown(c.area, -kEdgeDp * dp);
    const float scale = c.scale > 0.0f ? c.scale : 1.0f;
    for (int i = 0; i < kTags; ++i) {
        GameObject* tag = tag_world[i];
        TextLabel* label = label_world[i];
        if (!tag || !label) continue;
        if (i >= static_cast<int>(wanted.size())) {
            if (tag->activeSelf()) tag->setActive(false);
            continue;
        }
        const Wanted& w = wanted[i];
        // A long amount (late in the game) is drawn smaller, down to the floor, so that it
        // leaves room to stand clear of the rest.
        float px = w.px;
        const Vec2 unit =
            MapLabelsScript::textBox(platform().textMeasure, w.source->text, 1.0f, true);
        if (unit.x > 0.0f) px = std::max(MIN_DP * dp, std::min(px, MAX_WIDTH * area.w / unit.x));
        const Vec2 text =
            MapLabelsScript::textBox(platform().textMeasure, w.source->text, px, true);
        const Vec2 size{text.x + 2.0f * kPadXDp * dp, text.y + 2.0f * kPadYDp * dp};
        const Rect box{w.at.x - size.x * 0.5f, w.at.y - size.y * 0.5f, size.x, size.y};
        const Rect r = placeClear(box, area, taken, kGapDp * dp);
        taken.push_back(r);
        setRect(tag, r);
        if (label->text != w.source->text) label->text = w.source->text;
        label->fontSize = px / scale;
        label->color = w.source->color;
        if (!tag->activeSelf()) tag->setActive(true);
    }
}

}  // namespace vantorum
