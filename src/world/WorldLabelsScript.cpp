#include "world/WorldLabelsScript.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "camera/MapLabelsScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"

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

bool sameRect(Rect a, Rect b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameRects(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRect);
}

}  // namespace

Rect WorldLabelsScript::placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles,
                                   float gap) {
    // Kept from call to call, so a label placed now and then allocates nothing either.
    thread_local Scratch scratch;
    return placeClear(box, area, obstacles, gap, scratch);
}

Rect WorldLabelsScript::placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles,
                                   float gap, const std::uint64_t* mask, Rect* reach) {
    // The edges taken first, as a frame takes them for all its tags.
    thread_local Scratch scratch;
    scratch.edges.assign(obstacles);
    return placeClear(box, area, obstacles, gap, scratch, true, mask, reach);
}

bool WorldLabelsScript::firstTime(Scratch& scratch, Rect r) {
    // The rect's bits (std::bit_cast is missing from the web build's library).
    static_assert(sizeof(Rect) == 4 * sizeof(std::uint32_t));
    std::array<std::uint32_t, 4> bits{};
    std::memcpy(bits.data(), &r, sizeof bits);
    std::uint64_t h = 0;
    for (std::uint32_t b : bits) h = (h ^ b) * 0x9E3779B97F4A7C15ull;
    for (std::size_t i = (h >> 40) % Scratch::kSeen;; i = (i + 1) % Scratch::kSeen) {
        std::array<std::uint32_t, 5>& slot = scratch.seen[i];
        if (slot[0] != scratch.stamp) {
            slot = {scratch.stamp, bits[0], bits[1], bits[2], bits[3]};
            return true;
        }
        if (slot[1] == bits[0] && slot[2] == bits[1] && slot[3] == bits[2] && slot[4] == bits[3])
            return false;
    }
}

