#include "camera/MapLabelsScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TapArea.h"
#include "platform/TextMeasure.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

// Inner margins of a tag around its text, dp.
constexpr float kPadXDp = 7.0f;
constexpr float kPadYDp = 4.0f;
// The badge's margins around its word, dp.
constexpr float kBadgePadXDp = 6.0f;
constexpr float kBadgePadYDp = 2.0f;
// Tags keep this far from the screen's edges, dp.
constexpr float kEdgeDp = 4.0f;
// A tag beside a locked system keeps this far from the middle of its glow, dp.
constexpr float kLockedPlaceDp = 10.0f;
// The mothership's marker among the GUI pass's pictures.
constexpr std::string_view kShipMarker = "marker_mothership";
// Tags keep this far from the display's buttons and bars, dp.
constexpr float kButtonGapDp = 4.0f;
// A planet's tag is at least this much nearer to its own planet than to any other, dp.
constexpr float kOwnerMarginDp = 4.0f;

float overlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

float distanceTo(const Rect& r, Vec2 c) {
    const float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.w)});
    const float dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

Rect around(Vec2 c, float r) {
    return Rect{c.x - r, c.y - r, 2.0f * r, 2.0f * r};
}

bool below(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// A digest of the inputs a placement follows, asked every frame: word by word, since a
// byte-wise hash of them cost more than the rest of a settled frame of the tags.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void word(std::uint64_t w) { h = (h ^ w) * 1099511628211ull; }
    void add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        word(bits);
    }
    void add(const Rect& r) {
        for (float f : {r.x, r.y, r.w, r.h}) add(f);
    }
    void add(const std::string& text) {
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, 8);
            word(w);
        }
        std::uint64_t rest = text.size();
        std::memcpy(&rest, text.data() + i, text.size() - i);
        word(rest ^ (std::uint64_t{text.size()} << 56));
    }
};

}  // namespace

std::string MapLabelsScript::enterText(const Platform& p) {
    return LocalizationScript::IsGerman(p) ? "Zum Betreten tippen" : "Tap to enter";
}

std::string MapLabelsScript::lockedText(const Platform& p, const std::string& planetName,
                                        int variant) {
    const bool narrow = variant == 1;
    if (variant >= 2) {
        const char* sep = variant == 2 ? "\n" : " ";
        return (LocalizationScript::IsGerman(p) ? "Station auf" : "Station on") +
               (sep + planetName);
    }
    if (LocalizationScript::IsGerman(p))
        return narrow ? "Eine Station auf\n" + planetName + " oder\nweiter \u00F6ffnet es"
                      : "Eine Station auf " + planetName + "\noder weiter \u00F6ffnet es";
    return narrow ? "A station on\n" + planetName + " or\nbeyond opens it"
                  : "A station on " + planetName + "\nor beyond opens it";
}

StationScript* MapLabelsScript::opener(int key) const {
    const int above = GalaxyScript::OpensAbove(key);
    if (above < 0) return nullptr;
    for (const auto& system : stations)
        for (StationScript* st : system)
            if (st && st->costmultiplier == above + 1) return st;
    return nullptr;
}

Vec2 MapLabelsScript::textBox(const std::string& text, float fontPx, bool bold) const {
    return textBox(platform().textMeasure, text, fontPx, bold);
}

Vec2 MapLabelsScript::textBox(const TextMeasure* measure, const std::string& text, float fontPx,
                              bool bold) {
    // A little to spare for the outline and for rounding.
    constexpr float kSpare = 1.04f;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const float widest = textWidth(measure, text, fontPx, bold);
    return Vec2{widest * kSpare, static_cast<float>(lines) * LINE_HEIGHT * fontPx};
}

float MapLabelsScript::pxPerDp() const {
    // A desktop counts a pixel a dp, yet its display grows with the window: the labels take
    // the larger of the two measures, so they read like the buttons beside them (on the
    // reference phone both are 2.625).
    constexpr float kReferenceDensity = 2.625f;
    const Platform& p = platform();
    const float density = p.screenDensity > 0.0f ? p.screenDensity : 1.0f;
    return std::max(density, Canvas::scaleFor(p.screenWidth, p.screenHeight) * kReferenceDensity);
}

void MapLabelsScript::setRect(GameObject* object, Rect r) const {
    const Platform& p = platform();
    if (object) widgets::placeAt(*object, r, p.screenWidth, p.screenHeight);
}

void MapLabelsScript::setText(TextLabel* label, const std::string& text, float fontPx) const {
    if (!label) return;
    const Platform& p = platform();
    const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
    if (label->text != text) label->text = text;
    if (scale > 0.0f) label->fontSize = fontPx / scale;
}

