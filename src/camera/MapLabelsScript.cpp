#include "camera/MapLabelsScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TapArea.h"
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

float overlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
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

// Advances of the printable ASCII characters in hundredths of an em, rounded up, of the
// game's faces (DejaVu Sans and its bold; the web build's subset has the same metrics).
constexpr unsigned char kAdvanceRegular[95] = {
    32, 41, 46, 84, 64, 96, 78, 28, 40,  40, 50, 84, 32, 37, 32, 34, 64, 64, 64, 64, 64, 64, 64, 64,
    64, 64, 34, 34, 84, 84, 84, 54, 100, 69, 69, 70, 78, 64, 58, 78, 76, 30, 30, 66, 56, 87, 75, 79,
    61, 79, 70, 64, 62, 74, 69, 99, 69,  62, 69, 40, 34, 40, 84, 50, 50, 62, 64, 55, 64, 62, 36, 64,
    64, 28, 28, 58, 28, 98, 64, 62, 64,  64, 42, 53, 40, 64, 60, 82, 60, 60, 53, 64, 34, 64, 84};
constexpr unsigned char kAdvanceBold[95] = {
    35, 46,  53, 84, 70, 101, 88, 31,  46, 46, 53, 84, 38, 42,  38, 37, 70, 70,  70,
    70, 70,  70, 70, 70, 70,  70, 40,  40, 84, 84, 84, 59, 100, 78, 77, 74, 84,  69,
    69, 83,  84, 38, 38, 78,  64, 100, 84, 86, 74, 86, 78, 73,  69, 82, 78, 111, 78,
    73, 73,  46, 37, 46, 84,  50, 50,  68, 72, 60, 72, 68, 44,  72, 72, 35, 35,  67,
    35, 105, 72, 69, 72, 72,  50, 60,  48, 72, 66, 93, 65, 66,  59, 72, 37, 72,  84};
// Letters beyond ASCII (umlauts, the star) are no wider than this.
constexpr float kAdvanceOther = 0.9f;

float advanceOf(unsigned char c, bool bold) {
    if (c >= 0x20 && c < 0x7F)
        return static_cast<float>((bold ? kAdvanceBold : kAdvanceRegular)[c - 0x20]) / 100.0f;
    return kAdvanceOther;
}

}  // namespace

std::string MapLabelsScript::enterText(const Platform& p) {
    return LocalizationScript::IsGerman(p) ? "Zum Betreten tippen" : "Tap to enter";
}

std::string MapLabelsScript::lockedText(const Platform& p, const std::string& planetName,
                                        int variant) {
    const bool narrow = variant == 1;
    if (variant >= 2)
        return (LocalizationScript::IsGerman(p) ? "Station auf\n" : "Station on\n") + planetName;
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

Vec2 MapLabelsScript::textBox(const std::string& text, float fontPx, bool bold) {
    // A little to spare for the outline and for rounding.
    constexpr float kSpare = 1.04f;
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
        } else if ((c & 0xC0u) != 0x80u) {  // one per code point
            line += advanceOf(c, bold);
        }
    }
    widest = std::max(widest, line);
    return Vec2{widest * kSpare * fontPx, static_cast<float>(lines) * LINE_HEIGHT * fontPx};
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
    if (!object) return;
    Widget* w = object->get<Widget>();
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

void MapLabelsScript::setText(TextLabel* label, const std::string& text, float fontPx) const {
    if (!label) return;
    const Platform& p = platform();
    const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
    if (label->text != text) label->text = text;
    if (scale > 0.0f) label->fontSize = fontPx / scale;
}

void MapLabelsScript::hideAll() {
    placed_ = false;
    for (GameObject* o : tag_system) show(o, false);
    for (GameObject* o : image_systemRing) show(o, false);
    for (GameObject* o : tag_planet) show(o, false);
}

void MapLabelsScript::displayObstacles(std::vector<Rect>& out) const {
    // The display's buttons and bars; panels that cover much of the screen (dialogs, the
    // hint) are drawn over the tags anyway.
    out.clear();
    const Platform& p = platform();
    const float big = p.screenWidth * p.screenHeight * 0.25f;
    for (const Widget* w : scene().findAll<Widget>()) {
        const GameObject* o = w->gameObject();
        if (!w->blocksTaps || o->pendingDestroy() || below(o, root)) continue;
        const Rect r = widgets::screenRect(*o, p.screenWidth, p.screenHeight);
        if (r.w <= 0.0f || r.h <= 0.0f || r.w * r.h >= big) continue;
        out.push_back(r);
    }
}