Rect WorldLabelsScript::placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles,
                                   float gap, Scratch& scratch, bool edgesReady,
                                   const std::uint64_t* mask, Rect* reach) {
    const Vec2 want{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    // The span of every place looked at (grown by the gap), by its edges.
    const float inf = std::numeric_limits<float>::infinity();
    float rx0 = inf, ry0 = inf, rx1 = -inf, ry1 = -inf;
    auto note = [&](Rect g) {
        rx0 = std::min(rx0, g.x);
        ry0 = std::min(ry0, g.y);
        rx1 = std::max(rx1, g.x + g.w);
        ry1 = std::max(ry1, g.y + g.h);
    };
    auto done = [&](Rect r) {
        if (reach) *reach = {rx0, ry0, rx1 - rx0, ry1 - ry0};
        return r;
    };
    auto moved = [&](Rect r) {
        return std::hypot(r.x + r.w * 0.5f - want.x, r.y + r.h * 0.5f - want.y);
    };
    // The obstacles a place meets, as bits in list order: the sums below add only those (the
    // others add 0), in the same order. A short list is tested whole, four at a time; a long
    // one only where the grid puts it near the place.
    const std::size_t words = (obstacles.size() + 63) / 64;
    auto counts = [mask](std::size_t i) { return !mask || ((mask[i / 64] >> (i % 64)) & 1u); };
    std::size_t counted = obstacles.size();
    if (mask) {
        counted = 0;
        for (std::size_t w = 0; w < words; ++w)
            counted += static_cast<std::size_t>(std::popcount(mask[w]));
    }
    // Masked-off obstacles leave only their bits unset: the search runs as over a list of the
    // others alone, the way through the grid chosen by their number as well.
    auto keep = [mask, words](std::uint64_t* bits) {
        if (mask)
            for (std::size_t w = 0; w < words; ++w) bits[w] &= mask[w];
    };
    const bool gridded = counted > Scratch::kTestAll;
    // The first place's bits, when found here, serve its first step.
    std::vector<std::uint64_t>& frontierBits = scratch.frontierBits;
    frontierBits.resize(Scratch::kWidest * words);
    const bool firstKnown = edgesReady && !gridded;
    Rect best = inside(box, area);
    float bestCost = 0.0f;
    {
        const Rect g = grown(best, gap);
        note(g);
        if (firstKnown) {
            scratch.edges.meets(g, frontierBits.data());
            keep(frontierBits.data());
            for (std::size_t w = 0; w < words; ++w)
                for (std::uint64_t b = frontierBits[w]; b; b &= b - 1)
                    bestCost += overlapArea(
                        g, obstacles[w * 64 + static_cast<std::size_t>(std::countr_zero(b))]);
        } else {
            for (std::size_t i = 0; i < obstacles.size(); ++i)
                if (counts(i)) bestCost += overlapArea(g, obstacles[i]);
        }
    }
    // Mostly the place is free: no search, and nothing to set up for it.
    if (bestCost <= 0.0f) return done(best);
    float bestMove = moved(best);
    if (gridded)
        scratch.near.build(obstacles, area);
    else if (!edgesReady)
        scratch.edges.assign(obstacles);
    auto meets = [&](Rect g, std::uint64_t* bits) {
        if (!gridded) {
            scratch.edges.meets(g, bits);
            keep(bits);
            return;
        }
        std::fill(bits, bits + words, std::uint64_t{0});
        scratch.near.each(g, [&](std::size_t i) {
            if (counts(i) && overlapArea(g, obstacles[i]) > 0.0f)
                bits[i / 64] |= std::uint64_t{1} << (i % 64);
            return true;
        });
    };
    // Visits each set bit's obstacle in list order until `visit` returns false.
    auto each = [&](const std::uint64_t* bits, auto&& visit) {
        for (std::size_t w = 0; w < words; ++w)
            for (std::uint64_t b = bits[w]; b; b &= b - 1)
                if (!visit(w * 64 + static_cast<std::size_t>(std::countr_zero(b)))) return;
    };
    // A place met again (other obstacles move a tag to the same spot) cannot win: the best
    // so far only ever gets cheaper, or as cheap and nearer, and it is the same place.
    if (++scratch.stamp == 0) {
        for (auto& slot : scratch.seen) slot[0] = 0;
        scratch.stamp = 1;
    }
    firstTime(scratch, best);
    std::vector<Rect>& frontier = scratch.frontier;
    std::vector<Rect>& next = scratch.next;
    std::vector<float>& costs = scratch.cost;
    std::vector<float>& moves = scratch.moves;
    // A place's bits once found: a place summed in one step is moved off in the next.
    std::vector<std::uint64_t>& bits = scratch.bits;
    std::vector<std::uint8_t>& known = scratch.known;
    std::vector<std::uint8_t>& frontierKnown = scratch.frontierKnown;
    constexpr std::size_t kWidest = Scratch::kWidest;
    bits.resize(kWidest * words);
    frontier.assign(1, best);
    frontierKnown.assign(1, firstKnown ? 1 : 0);
    // Up to three steps away from the obstacles met: off one, then off the next one it meets.
    for (int step = 0; step < 3 && bestCost > 0.0f; ++step) {
        next.clear();
        for (std::size_t k = 0; k < frontier.size() && next.size() < kWidest; ++k) {
            const Rect r = frontier[k];
            const Rect g = grown(r, gap);
            note(g);
            std::uint64_t* met = &frontierBits[k * words];
            if (!frontierKnown[k]) meets(g, met);
            each(met, [&](std::size_t i) {
                const Rect& o = obstacles[i];
                if (overlapArea(g, o) <= 0.0f) return true;
                const Rect tries[4] = {{o.x - gap - r.w, r.y, r.w, r.h},
                                       {o.x + o.w + gap, r.y, r.w, r.h},
                                       {r.x, o.y - gap - r.h, r.w, r.h},
                                       {r.x, o.y + o.h + gap, r.w, r.h}};
                for (const Rect& t : tries)
                    if (next.size() < kWidest) next.push_back(inside(t, area));
                return next.size() < kWidest;
            });
        }
        moves.assign(next.size(), -1.0f);
        known.assign(next.size(), 0);
        auto moveOf = [&](std::size_t k) {
            if (moves[k] < 0.0f) moves[k] = moved(next[k]);
            return moves[k];
        };
        // A place that already covers more than the best can win nothing: its sum stops
        // there (no term is ever negative), and only whether it met anything is kept.
        costs.clear();
        for (std::size_t k = 0; k < next.size(); ++k) {
            const Rect r = next[k];
            // Once a free place is found, only a nearer free one can win: a farther one is
            // not summed (and counts as taken), nor is a place summed before.
            if ((bestCost <= 0.0f && !(moveOf(k) < bestMove)) || !firstTime(scratch, r)) {
                costs.push_back(std::numeric_limits<float>::infinity());
                continue;
            }
            const Rect g = grown(r, gap);
            note(g);
            std::uint64_t* met = &bits[k * words];
            meets(g, met);
            known[k] = 1;
            float c = 0.0f;
            const float above = bestCost;
            each(met, [&](std::size_t i) {
                c += overlapArea(g, obstacles[i]);
                return !(c > above);
            });
            costs.push_back(c);
            if (c <= bestCost) {
                const float m = moveOf(k);
                if (c < bestCost || m < bestMove) {
                    best = r;
                    bestCost = c;
                    bestMove = m;
                }
            }
        }
        // Among the places that meet nothing, the nearest.
        for (std::size_t k = 0; k < next.size(); ++k) {
            if (costs[k] > 0.0f) continue;
            const float m = moveOf(k);
            if (m < bestMove) {
                best = next[k];
                bestCost = 0.0f;
                bestMove = m;
            }
        }
        frontier.swap(next);
        frontierBits.swap(bits);
        frontierKnown.swap(known);
    }
    return done(best);
}

void WorldLabelsScript::findCandidates() {
    // Which widgets may draw changes only with the scene's structure (shown, hidden, created,
    // removed, re-parented, a component added); what they draw is asked each frame.
    const std::uint64_t version = scene().structureVersion();
    if (version == candidatesVersion_) return;
    candidatesVersion_ = version;
    candidates_.clear();
    nodes_.clear();
    canvases_.clear();
    nodeOf_.clear();
    scene().findAll(widgets_);
    for (const Widget* w : widgets_) {
        const GameObject* o = w->gameObject();
        if (below(o, root)) continue;
        const Image* img = o->get<Image>();
        const TextLabel* text = o->get<TextLabel>();
        const bool rising = std::any_of(ignore.begin(), ignore.end(),
                                        [o](const GameObject* g) { return below(o, g); });
        const bool control = o->get<Button>() || o->get<Toggle>();
        if (rising ? !text : !(control || img || text)) continue;
        candidates_.push_back({o, img, text, control, rising, nodeFor(*o)});
    }
}

int WorldLabelsScript::nodeFor(const GameObject& object) {
    // The chain as widgets::screenRect walks it: widgets up to the first canvas.
    chain_.clear();
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if ((canvas = o->get<Canvas>())) break;
        if (const Widget* w = o->get<Widget>()) chain_.push_back(w);
    }
    int at =
        static_cast<int>(std::find(canvases_.begin(), canvases_.end(), canvas) - canvases_.begin());
    if (at == static_cast<int>(canvases_.size())) canvases_.push_back(canvas);
    // A canvas of its own: its rect is the canvas's area, a node without a widget.
    int parent = -1;
    if (chain_.empty()) {
        nodes_.push_back({nullptr, -1, at});
        return static_cast<int>(nodes_.size()) - 1;
    }
    for (std::size_t i = chain_.size(); i-- > 0;) {
        const Widget* w = chain_[i];
        auto it = std::lower_bound(
            nodeOf_.begin(), nodeOf_.end(), w,
            [](const auto& e, const Widget* k) { return std::less<const Widget*>{}(e.first, k); });
        if (it == nodeOf_.end() || it->first != w) {
            it = nodeOf_.insert(it, {w, static_cast<int>(nodes_.size())});
            nodes_.push_back({w, parent, at});
        }
        parent = it->second;
    }
    return parent;
}