void MapLabelsScript::hideAll() {
    placed_ = false;
    // While hidden the GUI pass may draw no markers: the ship is found again when they show.
    shipMarker_ = parkedMarker_ = Rect{0.0f, 0.0f, -1.0f, -1.0f};
    for (GameObject* o : tag_system) show(o, false);
    for (GameObject* o : image_systemRing) show(o, false);
    for (GameObject* o : tag_planet) show(o, false);
}

int MapLabelsScript::chainNode(const GameObject* o) {
    // The object's widget placed in its nearest ancestor's, as widgets::screenRect does.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].object == o) return static_cast<int>(i);
    Node node;
    node.object = o;
    if ((node.canvas = o->get<Canvas>())) {
        nodes_.push_back(node);
        return static_cast<int>(nodes_.size()) - 1;
    }
    node.widget = o->get<Widget>();
    const GameObject* up = o->parent();
    // Objects without a widget between take their parent's room.
    while (up && !up->get<Canvas>() && !up->get<Widget>()) up = up->parent();
    node.parent = up ? chainNode(up) : -1;
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
}

void MapLabelsScript::displayObstacles(std::vector<Rect>& out) {
    // The display's buttons and bars; panels that cover much of the screen (dialogs, the
    // hint) are drawn over the tags anyway, and so are their own buttons.
    out.clear();
    const Platform& p = platform();
    // Which widgets can be in the way, and the chains that place them, change only with the
    // scene's structure; where they stand is asked each frame, each chain link once.
    if (blockersVersion_ != scene().structureVersion()) {
        blockersVersion_ = scene().structureVersion();
        scene().findAll(widgets_);
        blockers_.clear();
        nodes_.clear();
        blockerNodes_.clear();
        for (const Widget* w : widgets_)
            if (w->blocksTaps && !below(w->gameObject(), root)) {
                blockers_.push_back(w->gameObject());
                blockerNodes_.push_back(chainNode(w->gameObject()));
            }
    }
    for (Node& n : nodes_) {
        if (n.canvas || n.parent < 0) {
            const CanvasLayout c = n.canvas ? n.canvas->layout(p.screenWidth, p.screenHeight)
                                            : Canvas::layoutFor(p.screenWidth, p.screenHeight);
            n.rect = c.area;
            n.scale = c.scale;
            n.landscape = c.landscape;
            if (!n.canvas && n.widget) n.rect = n.widget->placeIn(n.rect, n.scale, n.landscape);
            continue;
        }
        const Node& up = nodes_[static_cast<std::size_t>(n.parent)];
        n.scale = up.scale;
        n.landscape = up.landscape;
        n.rect = n.widget ? n.widget->placeIn(up.rect, n.scale, n.landscape) : up.rect;
    }
    const float big = p.screenWidth * p.screenHeight * 0.25f;
    panels_.clear();
    for (std::size_t i = 0; i < blockers_.size(); ++i) {
        const Rect& r = nodes_[static_cast<std::size_t>(blockerNodes_[i])].rect;
        if (!blockers_[i]->pendingDestroy() && r.w * r.h >= big) panels_.push_back(blockers_[i]);
    }
    for (std::size_t i = 0; i < blockers_.size(); ++i) {
        const GameObject* o = blockers_[i];
        if (o->pendingDestroy()) continue;
        if (std::any_of(panels_.begin(), panels_.end(),
                        [o](const GameObject* panel) { return below(o, panel); }))
            continue;
        const Rect& r = nodes_[static_cast<std::size_t>(blockerNodes_[i])].rect;
        if (r.w <= 0.0f || r.h <= 0.0f) continue;
        out.push_back(r);
    }
}

void MapLabelsScript::keepClearOfDisplay(std::vector<Rect>& out) const {
    // A tag touching a button reads as part of it: the display's rectangles grown by a gap.
    const float gap = kButtonGapDp * pxPerDp();
    out.clear();
    for (const Rect& r : display_)
        out.push_back(Rect{r.x - gap, r.y - gap, r.w + 2.0f * gap, r.h + 2.0f * gap});
}

std::uint64_t MapLabelsScript::inputsKey(int view, const GameObject& camera) const {
    // Everything the tags' places and texts follow.
    Digest d;
    d.word(static_cast<std::uint64_t>(static_cast<std::int64_t>(view)));
    const Vec3 at = camera.position();
    const Quat q = camera.rotation();
    for (float f : {at.x, at.y, at.z, q.w, q.x, q.y, q.z}) d.add(f);
    if (const Camera* cam = camera.get<Camera>())
        for (float f : {cam->lensZoom, cam->lensShift.x, cam->lensShift.y}) d.add(f);
    const Platform& p = platform();
    for (float f : {p.screenWidth, p.screenHeight, p.screenDensity}) d.add(f);
    // Which systems are open and where stations stand, one bit each.
    std::uint64_t bits = 0;
    int bit = 0;
    for (int k = 0; k < kSystems; ++k) {
        if (systems[k] && systems[k]->gameObject()->activeSelf()) bits |= std::uint64_t{1} << bit;
        ++bit;
        for (const StationScript* st : stations[k]) {
            if (st && st->HasStation) bits |= std::uint64_t{1} << bit;
            ++bit;
        }
    }
    d.word(bits);
    d.word(displayKey_);
    d.add(parkedMarker_);
    // The names, which the language sets after the scene is made.
    for (const TextLabel* l : label_systemName)
        if (l) d.add(l->text);
    return d.h;
}