std::uint64_t MapLabelsScript::inputsKey(int view, const GameObject& camera) const {
    // FNV-1a over everything the tags' places and texts follow.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixFloat = [&mix](float f) { mix(&f, sizeof f); };
    mix(&view, sizeof view);
    const Vec3 at = camera.position();
    const Quat q = camera.rotation();
    for (float f : {at.x, at.y, at.z, q.w, q.x, q.y, q.z}) mixFloat(f);
    const Platform& p = platform();
    for (float f : {p.screenWidth, p.screenHeight, p.screenDensity}) mixFloat(f);
    for (int k = 0; k < kSystems; ++k) {
        const bool open = systems[k] && systems[k]->gameObject()->activeSelf();
        mix(&open, sizeof open);
        for (const StationScript* st : stations[k]) {
            const bool built = st && st->HasStation;
            mix(&built, sizeof built);
        }
    }
    for (const Rect& r : display_)
        for (float f : {r.x, r.y, r.w, r.h}) mixFloat(f);
    return h;
}

Rect MapLabelsScript::placeBeside(Vec2 c, float radius, Vec2 size, const std::vector<int>& order,
                                  const std::vector<Rect>& obstacles, float* covered) const {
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
                if (bestCover <= 0.0f) break;
            }
            if (bestCover <= 0.0f) break;
        }
    if (covered) *covered = bestCover;
    return best;
}