void WorldLabelsScript::placeNodes() {
    const Platform& p = platform();
    canvasLayouts_.clear();
    for (const Canvas* c : canvases_)
        canvasLayouts_.push_back(c ? c->layout(p.screenWidth, p.screenHeight)
                                   : Canvas::layoutFor(p.screenWidth, p.screenHeight));
    for (Node& n : nodes_) {
        const CanvasLayout& c = canvasLayouts_[static_cast<std::size_t>(n.canvas)];
        const Rect in = n.parent < 0 ? c.area : nodes_[static_cast<std::size_t>(n.parent)].rect;
        n.rect = n.widget ? n.widget->placeIn(in, c.scale, c.landscape) : in;
    }
}

void WorldLabelsScript::obstacles(std::vector<Rect>& out) {
    // What the display draws, but not the tags themselves.
    out.clear();
    panels_.clear();
    findCandidates();
    placeNodes();
    const Platform& p = platform();
    const float big = p.screenWidth * p.screenHeight * 0.25f;
    for (const Candidate& c : candidates_) {
        const GameObject* o = c.object;
        if (o->pendingDestroy()) continue;
        const TextLabel* text = c.text;
        if (c.rising) {
            // A rising "+N" is an obstacle by its letters, not by the box it moves in.
            if (text->text.empty() || text->color.a <= 0.05f) continue;
            const Rect box = nodes_[static_cast<std::size_t>(c.node)].rect;
            const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
            const Vec2 size = MapLabelsScript::textBox(platform().textMeasure, text->text,
                                                       text->fontSize * scale, true);
            out.push_back(
                {box.x + (box.w - size.x) * 0.5f, box.y + (box.h - size.y) * 0.5f, size.x, size.y});
            continue;
        }
        const bool draws = c.control || (c.image && c.image->color.a > 0.05f) ||
                           (text && !text->text.empty() && text->color.a > 0.05f);
        if (!draws) continue;
        const Rect r = nodes_[static_cast<std::size_t>(c.node)].rect;
        if (r.w <= 0.0f || r.h <= 0.0f) continue;
        if (r.w * r.h >= big) {
            // A panel over much of the screen (the cargo explanation) is drawn over the tags:
            // they stand clear of it, and one that finds no room waits until it closes.
            const Widget* w = o->get<Widget>();
            if (c.image && w && w->blocksTaps) {
                out.push_back(r);
                panels_.push_back(r);
            }
            continue;
        }
        out.push_back(r);
    }
    for (const GuiDraw& d : p.guiDraws) out.push_back(d.rect);
}