Rect MapLabelsScript::placeBeside(Vec2 c, float radius, Vec2 size, const std::vector<int>& order,
                                  const std::vector<Rect>& obstacles, float* covered,
                                  const std::vector<Vec2>* rivals) const {
    const Platform& p = platform();
    const float gap = GAP_DP * pxPerDp();
    const float edge = kEdgeDp * pxPerDp();
    // Kept whole on the screen; a place that this pushes onto its own object loses.
    auto onScreen = [&](Rect r) {
        r.x = std::clamp(r.x, edge, std::max(edge, p.screenWidth - edge - r.w));
        r.y = std::clamp(r.y, edge, std::max(edge, p.screenHeight - edge - r.h));
        return r;
    };
    auto coverOf = [&](const Rect& r, int side) {
        float cover = side == kOver ? 0.0f : overlapArea(r, around(c, radius));
        for (const Rect& o : obstacles) cover += overlapArea(r, o);
        // A tag as near to another object as to its own reads as the other's: that costs
        // as much as covering its own size.
        if (rivals) {
            const float mine = distanceTo(r, c) + kOwnerMarginDp * pxPerDp();
            for (const Vec2 q : *rivals)
                if (distanceTo(r, q) <= mine) cover += r.w * r.h;
        }
        return cover;
    };
    Rect best{};
    float bestCover = -1.0f;
    auto consider = [&](const Rect& r, int side) {
        const float cover = coverOf(r, side);
        if (bestCover < 0.0f || cover < bestCover) {
            best = r;
            bestCover = cover;
        }
        return cover <= 0.0f;
    };
    // Centred on each side first, then moved along it to either end of the circle, each
    // also slid up or down past what it would cover, by at most half its height.
    for (int shift = 0; shift < 3 && bestCover != 0.0f; ++shift)
        for (int side : order) {
            Rect r{0.0f, 0.0f, size.x, size.y};
            const float along = shift == 0 ? 0.0f : (shift == 1 ? -1.0f : 1.0f);
            if (side == kOver) {
                if (shift != 0) continue;
                r.x = c.x - size.x * 0.5f;
                r.y = c.y - size.y * 0.5f;
            } else if (side <= 1) {
                if (shift != 0 && size.y * 0.5f <= radius) continue;
                r.x = side == 0 ? c.x + radius + gap : c.x - radius - gap - size.x;
                r.y = c.y - size.y * 0.5f + along * std::max(0.0f, size.y * 0.5f - radius);
            } else {
                if (shift != 0 && size.x * 0.5f <= radius) continue;
                r.x = c.x - size.x * 0.5f + along * std::max(0.0f, size.x * 0.5f - radius);
                r.y = side == 2 ? c.y + radius + gap : c.y - radius - gap - size.y;
            }
            r = onScreen(r);
            if (consider(r, side)) break;
            for (const Rect& o : obstacles) {
                if (overlapArea(r, o) <= 0.0f) continue;
                for (const float y : {o.y + o.h + gap, o.y - gap - r.h}) {
                    if (std::fabs(y - r.y) > size.y * 0.5f) continue;
                    Rect slid = r;
                    slid.y = y;
                    slid = onScreen(slid);
                    if (consider(slid, side)) break;
                }
                // Beside the object, also further out, by at most half its width.
                const float x = side == kLeft ? o.x - gap - r.w : o.x + o.w + gap;
                const bool outwards = side == kLeft ? x < r.x : x > r.x;
                if ((side == kLeft || side == kRight) && outwards &&
                    std::fabs(x - r.x) <= size.x * 0.5f && bestCover > 0.0f) {
                    Rect slid = r;
                    slid.x = x;
                    slid = onScreen(slid);
                    if (consider(slid, side)) break;
                }
                if (bestCover <= 0.0f) break;
            }
            if (bestCover <= 0.0f) break;
        }
    if (covered) *covered = bestCover;
    return best;
}