void MapLabelsScript::update(float) {
    GalaxyState& game = GalaxyState::of(*this);
    CamScript* rig = game.cam;
    // The planets of the system in view are the targets there: finger-wide areas for them.
    for (int k = 0; k < kSystems; ++k) {
        const bool inView =
            rig && systems[k] && rig->currentSystem == systems[k] && !rig->currentStation;
        for (StationScript* st : stations[k])
            if (Tappable* t = st ? st->gameObject()->get<Tappable>() : nullptr)
                t->minRadiusDp = inView ? kMinTapRadiusDp : 0.0f;
    }
    GameObject* camera = rig ? rig->gameObject() : nullptr;
    const bool resting = rig && rig->counter >= 1.0f;
    if (!camera || !camera->get<Camera>() || !resting || game.HasDialog) {
        hideAll();
        return;
    }
    // Placed again only when something they follow changed: a tag stays where it is while
    // the ships' markers pass by.
    const CamScript::CamLevel level = rig->level();
    // 0 for the galaxy, a system's key, -1 at a planet.
    int view = -1;
    if (level == CamScript::CamLevel::Galaxy) view = 0;
    if (level == CamScript::CamLevel::StarSystem && rig->currentSystem)
        view = rig->currentSystem->Key;
    displayObstacles(display_);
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

void MapLabelsScript::showGalaxy(GameObject& camera) {
    const Platform& p = platform();
    const float dp = pxPerDp();
    const float scale = Canvas::scaleFor(p.screenWidth, p.screenHeight);
    const Rect screen{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    obstacles_ = display_;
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
    // Open systems first, from the first: what the player can do now gets the best place.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kSystems; ++i) {
            const Spot& s = spots[i];
            if (s.open != (pass == 0)) continue;
            if (!s.visible || !tag_system[i]) {
                show(tag_system[i], false);
                show(image_systemRing[i], false);
                continue;
            }
            const std::string& name = label_systemName[i] ? label_systemName[i]->text : "";
            const Vec2 nameBox = textBox(name, nameFont, true);
            const float lineW = nameBox.x + (s.open ? 0.0f : lockSide + lockGap);
            // Level with the system, towards the middle: the systems' zigzag leaves room
            // there between a system and the next on the other side; where it does not (a
            // wide screen), the outer side. A locked system's tag may cover its place.
            const bool right = s.centre.x > p.screenWidth * 0.5f;
            std::vector<int> order = right ? std::vector<int>{kLeft, kRight, kBelow, kAbove}
                                           : std::vector<int>{kRight, kLeft, kBelow, kAbove};
            if (!s.open) order.insert(order.begin(), kOver);
            // What opens a locked system takes two lines, or three narrower ones where two
            // find no free place, or a short two where neither does.
            const StationScript* st = s.open ? nullptr : opener(i + 1);
            const int variants = st ? 3 : 1;
            std::string state;
            Vec2 stateBox{0.0f};
            Rect r{};
            float cover = -1.0f;
            for (int v = 0; v < variants && cover != 0.0f; ++v) {
                const std::string text = s.open ? enterText(p)
                                         : st   ? lockedText(p, st->UniqueName, v)
                                                : std::string();
                const Vec2 box = textBox(text, textFont, false);
                const Vec2 size{std::max(lineW, box.x) + 2.0f * padX,
                                nameBox.y + box.y + 2.0f * padY};
                float c = 0.0f;
                const Rect placed = placeBeside(s.centre, s.radius, size, order, obstacles_, &c);
                if (cover < 0.0f || c < cover) {
                    cover = c;
                    r = placed;
                    state = text;
                    stateBox = box;
                }
            }
            obstacles_.push_back(r);
            show(tag_system[i], true);
            setRect(tag_system[i], r);
            // The name line: the lock, then the name, together in the middle.
            const float lineX = r.x + (r.w - lineW) * 0.5f;
            show(image_systemLock[i], !s.open);
            if (!s.open)
                setRect(image_systemLock[i], Rect{lineX, r.y + padY + (nameBox.y - lockSide) * 0.5f,
                                                  lockSide, lockSide});
            if (TextLabel* l = label_systemName[i]) {
                setRect(l->gameObject(),
                        Rect{lineX + lineW - nameBox.x, r.y + padY, nameBox.x, nameBox.y});
                if (scale > 0.0f) l->fontSize = nameFont / scale;
                l->color = s.open ? NAME_OPEN : NAME_LOCKED;
            }
            if (TextLabel* l = label_systemState[i]) {
                setRect(l->gameObject(),
                        Rect{r.x + padX, r.y + padY + nameBox.y, r.w - 2.0f * padX, stateBox.y});
                setText(l, state, textFont);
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
    obstacles_ = display_;
    // The ships' markers of the last GUI pass, as they stand now.
    for (const GuiDraw& d : p.guiDraws) obstacles_.push_back(d.rect);

    std::array<TapArea, kPlanets> areas{};
    std::array<bool, kPlanets> visible{};
    for (int i = 0; i < kPlanets; ++i) {
        const StationScript* st = stations[k - 1][i];
        const Tappable* t = st ? st->gameObject()->get<Tappable>() : nullptr;
        visible[i] = t && tapAreaOf(*t, camera, p, areas[i]) && screen.contains(areas[i].centre);
        if (visible[i]) obstacles_.push_back(around(areas[i].centre, areas[i].radius));
    }

    for (int i = 0; i < kPlanets; ++i) {
        const StationScript* st = stations[k - 1][i];
        GameObject* tag = tag_planet[i];
        if (!visible[i] || !tag) {
            show(tag, false);
            continue;
        }
        const float nameFont = PLANET_NAME_DP * dp, badgeFont = BADGE_DP * dp;
        const float padX = kPadXDp * dp, padY = kPadYDp * dp;
        const Vec2 nameBox = textBox(st->UniqueName, nameFont, true);
        TextLabel* badgeLabel = label_station[i];
        Vec2 badgeBox{0.0f};
        if (st->HasStation && badgeLabel) {
            badgeBox = textBox(badgeLabel->text, badgeFont, true);
            badgeBox += Vec2{2.0f * kBadgePadXDp * dp, 2.0f * kBadgePadYDp * dp};
        }
        const float gapY = st->HasStation ? 3.0f * dp : 0.0f;
        const Vec2 size{std::max(nameBox.x, badgeBox.x) + 2.0f * padX,
                        nameBox.y + gapY + badgeBox.y + 2.0f * padY};
        // Away from the middle first: the planets' zigzag leaves the outer sides free.
        const std::vector<int> order = areas[i].centre.x > p.screenWidth * 0.5f
                                           ? std::vector<int>{kRight, kBelow, kAbove, kLeft}
                                           : std::vector<int>{kLeft, kBelow, kAbove, kRight};
        const Rect r = placeBeside(areas[i].centre, areas[i].radius, size, order, obstacles_);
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