void WorldLabelsScript::setRect(GameObject* object, Rect r) const {
    const Platform& p = platform();
    if (object) widgets::placeAt(*object, r, p.screenWidth, p.screenHeight);
}

void WorldLabelsScript::keepRoom() {
    // Objects come and go only in some frames: then every buffer a frame fills gets room for
    // all the scene's labels and widgets, shown or not, so that showing them later (a frame
    // where nothing comes or goes) allocates nothing. Twice the need, as it grows.
    const std::uint64_t comings = scene().comingsAndGoings();
    if (comings == comings_) return;
    comings_ = comings;
    scene().findEverywhere(everyLabel_);
    for (TextLabel3D* l : everyLabel_) lastAt_.try_emplace(l);
    scene().findEverywhere(everyWidget_);
    auto room = [](auto& v, std::size_t need) {
        if (v.capacity() < need) v.reserve(2 * need);
    };
    const std::size_t labels = everyLabel_.size(), widgets = everyWidget_.size();
    room(sources_, labels);
    room(wanted_, labels);
    room(sorted_, labels);
    room(widgets_, widgets);
    room(candidates_, widgets);
    room(nodes_, widgets + 1);
    room(nodeOf_, widgets);
    room(chain_, widgets);
    scene().findEverywhere(stations_);
    const std::size_t stations = stations_.size();
    room(stations_, stations);
    room(bodies_, 2 * stations);
    // The obstacles: widgets and the ships' markers (a few per label at most); the shared
    // list adds the tags and the models (a planet's square and four bands and a station's box
    // each).
    const std::size_t obstacles = widgets + 4 * labels;
    room(taken_, obstacles);
    const std::size_t most = obstacles + kTags + 6 * stations;
    room(shared_, most);
    room(mask_, (most + 63) / 64);
    room(squareAt_, 2 * stations);
    room(picks_, 8 * stations);
    room(nearNow_, most);
    room(bandsAt_, 2 * stations);
    for (Placed& p : placed_) room(p.taken, most);
    // The search's room: its places and their bits, the obstacles' edges.
    Scratch& s = scratch_;
    for (std::vector<Rect>* v : {&s.frontier, &s.next}) room(*v, Scratch::kWidest);
    for (std::vector<float>* v : {&s.cost, &s.moves}) room(*v, Scratch::kWidest);
    for (std::vector<std::uint8_t>* v : {&s.known, &s.frontierKnown}) room(*v, Scratch::kWidest);
    const std::size_t words = (most + 63) / 64;
    room(s.reachBits, words);
    for (std::vector<std::uint64_t>* v : {&s.bits, &s.frontierBits})
        room(*v, Scratch::kWidest * words);
    if (s.edges.size() < most) s.edges.reserve(2 * most);
}