void MapLabelsScript::update(float dt) {
    GalaxyState& game = GalaxyState::of(*this);
    CamScript* rig = game.cam;
    // The planets of the system in view are the targets there: finger-wide areas for them,
    // set again only when the view changes.
    int inView = -1;
    for (int k = 0; k < kSystems; ++k)
        if (rig && systems[k] && rig->currentSystem == systems[k] && !rig->currentStation)
            inView = k;
    if (inView != floorsView_) {
        floorsView_ = inView;
        for (int k = 0; k < kSystems; ++k)
            for (StationScript* st : stations[k])
                if (Tappable* t = st ? st->gameObject()->get<Tappable>() : nullptr)
                    t->minRadiusDp = k == inView ? kMinTapRadiusDp : 0.0f;
    }
    GameObject* camera = rig ? rig->gameObject() : nullptr;
    if (!camera || !camera->get<Camera>()) {
        hideAll();
        return;
    }
    const CamScript::CamLevel level = rig->level();
    const bool mapLevel =
        level == CamScript::CamLevel::Galaxy || level == CamScript::CamLevel::StarSystem;
    // At a planet, and on the way to one, nothing here looks at the display.
    if (mapLevel || viewOf(rig->currentPoint) >= 0) {
        displayObstacles(display_);
        // Digested once for both keys that follow it.
        Digest d;
        for (const Rect& r : display_) d.add(r);
        displayKey_ = d.h;
    }
    frameCamera(dt, *rig, *camera);
    const bool resting = rig->counter >= 1.0f;
    // A hint over the map is drawn over the tags too: they wait, as for a dialog.
    if (!resting || game.HasDialog || !mapLevel || !panels_.empty()) {
        hideAll();
        return;
    }
    // Placed again only when something they follow changed: a tag stays where it is while
    // the ships' markers pass by.
    // 0 for the galaxy, a system's key, -1 at a planet.
    int view = -1;
    if (level == CamScript::CamLevel::Galaxy) view = 0;
    if (level == CamScript::CamLevel::StarSystem && rig->currentSystem)
        view = rig->currentSystem->Key;
    // The mothership's marker, once it stands still: markers of the last GUI pass are kept
    // clear where the tags are placed, yet the first frame after a dialog has none, and a
    // tag placed then would stay under the parked ship's pin.
    Rect marker{0.0f, 0.0f, -1.0f, -1.0f};
    for (const GuiDraw& g : platform().guiDraws)
        if (g.texture == kShipMarker) marker = g.rect;
    // Still: within a pixel of last frame's place (a parked ship bobs a little); taken as its
    // place when it stands a few pixels from the last one, so the bobbing moves no tag.
    auto near = [](const Rect& a, const Rect& b, float px) {
        return a.w >= 0.0f && b.w >= 0.0f && std::fabs(a.x - b.x) <= px &&
               std::fabs(a.y - b.y) <= px && std::fabs(a.w - b.w) <= px;
    };
    if (near(marker, shipMarker_, 1.0f) && !near(marker, parkedMarker_, 2.0f))
        parkedMarker_ = marker;
    shipMarker_ = marker;
    const std::uint64_t key = inputsKey(view, *camera);
    if (placed_ && key == placedKey_) return;
    placed_ = true;
    placedKey_ = key;
    switch (level) {
        case CamScript::CamLevel::Galaxy:
            for (GameObject* o : tag_planet) show(o, false);
            showGalaxy(*camera);
            break;
        case CamScript::CamLevel::StarSystem:
            for (GameObject* o : tag_system) show(o, false);
            for (GameObject* o : image_systemRing) show(o, false);
            showSystem(*camera, *rig->currentSystem);
            break;
        default:
            hideAll();
            break;
    }
}

int MapLabelsScript::viewOf(const GameObject* slot) const {
    const GalaxyState& game = GalaxyState::of(*this);
    int view = -1;
    if (slot && game.galaxy && slot == game.galaxy->camaraSlot) view = 0;
    for (int k = 0; k < kSystems; ++k)
        if (slot && systems[k] && slot == systems[k]->camaraSlot) view = k + 1;
    return view;
}

void MapLabelsScript::frameCamera(float dt, const CamScript& rig, GameObject& camera) {
    Camera& cam = *camera.get<Camera>();
    const GalaxyState& game = GalaxyState::of(*this);
    const GameObject* slot = rig.currentPoint;
    const int view = viewOf(slot);
    // A dialog's buttons are no part of the map's frame: while one is open it stays.
    if (!game.HasDialog) {
        Digest d;
        const Platform& p = platform();
        d.word(static_cast<std::uint64_t>(static_cast<std::int64_t>(view)));
        if (slot) {
            const Vec3 at = slot->position();
            const Quat q = slot->rotation();
            for (float f : {at.x, at.y, at.z, q.w, q.x, q.y, q.z}) d.add(f);
        }
        for (float f : {p.screenWidth, p.screenHeight, p.screenDensity}) d.add(f);
        std::uint64_t open = 0;
        for (int k = 0; k < kSystems; ++k)
            if (systems[k] && systems[k]->gameObject()->activeSelf()) open |= std::uint64_t{1} << k;
        d.word(open);
        d.word(displayKey_);
        const std::uint64_t h = d.h;
        if (!lensSet_ || h != framingKey_) {
            framingKey_ = h;
            lensTarget_ = view >= 0 && slot ? fitView(view, *slot, camera) : LensSetting{};
        }
    }
    // Once met, nothing moves until the framing changes.
    if (lensSet_ && cam.lensZoom == lensTarget_.zoom && cam.lensShift.x == lensTarget_.shift.x &&
        cam.lensShift.y == lensTarget_.shift.y)
        return;
    // Towards the framing at a rate, and at least at a pace, so it is met in a short time.
    const float step = std::max(0.0f, dt);
    const float follow = lensSet_ ? 1.0f - std::exp(-LENS_RATE * step) : 1.0f;
    lensSet_ = true;
    auto towards = [&](float& value, float target) {
        const float d = target - value;
        const float move = std::max(std::fabs(d) * follow, LENS_PACE * step);
        value = std::fabs(d) <= move ? target : value + std::copysign(move, d);
    };
    towards(cam.lensZoom, lensTarget_.zoom);
    towards(cam.lensShift.x, lensTarget_.shift.x);
    towards(cam.lensShift.y, lensTarget_.shift.y);
}

LensSetting MapLabelsScript::fitView(int view, const GameObject& slot,
                                     const GameObject& camera) const {
    const Platform& p = platform();
    const float w = p.screenWidth, h = p.screenHeight;
    const Camera* cam = camera.get<Camera>();
    if (!cam || w <= 0.0f || h <= 0.0f) return {};
    const float dp = pxPerDp();
    const bool sideways = w > h;
    // Seen from the slot the camera rests at, without a lens.
    const glm::mat4 proj = glm::perspective(glm::radians(view::verticalFov(*cam, w / h)), w / h,
                                            cam->nearPlane, cam->farPlane);
    const glm::mat4 look = view::viewMatrix(slot);
    auto toScreen = [&](Vec3 world, Vec2& out) {
        const glm::vec4 eye = look * glm::vec4(world, 1.0f);
        if (-eye.z <= 0.0f) return false;
        const glm::vec4 clip = proj * eye;
        out = Vec2{(clip.x / clip.w * 0.5f + 0.5f) * w, h - (clip.y / clip.w * 0.5f + 0.5f) * h};
        return true;
    };
    Framing f;
    f.screenW = w;
    f.screenH = h;
    f.obstacles = display_;
    f.edge = kEdgeDp * dp;
    // What stands at the top (the balance, the corner buttons) is a band across the screen:
    // the view keeps below it rather than squeezing past its side.
    const float top = p.safeArea.top + f.edge * 2.0f;
    for (Rect& r : f.obstacles)
        if (r.y <= top) {
            r.w = w;
            r.x = 0.0f;
        }
    // The galaxy upright stays as composed where it is clear; a star system is brought into
    // the room the display leaves, which upright is the band between the top and the bottom
    // rows of buttons.
    f.keepIfClear = !sideways && view == 0;
    if (!sideways && view > 0) {
        float below = 0.0f, above = h;
        for (const Rect& r : f.obstacles) {
            if (r.y <= top)
                below = std::max(below, r.y + r.h);
            else if (r.y + r.h * 0.5f > h * 0.5f)
                above = std::min(above, r.y);
        }
        if (above > below) f.free = Rect{0.0f, below, w, above - below};
    }
    // Sideways a star system's planets take the middle of the screen's free part: the band
    // below the top bar, between the columns of buttons at the sides.
    if (sideways && view > 0) {
        float left = 0.0f, right = w, below = 0.0f;
        for (const Rect& r : f.obstacles) {
            if (r.y <= top)
                below = std::max(below, r.y + r.h);
            else if (r.x + r.w * 0.5f < w * 0.5f)
                left = std::max(left, r.x + r.w);
            else
                right = std::min(right, r.x);
        }
        if (right > left && h > below) f.free = Rect{left, below, right - left, h - below};
    }
    // In the labels' dp: where a desktop draws them larger than its pixel-a-dp, they need that
    // room.
    const float tapFloor = kMinTapRadiusDp * std::max(dp, p.screenDensity);
    const float padX = kPadXDp * dp;
    float widest = 0.0f;
    if (view == 0) {
        for (int k = 0; k < kSystems; ++k) {
            const GameObject* o = systems[k] ? systems[k]->gameObject() : nullptr;
            Vec2 at;
            if (!o || !toScreen(o->position(), at)) continue;
            // Locked systems are no targets; they only stay on the screen.
            const bool open = o->activeSelf();
            if (open)
                f.targets.push_back({at, tapFloor});
            else
                f.anchors.push_back(at);
            const std::string& name = label_systemName[k] ? label_systemName[k]->text : "";
            const float nameW =
                textBox(name, NAME_DP * dp, true).x + (open ? 0.0f : (LOCK_DP + 4.0f) * dp);
            const float lineW =
                textBox(open ? enterText(p) : lockedText(p, "Planet  A-2", 2), TEXT_DP * dp, false)
                    .x;
            widest = std::max(widest, std::max(nameW, lineW));
        }
    } else {
        const StarSystemScript* sys = systems[view - 1];
        if (!sys) return {};
        Vec2 sun;
        if (toScreen(sys->gameObject()->position(), sun)) {
            f.anchors.push_back(sun);
            // Its disc and the bright inner part of its glow stay on the screen too (a sun
            // model is a sphere one unit across, scaled).
            constexpr float kWithGlow = 1.5f;
            float radius = 0.0f;
            Vec2 edge;
            if (const GameObject* model = sys->gameObject()->findChild("Sun"))
                if (toScreen(model->position() + slot.right() * (0.5f * model->worldScale()), edge))
                    radius = kWithGlow * glm::distance(edge, sun);
            f.anchorRadii.push_back(radius);
        }
        for (const StationScript* st : stations[view - 1]) {
            Vec2 at;
            if (!st || !toScreen(st->gameObject()->position(), at)) continue;
            f.targets.push_back({at, tapFloor});
            widest = std::max(widest, textBox(st->UniqueName, PLANET_NAME_DP * dp, true).x);
        }
    }
    // Sideways the tags stand beside their objects: the outermost need room outside.
    if (sideways) f.sideRoom = widest + 2.0f * padX + GAP_DP * dp + f.edge;
    return frameView(f);
}