void WorldLabelsScript::start() {
    std::vector<TextLabel3D*> all;
    scene().findEverywhere(all);
    for (TextLabel3D* l : all) l->onDisplay = true;
    for (Placed& p : placed_) p.text.reserve(32);
    // An object remembers the components it was asked for at the first asking: asked here,
    // so that a tag placed for the first time later allocates nothing.
    const Platform& p = platform();
    for (GameObject* tag : tag_world)
        if (tag) widgets::screenRect(*tag, p.screenWidth, p.screenHeight);
    keepRoom();
}

void WorldLabelsScript::update(float dt) {
    const Platform& p = platform();
    if (p.displayUnseen) {
        // Nobody looks: the tags wait, hidden rather than left where an old frame put them,
        // and are placed afresh on the first frame someone looks again.
        for (int i = 0; i < kTags; ++i)
            if (tag_world[i] && tag_world[i]->activeSelf()) tag_world[i]->setActive(false);
        shown_.fill(nullptr);
        return;
    }
    ++frame_;
    const GameObject* camera = view::mainCamera(scene());
    std::vector<Wanted>& wanted = wanted_;
    wanted.clear();
    // Desktops count a pixel a dp, yet their display grows with the window: the larger of
    // the two measures, as the map's tags take it.
    constexpr float kReferenceDensity = 2.625f;
    const float dp = std::max(p.screenDensity > 0.0f ? p.screenDensity : 1.0f,
                              Canvas::scaleFor(p.screenWidth, p.screenHeight) * kReferenceDensity);
    const bool dialog = GalaxyState::of(*this).HasDialog;
    keepRoom();
    scene().findAll(sources_);
    // One view and projection for every label: the camera does not move within the loop.
    const bool projected = camera && !dialog && projection_.take(scene(), p);
    const Vec3 up = camera ? camera->up() : Vec3{};
    for (TextLabel3D* src : sources_) {
        src->onDisplay = true;
        const GameObject* o = src->gameObject();
        if (!camera || dialog || o->pendingDestroy() || src->text.empty() || src->color.a <= 0.0f)
            continue;
        const Vec3 at = o->position();
        Last& last = lastAt_[src];
        const bool still = last.seen && glm::distance(last.at, at) < 1e-4f;
        last.at = at;
        last.seen = true;
        // Its object off the screen: a tag held at the edge would point at nothing.
        Vec2 centre, top;
        if (!projected || !projection_.pointOf(at, centre) || centre.x < 0.0f || centre.y < 0.0f ||
            centre.x > p.screenWidth || centre.y > p.screenHeight ||
            !projection_.pointOf(at + up * src->size, top))
            continue;
        float px = std::hypot(top.x - centre.x, top.y - centre.y);
        if (px < FAR_DP * dp) continue;
        px = std::max(MIN_DP * dp, std::min(px, MAX_SHARE * p.screenHeight));
        wanted.push_back({src, centre, px, still, homeSlotOf(o), &last});
    }
    // The still ones first, each group in scene order (a stable sort would want a buffer).
    sorted_.clear();
    for (const Wanted& w : wanted)
        if (w.still) sorted_.push_back(w);
    for (const Wanted& w : wanted)
        if (!w.still) sorted_.push_back(w);
    wanted.swap(sorted_);

    std::vector<Rect>& taken = taken_;
    taken.clear();
    if (!wanted.empty()) obstacles(taken);
    bodies_.clear();
    if (!wanted.empty() && projected)
        bodyFinder_.find(scene(), projection_, up, p.screenWidth, p.screenHeight, bodies_);
    const CanvasLayout c = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea);
    const Rect area = grown(c.area, -kEdgeDp * dp);
    const float scale = c.scale > 0.0f ? c.scale : 1.0f;
    const float gap = kGapDp * dp;
    // Each tag's size first: which shapes of the models the tags keep off follows from them.
    const std::size_t tags = std::min<std::size_t>(kTags, wanted.size());
    for (std::size_t i = 0; i < tags; ++i) {
        if (!tag_world[i] || !label_world[i]) continue;
        Placed& was = placed_[i];
        const Wanted& w = wanted[i];
        // A long amount (late in the game) is drawn smaller, down to the floor, so that it
        // leaves room to stand clear of the rest. Measured again only for a new text or size.
        const std::string& shown = w.source->text;
        const TextMeasure* measure = platform().textMeasure;
        if (was.text != shown || was.measure != measure) {
            was.text = shown;
            was.measure = measure;
            was.unit = MapLabelsScript::textBox(measure, shown, 1.0f, true);
            was.px = -1.0f;
        }
        float& px = tagPx_[i];
        px = w.px;
        if (was.unit.x > 0.0f)
            px = std::max(MIN_DP * dp, std::min(px, MAX_WIDTH * area.w / was.unit.x));
        if (px != was.px || dp != was.dp) {
            was.px = px;
            was.dp = dp;
            const Vec2 text = MapLabelsScript::textBox(measure, shown, px, true);
            was.size = Vec2{text.x + 2.0f * kPadXDp * dp, text.y + 2.0f * kPadYDp * dp};
        }
    }
    // One list and its edges for every tag's search: the display's obstacles, a slot for
    // each tag as it is placed, then the models, each in the shapes some tag keeps it off
    // by (a disc's square, then its four bands).
    const std::size_t frameOwn = taken.size();
    shared_.assign(taken.begin(), taken.end());
    shared_.resize(frameOwn + tags, Rect{});
    squareAt_.clear();
    bandsAt_.clear();
    for (const ScreenBody& b : bodies_) {
        bool square = false, bands = false;
        for (std::size_t i = 0; i < tags; ++i) {
            if (!tag_world[i] || !label_world[i]) continue;
            const float h = placed_[i].size.y;
            if (b.home == wanted[i].home || b.holds(wanted[i].at, h)) continue;
            (!b.disc || b.radius <= h ? square : bands) = true;
        }
        squareAt_.push_back(square ? shared_.size() : kNone);
        if (square) shared_.push_back(b.rect);
        bandsAt_.push_back(bands ? shared_.size() : kNone);
        if (bands) b.appendKeepOff(shared_);
    }
    scratch_.edges.assign(shared_);
    const std::size_t words = (shared_.size() + 63) / 64;
    mask_.resize(words);
    scratch_.reachBits.resize(words);
    // Whether `g` meets none of the obstacles the current mask picks.
    const auto clearOf = [&](Rect g, std::size_t count) {
        std::uint64_t* met = scratch_.reachBits.data();
        scratch_.edges.meets(g, met);
        for (std::size_t k = 0; k < count; ++k)
            for (std::uint64_t bits = met[k] & mask_[k]; bits; bits &= bits - 1)
                if (overlapArea(
                        g, shared_[k * 64 + static_cast<std::size_t>(std::countr_zero(bits))]) >
                    0.0f)
                    return false;
        return true;
    };
    std::size_t placedTags = 0;
    for (int i = 0; i < kTags; ++i) {
        GameObject* tag = tag_world[i];
        TextLabel* label = label_world[i];
        if (!tag || !label) continue;
        Placed& was = placed_[static_cast<std::size_t>(i)];
        shown_[static_cast<std::size_t>(i)] = nullptr;
        if (i >= static_cast<int>(wanted.size())) {
            if (tag->activeSelf()) tag->setActive(false);
            continue;
        }
        const Wanted& w = wanted[i];
        const std::string& shown = w.source->text;
        const float px = tagPx_[static_cast<std::size_t>(i)];
        const Vec2 size = was.size;
        const Rect box{w.at.x - size.x * 0.5f, w.at.y - size.y * 0.5f, size.x, size.y};
        // Another planet's models are no ground for it, but one too large to step off that
        // its object is seen on: a ship passing in front of the planet in view.
        const std::size_t own = frameOwn + placedTags;
        picks_.clear();
        for (std::size_t k = 0; k < bodies_.size(); ++k) {
            const ScreenBody& b = bodies_[k];
            if (b.home == w.home || b.holds(w.at, size.y)) continue;
            // A station or a disc no taller than two tags (a neighbour planet) by its
            // square: a tag steps off it by less than half its radius more at the corners,
            // and the search meets one rect there instead of four; else by the bands.
            if (!b.disc || b.radius <= size.y)
                picks_.push_back(squareAt_[k]);
            else
                for (std::size_t j = 0; j < 4; ++j) picks_.push_back(bandsAt_[k] + j);
        }
        // Its mask: the display's obstacles, the tags placed so far, its models.
        std::uint64_t* mask = mask_.data();
        std::fill(mask, mask + words, std::uint64_t{0});
        std::fill(mask, mask + own / 64, ~std::uint64_t{0});
        if (own % 64) mask[own / 64] = (std::uint64_t{1} << (own % 64)) - 1;
        for (std::size_t at : picks_) mask[at / 64] |= std::uint64_t{1} << (at % 64);
        // The obstacles of its list that meet `reach`, in list order.
        const auto nearOf = [&](Rect reach, std::vector<Rect>& out) {
            std::uint64_t* met = scratch_.reachBits.data();
            scratch_.edges.meets(reach, met);
            out.clear();
            for (std::size_t k = 0; k < words; ++k)
                for (std::uint64_t bits = met[k] & mask[k]; bits; bits &= bits - 1)
                    out.push_back(
                        shared_[k * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
        };
        // A moving label's tag keeps the side it took while that place is clear and inside
        // the area: one test instead of a search. It looks afresh when shown again, when
        // the kept place is taken, and every DRIFT_S for a nearer one.
        Last& last = *w.last;
        const bool shownBefore = last.shownAt + 1 == frame_;
        bool kept = false;
        if (!w.still && shownBefore && last.age < DRIFT_S && sameRect(area, last.area) &&
            gap == last.gap) {
            last.age += dt;
            const Rect r{box.x + last.offset.x, box.y + last.offset.y, box.w, box.h};
            if (sameRect(inside(r, area), r) && clearOf(grown(r, gap), words)) {
                was.result = r;
                was.box = box;
                was.placed = false;
                kept = true;
            }
        }
        // The same box, and the same obstacles where last frame's search looked: the search
        // would go the same way to the same place. (An obstacle that meets a place looked at
        // meets their span; `reach` is that span a pixel wider.)
        bool same = !kept && was.placed && sameRect(box, was.box) && sameRect(area, was.area) &&
                    gap == was.gap;
        if (same) {
            nearOf(was.reach, nearNow_);
            same = sameRects(nearNow_, was.taken);
        }
        if (!same && !kept) {
            // Searched afresh: a label shown anew starts its clock at its tag's own point of
            // the period, so the tags do not all look again in the same frame.
            last.age =
                shownBefore ? 0.0f : DRIFT_S * static_cast<float>(i) / static_cast<float>(kTags);
            Rect looked{};
            was.result = placeClear(box, area, shared_, gap, scratch_, true, mask, &looked);
            // Kept for the next frame only when the box stood still in this one: a moving
            // one searches afresh anyway.
            was.placed = sameRect(box, was.box) && sameRect(area, was.area) && gap == was.gap &&
                         std::isfinite(looked.x) && std::isfinite(looked.y) &&
                         std::isfinite(looked.w) && std::isfinite(looked.h);
            was.box = box;
            was.area = area;
            was.gap = gap;
            if (was.placed) {
                was.reach = grown(looked, 1.0f);
                nearOf(was.reach, was.taken);
            }
        }
        const Rect r = was.result;
        last.offset = {r.x - box.x, r.y - box.y};
        last.area = area;
        last.gap = gap;
        // Off a panel by a step it may go; sent far away it would name another object.
        const bool underPanel = std::any_of(panels_.begin(), panels_.end(), [box](Rect panel) {
            return overlapArea(box, panel) > 0.0f;
        });
        const float moved = std::hypot(r.x - box.x, r.y - box.y);
        if (std::any_of(panels_.begin(), panels_.end(),
                        [r](Rect panel) { return overlapArea(r, panel) > 0.0f; }) ||
            (underPanel && moved > 1.5f * box.h)) {
            if (tag->activeSelf()) tag->setActive(false);
            continue;
        }
        shared_[frameOwn + placedTags] = r;
        scratch_.edges.set(frameOwn + placedTags, r);
        ++placedTags;
        shown_[static_cast<std::size_t>(i)] = w.source;
        last.shownAt = frame_;
        setRect(tag, r);
        if (label->text != shown) label->text = shown;
        label->fontSize = px / scale;
        label->color = w.source->color;
        if (!tag->activeSelf()) tag->setActive(true);
    }
}

}  // namespace vantorum