void MapLabelsScript::showGalaxy(GameObject& camera) {
    const Platform& p = platform();
    const float dp = pxPerDp();
    const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
    const Rect screen{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    keepClearOfDisplay(obstacles_);
    // The ships' markers of the last GUI pass, as they stand now.
    for (const GuiDraw& d : p.guiDraws) obstacles_.push_back(d.rect);

    struct Spot {
        bool visible = false;
        bool open = false;
        Vec2 centre{0.0f};
        float radius = 0.0f;
    };
    std::array<Spot, kSystems> spots{};
    for (int i = 0; i < kSystems; ++i) {
        const StarSystemScript* sys = systems[i];
        const GameObject* o = sys ? sys->gameObject() : nullptr;
        const Tappable* t = o ? o->get<Tappable>() : nullptr;
        TapArea area;
        if (!t || !tapAreaOf(*t, camera, p, area) || !screen.contains(area.centre)) continue;
        Spot& s = spots[i];
        s.visible = true;
        // The galaxy's own record: a system is open exactly while it is shown.
        s.open = o->activeSelf();
        s.centre = area.centre;
        // An open system's ring stays free; a locked one is no target, so only the middle
        // of its glow is kept clear when its tag does not lie over it.
        s.radius = s.open ? area.radius : kLockedPlaceDp * dp;
        if (s.open) obstacles_.push_back(around(s.centre, s.radius));
        show(image_systemRing[i], s.open);
        if (s.open) setRect(image_systemRing[i], around(s.centre, s.radius));
    }

    const float nameFont = NAME_DP * dp, textFont = TEXT_DP * dp;
    const float padX = kPadXDp * dp, padY = kPadYDp * dp;
    const float lockSide = LOCK_DP * dp, lockGap = 4.0f * dp;
    const bool sideways = p.screenWidth > p.screenHeight;
    float middle = 0.0f;
    int seen = 0;
    for (const Spot& s : spots)
        if (s.visible) {
            middle += s.centre.x;
            ++seen;
        }
    middle = seen > 0 ? middle / static_cast<float>(seen) : p.screenWidth * 0.5f;
    // A tag's place and its state line, found before any is moved.
    struct Placed {
        Rect rect{};
        std::string state;
        Vec2 stateBox{0.0f};
        Vec2 nameBox{0.0f};
        float lineW = 0.0f;
    };
    auto placeAll = [&](bool lockedFromLast, bool shortest, std::array<Placed, kSystems>& out) {
        std::vector<Rect> taken = obstacles_;
        float total = 0.0f;
        // Open systems first: what the player can do now gets the best place. The locked
        // ones from the first or from the last, whichever leaves less covered.
        for (int pass = 0; pass < 2; ++pass)
            for (int n = 0; n < kSystems; ++n) {
                const int i = pass == 1 && lockedFromLast ? kSystems - 1 - n : n;
                const Spot& s = spots[i];
                if (s.open != (pass == 0) || !s.visible || !tag_system[i]) continue;
                Placed& pl = out[i];
                const std::string& name = label_systemName[i] ? label_systemName[i]->text : "";
                pl.nameBox = textBox(name, nameFont, true);
                pl.lineW = pl.nameBox.x + (s.open ? 0.0f : lockSide + lockGap);
                // Level with the system, towards the middle: the systems' zigzag leaves room
                // there between a system and the next on the other side; where it does not
                // (a wide screen), the outer side. A locked system's tag may cover its place.
                // Sideways the screen is wide and the zigzag narrow: each side's tags go out
                // from it, the left ones left, the right ones right.
                bool right = s.centre.x > p.screenWidth * 0.5f;
                if (sideways) right = s.centre.x < middle;
                std::vector<int> order = right ? std::vector<int>{kLeft, kRight, kBelow, kAbove}
                                               : std::vector<int>{kRight, kLeft, kBelow, kAbove};
                if (!s.open) order.insert(order.begin(), kOver);
                // What opens a locked system takes two lines, or three narrower ones where
                // two find no free place, or a short two, or a short one where none does.
                const StationScript* st = s.open ? nullptr : opener(i + 1);
                const int variants = st ? 4 : 1;
                float cover = -1.0f;
                for (int v = shortest ? variants - 1 : 0; v < variants && cover != 0.0f; ++v) {
                    const std::string text = s.open ? enterText(p)
                                             : st   ? lockedText(p, st->UniqueName, v)
                                                    : std::string();
                    const Vec2 box = textBox(text, textFont, false);
                    const Vec2 size{std::max(pl.lineW, box.x) + 2.0f * padX,
                                    pl.nameBox.y + box.y + 2.0f * padY};
                    float c = 0.0f;
                    const Rect placed = placeBeside(s.centre, s.radius, size, order, taken, &c);
                    if (cover < 0.0f || c < cover) {
                        cover = c;
                        pl.rect = placed;
                        pl.state = text;
                        pl.stateBox = box;
                    }
                }
                total += std::max(0.0f, cover);
                taken.push_back(pl.rect);
            }
        return total;
    };
    // Where neither order finds room for all, every locked tag takes its shortest text.
    std::array<Placed, kSystems> places{}, other{};
    float cover = placeAll(false, false, places);
    for (int attempt = 0; attempt < 3 && cover > 0.0f; ++attempt) {
        const float c = placeAll(attempt != 1, attempt > 0, other);
        if (c < cover) {
            cover = c;
            places = other;
        }
    }
    for (int i = 0; i < kSystems; ++i) {
        const Spot& s = spots[i];
        if (!s.visible || !tag_system[i]) {
            show(tag_system[i], false);
            show(image_systemRing[i], false);
            continue;
        }
        const Placed& pl = places[i];
        const Rect r = pl.rect;
        obstacles_.push_back(r);
        show(tag_system[i], true);
        setRect(tag_system[i], r);
        // The name line: the lock, then the name, together in the middle.
        const float lineX = r.x + (r.w - pl.lineW) * 0.5f;
        show(image_systemLock[i], !s.open);
        if (!s.open)
            setRect(image_systemLock[i],
                    Rect{lineX, r.y + padY + (pl.nameBox.y - lockSide) * 0.5f, lockSide, lockSide});
        if (TextLabel* l = label_systemName[i]) {
            setRect(l->gameObject(),
                    Rect{lineX + pl.lineW - pl.nameBox.x, r.y + padY, pl.nameBox.x, pl.nameBox.y});
            if (scale > 0.0f) l->fontSize = nameFont / scale;
            l->color = s.open ? NAME_OPEN : NAME_LOCKED;
        }
        if (TextLabel* l = label_systemState[i]) {
            setRect(l->gameObject(),
                    Rect{r.x + padX, r.y + padY + pl.nameBox.y, r.w - 2.0f * padX, pl.stateBox.y});
            setText(l, pl.state, textFont);
            l->color = s.open ? STATE_OPEN : STATE_LOCKED;
        }
    }
}

void MapLabelsScript::showSystem(GameObject& camera, const StarSystemScript& system) {
    const Platform& p = platform();
    const float dp = pxPerDp();
    const Rect screen{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    const int k = system.Key;
    if (k < 1 || k > kSystems) {
        for (GameObject* o : tag_planet) show(o, false);
        return;
    }
    keepClearOfDisplay(obstacles_);
    // The ships' markers of the last GUI pass, as they stand now.
    for (const GuiDraw& d : p.guiDraws) obstacles_.push_back(d.rect);

    std::array<TapArea, kPlanets> areas{};
    std::array<bool, kPlanets> visible{};
    std::array<float, kPlanets> drawn{};  // the planets' spheres as drawn, pixels
    const Camera* cam = camera.get<Camera>();
    for (int i = 0; i < kPlanets; ++i) {
        const StationScript* st = stations[k - 1][i];
        const Tappable* t = st ? st->gameObject()->get<Tappable>() : nullptr;
        visible[i] = t && tapAreaOf(*t, camera, p, areas[i]) && screen.contains(areas[i].centre);
        if (!visible[i]) continue;
        obstacles_.push_back(around(areas[i].centre, areas[i].radius));
        // The planet's model: a sphere one unit across, scaled.
        for (const GameObject* c : st->gameObject()->children())
            if (const Model* look = c->get<Model>(); look && look->mesh == "planet" && cam)
                drawn[i] =
                    projectedRadius(0.5f * c->worldScale(),
                                    distance(c->position(), camera.position()), p.screenHeight,
                                    view::verticalFov(*cam, p.screenWidth / p.screenHeight)) *
                    cam->lensZoom;
    }

    // Each tag's size, then the places: from the first planet or from the last, whichever
    // leaves less covered.
    const float nameFont = PLANET_NAME_DP * dp, badgeFont = BADGE_DP * dp;
    const float padX = kPadXDp * dp, padY = kPadYDp * dp;
    std::array<Vec2, kPlanets> sizes{};
    for (int i = 0; i < kPlanets; ++i) {
        const StationScript* st = stations[k - 1][i];
        if (!visible[i] || !tag_planet[i]) continue;
        const Vec2 nameBox = textBox(st->UniqueName, nameFont, true);
        Vec2 badgeBox{0.0f};
        if (st->HasStation && label_station[i])
            badgeBox = textBox(label_station[i]->text, badgeFont, true) +
                       Vec2{2.0f * kBadgePadXDp * dp, 2.0f * kBadgePadYDp * dp};
        const float gapY = st->HasStation ? 3.0f * dp : 0.0f;
        sizes[i] = Vec2{std::max(nameBox.x, badgeBox.x) + 2.0f * padX,
                        nameBox.y + gapY + badgeBox.y + 2.0f * padY};
    }
    auto placeAll = [&](bool fromLast, std::array<Rect, kPlanets>& out) {
        std::vector<Rect> taken = obstacles_;
        float total = 0.0f;
        for (int n = 0; n < kPlanets; ++n) {
            const int i = fromLast ? kPlanets - 1 - n : n;
            if (!visible[i] || !tag_planet[i]) continue;
            // Away from the middle first: the planets' zigzag leaves the outer sides free.
            const std::vector<int> order = areas[i].centre.x > p.screenWidth * 0.5f
                                               ? std::vector<int>{kRight, kBelow, kAbove, kLeft}
                                               : std::vector<int>{kLeft, kBelow, kAbove, kRight};
            rivals_.clear();
            for (int j = 0; j < kPlanets; ++j)
                if (j != i && visible[j]) rivals_.push_back(areas[j].centre);
            float cover = 0.0f;
            out[i] = placeBeside(areas[i].centre, areas[i].radius, sizes[i], order, taken, &cover,
                                 &rivals_);
            // Where the planets stand too close for that, beside the planet as drawn: the
            // tag takes no taps, so over its own finger-wide area it hides nothing.
            if (cover > 0.0f && drawn[i] > 0.0f) {
                near_ = taken;
                const Rect own = around(areas[i].centre, areas[i].radius);
                std::erase_if(near_, [&own](const Rect& r) {
                    return r.x == own.x && r.y == own.y && r.w == own.w && r.h == own.h;
                });
                float closeCover = 0.0f;
                const Rect close = placeBeside(areas[i].centre, drawn[i], sizes[i], order, near_,
                                               &closeCover, &rivals_);
                if (closeCover < cover) {
                    cover = closeCover;
                    out[i] = close;
                }
            }
            total += std::max(0.0f, cover);
            taken.push_back(out[i]);
        }
        return total;
    };
    std::array<Rect, kPlanets> places{}, fromLast{};
    const float coverFirst = placeAll(false, places);
    if (coverFirst > 0.0f && placeAll(true, fromLast) < coverFirst) places = fromLast;

    for (int i = 0; i < kPlanets; ++i) {
        const StationScript* st = stations[k - 1][i];
        GameObject* tag = tag_planet[i];
        if (!visible[i] || !tag) {
            show(tag, false);
            continue;
        }
        const Vec2 nameBox = textBox(st->UniqueName, nameFont, true);
        TextLabel* badgeLabel = label_station[i];
        Vec2 badgeBox{0.0f};
        if (st->HasStation && badgeLabel)
            badgeBox = textBox(badgeLabel->text, badgeFont, true) +
                       Vec2{2.0f * kBadgePadXDp * dp, 2.0f * kBadgePadYDp * dp};
        const float gapY = st->HasStation ? 3.0f * dp : 0.0f;
        const Rect r = places[i];
        obstacles_.push_back(r);
        show(tag, true);
        setRect(tag, r);
        if (label_planetName[i]) {
            setRect(label_planetName[i]->gameObject(),
                    Rect{r.x + padX, r.y + padY, r.w - 2.0f * padX, nameBox.y});
            setText(label_planetName[i], st->UniqueName, nameFont);
        }
        if (badge_station[i]) {
            show(badge_station[i], st->HasStation);
            if (st->HasStation) {
                const Rect b{r.x + (r.w - badgeBox.x) * 0.5f, r.y + padY + nameBox.y + gapY,
                             badgeBox.x, badgeBox.y};
                setRect(badge_station[i], b);
                if (badgeLabel)
                    badgeLabel->fontSize =
                        badgeFont / Canvas::scaleFor(p.screenWidth, p.screenHeight);
            }
        }
    }
}

}  // namespace vantorum
