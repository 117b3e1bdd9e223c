#include "ui/FeedbackScript.h"

#include <algorithm>

#include "camera/CamScript.h"
#include "camera/MapLabelsScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/MothershipScript.h"
#include "world/ScreenBodies.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"
#include "world/WorldLabelsScript.h"

namespace vantorum {

namespace {

bool shown(const GameObject* o) {
    return o != nullptr && o->activeInHierarchy();
}

bool below(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

FeedbackScript::~FeedbackScript() {
    GalaxyState& g = GalaxyState::of(*this);
    if (g.feedback == this) g.feedback = nullptr;
}

void FeedbackScript::awake() {
    GalaxyState::of(*this).feedback = this;
    ages_.assign(label_rising.size(), -1.0f);
    origins_.assign(label_rising.size(), Vec2{0.0f});
}

std::string FeedbackScript::risingText(double amount, const Culture& c) {
    // Appended rather than "+" + text: GCC 12 at -O2 warns falsely about the latter.
    std::string out = "+";
    out += numtext::n0(amount, c);
    out += " \u2605";
    return out;
}

std::string FeedbackScript::pirateOutcomeText(const Platform& p, bool won, double taken) {
    const bool de = LocalizationScript::IsGerman(p);
    if (won) return de ? "Die Piraten wurden vertrieben!" : "The pirates were driven off!";
    const std::string amount = "\u2605 " + numtext::n0(taken, p.culture());
    return de ? "Die Piraten haben " + amount + " erbeutet" : "The pirates took " + amount;
}

void FeedbackScript::place(std::size_t i, Vec2 reference) {
    GameObject* o = label_rising[i]->gameObject();
    Widget* w = o->get<Widget>();
    if (!w) return;
    const Vec2 half = (w->offsetMax - w->offsetMin) * 0.5f;
    // Kept whole on the screen: a point near an edge moves the label inward.
    const Platform& p = platform();
    const float scale = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea).scale;
    const Rect area = o->parent() ? widgets::screenRect(*o->parent(), p.screenWidth, p.screenHeight)
                                  : Rect{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    const Vec2 size{area.w / scale, area.h / scale};
    const Vec2 centre{std::clamp(reference.x, half.x, std::max(half.x, size.x - half.x)),
                      std::clamp(reference.y, half.y, std::max(half.y, size.y - half.y))};
    w->anchorMin = w->anchorMax = Vec2{0.0f, 0.0f};
    w->offsetMin = centre - half;
    w->offsetMax = centre + half;
}

void FeedbackScript::PopAt(Vec2 screenPoint, double amount) {
    if (label_rising.empty()) return;
    if (ages_.size() != label_rising.size()) awake();
    // An idle label, or else the one that has risen longest.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < ages_.size(); ++i) {
        if (ages_[i] < 0.0f) {
            pick = i;
            break;
        }
        if (ages_[i] > ages_[pick]) pick = i;
    }
    TextLabel* l = label_rising[pick];
    if (!l) return;
    const Platform& p = platform();
    const float scale = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea).scale;
    GameObject* parent = l->gameObject()->parent();
    const Rect area = parent ? widgets::screenRect(*parent, p.screenWidth, p.screenHeight)
                             : Rect{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    origins_[pick] =
        Vec2{(screenPoint.x - area.x) / scale, (screenPoint.y - area.y) / scale - RISE_START};
    ages_[pick] = 0.0f;
    l->text = risingText(amount, p.culture());
    origins_[pick] = clearOfTags(pick, origins_[pick], area, scale);
    l->color.a = 1.0f;
    place(pick, origins_[pick]);
    l->gameObject()->setActive(true);
}

Vec2 FeedbackScript::clearOfTags(std::size_t i, Vec2 origin, Rect area, float scale) const {
    // The way it rises, as its letters sweep it in screen pixels, moved off the map's tags,
    // the ships' markers and the display's controls by the least: a "+N" on a planet's
    // name, across the mothership's pin or over a button reads as neither. (The world's
    // tags make way for it themselves.)
    const Platform& p = platform();
    const TextLabel* l = label_rising[i];
    const Widget* w = l->gameObject()->get<Widget>();
    if (!w || scale <= 0.0f) return origin;
    std::vector<Rect>& tags = tags_;
    tags.clear();
    auto add = [&](const GameObject* tag) {
        if (tag && tag->activeInHierarchy())
            tags.push_back(widgets::screenRect(*tag, p.screenWidth, p.screenHeight));
    };
    scene().findAll(maps_);
    for (const MapLabelsScript* m : maps_) {
        for (const GameObject* t : m->tag_system) add(t);
        for (const GameObject* t : m->tag_planet) add(t);
    }
    // The markers of the last GUI pass, as they stand now.
    for (const GuiDraw& d : p.guiDraws) tags.push_back(d.rect);
    displayRects(tags);
    const Vec2 letters =
        MapLabelsScript::textBox(p.textMeasure, l->text, l->fontSize * scale, true);
    const Vec2 half = (w->offsetMax - w->offsetMin) * (0.5f * scale);
    const float rise = RISE_HEIGHT * scale;
    const Vec2 start{area.x + origin.x * scale, area.y + origin.y * scale};
    const Rect column{start.x - letters.x * 0.5f, start.y - rise - letters.y * 0.5f, letters.x,
                      rise + letters.y};
    // Where place() keeps the label's centre, as room for the letters' column.
    const Rect room{area.x + half.x - letters.x * 0.5f, area.y + half.y - letters.y * 0.5f,
                    std::max(letters.x, area.w - 2.0f * half.x + letters.x),
                    std::max(column.h, area.h - 2.0f * half.y + letters.y)};
    const float dp = p.screenDensity > 0.0f ? p.screenDensity : 1.0f;
    const Rect clear = WorldLabelsScript::placeClear(column, room, tags, 3.0f * dp);
    const Vec2 moved{clear.x + letters.x * 0.5f, clear.y + clear.h - letters.y * 0.5f};
    return Vec2{(moved.x - area.x) / scale, (moved.y - area.y) / scale};
}

void FeedbackScript::displayRects(std::vector<Rect>& out) const {
    const Platform& p = platform();
    const GameObject* canvas = gameObject();
    auto add = [&](const GameObject* o) {
        if (shown(o) && below(o, canvas))
            out.push_back(widgets::screenRect(*o, p.screenWidth, p.screenHeight));
    };
    scene().findAll(buttons_);
    for (const Button* b : buttons_) add(b->gameObject());
    scene().findAll(toggles_);
    for (const Toggle* t : toggles_) add(t->gameObject());
    add(canvas->findChild("TopBar"));
    if (!gui) return;
    for (const GameObject* stone : gui->stoneIcons) add(stone);
    // The title by its letters: its box spans the room between the navigation buttons.
    const TextLabel* title = gui->label_planetName;
    if (!title || !shown(title->gameObject()) || title->text.empty()) return;
    const Rect box = widgets::screenRect(*title->gameObject(), p.screenWidth, p.screenHeight);
    const float scale = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea).scale;
    const Vec2 letters =
        MapLabelsScript::textBox(p.textMeasure, title->text, title->fontSize * scale, title->bold);
    out.push_back({box.x + (box.w - letters.x) * 0.5f, box.y + (box.h - letters.y) * 0.5f,
                   letters.x, letters.y});
}

void FeedbackScript::placeOutcome() {
    Widget* w = panel_pirateOutcome ? panel_pirateOutcome->get<Widget>() : nullptr;
    if (!w) return;
    if (!outcomeHome_) {
        outcomeHome_ = w->placement();
        outcomeHomeWide_ = w->wide;
    }
    w->anchorMin = outcomeHome_->anchorMin;
    w->anchorMax = outcomeHome_->anchorMax;
    w->offsetMin = outcomeHome_->offsetMin;
    w->offsetMax = outcomeHome_->offsetMax;
    w->wide = outcomeHomeWide_;
    const Platform& p = platform();
    const Rect home = widgets::screenRect(*panel_pirateOutcome, p.screenWidth, p.screenHeight);
    std::vector<Rect>& keep = tags_;
    keep.assign(markers_.begin(), markers_.end());
    displayRects(keep);
    // The models in view as the camera shows them now: it may still glide back from the
    // fight, so the line moves with them until it rests.
    const GameObject* camera = CamScript::mainCameraObject(scene());
    ScreenProjection projection;
    if (camera && projection.take(scene(), p)) {
        scene().findAll(stations_);
        screenBodies(stations_, projection, camera->up(), p.screenWidth, p.screenHeight, bodies_);
        for (const ScreenBody& b : bodies_) b.appendKeepOff(keep);
        // A ship as the sphere it is drawn in: a unit across at its scale.
        auto ship = [&](const GameObject* o) {
            Vec2 c, e;
            if (!shown(o) || !projection.pointOf(o->position(), c) ||
                !projection.pointOf(o->position() + camera->up() * (0.5f * o->worldScale()), e))
                return;
            const float r = length(e - c);
            keep.push_back({c.x - r, c.y - r, 2.0f * r, 2.0f * r});
        };
        // (The pirates' ship is gone by the time the line shows.)
        if (gui && gui->mothership) ship(gui->mothership->gameObject());
    }
    // The world's cargo tags give way to the line a frame later; it keeps off them too where
    // the room allows.
    std::vector<Rect>& all = allRects_;
    all.assign(keep.begin(), keep.end());
    scene().findAll(worlds_);
    for (const WorldLabelsScript* labels : worlds_)
        for (const GameObject* tag : labels->tag_world)
            if (shown(tag)) all.push_back(widgets::screenRect(*tag, p.screenWidth, p.screenHeight));
    const CanvasLayout c = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea);
    const float dp = p.screenDensity > 0.0f ? p.screenDensity : 1.0f;
    const float gap = dp;  // off by a hair: the shapes lie inside their rects
    // The search moves the line off what it meets by small steps; on a crowded view it
    // starts again from the room's top, middle and foot, and the clear place nearest the
    // line's own is taken.
    auto search = [&](Rect box, const std::vector<Rect>& obstacles, Rect& found) {
        auto meets = [&](Rect r) {
            return std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& k) {
                return r.x < k.x + k.w + gap - 0.5f && k.x < r.x + r.w + gap - 0.5f &&
                       r.y < k.y + k.h + gap - 0.5f && k.y < r.y + r.h + gap - 0.5f;
            });
        };
        found = WorldLabelsScript::placeClear(box, c.area, obstacles, gap);
        if (!meets(found)) return true;
        float best = -1.0f;
        for (const float share : {0.15f, 0.5f, 0.85f})
            for (const float across : {0.0f, 0.5f, 1.0f}) {
                const Rect from{c.area.x + (c.area.w - box.w) * across,
                                c.area.y + (c.area.h - box.h) * share, box.w, box.h};
                const Rect r = WorldLabelsScript::placeClear(from, c.area, obstacles, gap);
                if (meets(r)) continue;
                const float move = length(Vec2{r.x - home.x, r.y - home.y});
                if (best < 0.0f || move < best) {
                    best = move;
                    found = r;
                }
            }
        return best >= 0.0f;
    };
    // Narrower, on its two lines, where the whole width finds no room.
    const float narrow = std::min(home.w, 480.0f * c.scale);
    const Rect slim{home.x + (home.w - narrow) * 0.5f, home.y, narrow, home.h};
    // Else where it stood, if that is still clear of the models and the display: the tags
    // there have had a frame to make way.
    auto stays = [&](Rect& found) {
        if (!outcomeAt_) return false;
        found = *outcomeAt_;
        return std::none_of(keep.begin(), keep.end(), [&](const Rect& k) {
            return found.x < k.x + k.w + gap && k.x < found.x + found.w + gap &&
                   found.y < k.y + k.h + gap && k.y < found.y + found.h + gap;
        });
    };
    Rect clear;
    if (!search(home, all, clear) && !search(slim, all, clear) && !stays(clear) &&
        !search(home, keep, clear) && !search(slim, keep, clear))
        clear = WorldLabelsScript::placeClear(home, c.area, keep, gap);
    outcomeAt_ = clear;
    if (clear.x == home.x && clear.y == home.y && clear.w == home.w) return;
    const Rect parent =
        panel_pirateOutcome->parent()
            ? widgets::screenRect(*panel_pirateOutcome->parent(), p.screenWidth, p.screenHeight)
            : Rect{0.0f, 0.0f, p.screenWidth, p.screenHeight};
    if (c.scale <= 0.0f) return;
    w->anchorMin = w->anchorMax = Vec2{0.0f, 0.0f};
    w->offsetMin = Vec2{clear.x - parent.x, clear.y - parent.y} / c.scale;
    w->offsetMax = w->offsetMin + Vec2{clear.w, clear.h} / c.scale;
    w->wide.reset();
}

void FeedbackScript::PopAtWorld(Vec3 world, double amount) {
    if (GalaxyState::of(*this).HasDialog) return;
    // Not while the display is hidden (a fight) nor while the view still moves (turning
    // back from a fight's, gliding to a slot): the label would stand where the ship no
    // longer is, or over the display's buttons that were hidden when it was placed.
    if (!gameObject()->activeInHierarchy() || viewMoving_) return;
    const Platform& p = platform();
    Vec2 point;
    if (!screenPointOf(scene(), p, world, point)) return;
    if (point.x < 0.0f || point.y < 0.0f || point.x >= p.screenWidth || point.y >= p.screenHeight)
        return;
    PopAt(point, amount);
}

void FeedbackScript::update(float dt) {
    // Whether the view moved since the last frame: a "+N" popped meanwhile would stand where
    // its ship no longer is.
    if (const GameObject* camera = CamScript::mainCameraObject(scene())) {
        const Camera* lens = camera->get<Camera>();
        const View now{camera->position(), camera->rotation(), lens ? lens->lensZoom : 1.0f,
                       lens ? lens->lensShift : Vec2{0.0f}};
        viewMoving_ = !(now == lastView_);
        lastView_ = now;
    }
    for (std::size_t i = 0; i < ages_.size() && i < label_rising.size(); ++i) {
        if (ages_[i] < 0.0f || !label_rising[i]) continue;
        ages_[i] += dt;
        GameObject* o = label_rising[i]->gameObject();
        if (ages_[i] >= RISE_SECONDS) {
            ages_[i] = -1.0f;
            o->setActive(false);
            continue;
        }
        const float t = ages_[i] / RISE_SECONDS;
        place(i, origins_[i] - Vec2{0.0f, RISE_HEIGHT * t});
        label_rising[i]->color.a =
            t < RISE_OPAQUE ? 1.0f
                            : std::max(0.0f, 1.0f - (t - RISE_OPAQUE) / (1.0f - RISE_OPAQUE));
    }
    if (outcomeLeft_ > 0.0f) {
        outcomeLeft_ -= dt;
        if (outcomeLeft_ <= 0.0f && panel_pirateOutcome) panel_pirateOutcome->setActive(false);
    }
    // The markers as the last GUI pass drew them: this frame's pass may not have come to
    // them yet when the line is placed.
    markers_.clear();
    if (outcomeLeft_ > 0.0f)
        for (const GuiDraw& d : platform().guiDraws) markers_.push_back(d.rect);
    // Placed before the world's tags are (they are the canvas's children), so that they
    // make way for it in this frame; placed again once the camera has moved.
    if (outcomeLeft_ > 0.0f && shown(panel_pirateOutcome)) placeOutcome();
}

void FeedbackScript::onGUI() {
    // After every behaviour's update, so the line is placed for the camera as it is drawn.
    if (outcomeLeft_ > 0.0f && shown(panel_pirateOutcome)) placeOutcome();
}

void FeedbackScript::ShowPirateOutcome(bool won, double taken) {
    if (label_pirateOutcome) label_pirateOutcome->text = pirateOutcomeText(platform(), won, taken);
    if (panel_pirateOutcome) panel_pirateOutcome->setActive(true);
    outcomeLeft_ = OUTCOME_SECONDS;
    outcomeAt_.reset();
    if (panel_pirateOutcome) placeOutcome();
}

bool FeedbackScript::otherPanelShown() const {
    return gui &&
           (shown(gui->panel_Dialogs) || shown(gui->panel_Hint) || shown(gui->panel_RateAndShare) ||
            shown(gui->panel_SaveNotice) || shown(gui->panel_idlepoints));
}

bool FeedbackScript::cargoHelpDue() const {
    if (cargoHelpSettled_ || !panel_CargoHelp || GalaxyState::of(*this).stationmultiplier <= 0)
        return false;
    // Not over another panel: it waits until the player has closed what is open.
    return !otherPanelShown();
}

void FeedbackScript::fixedUpdate(float) {
    if (gui && gui->mothership)
        chanceText_.set(label_piratesChance, gui->mothership->getGunChangce(), platform(),
                        [&](std::string& out) {
                            out += LocalizationScript::ChanceToDefeat(platform());
                            out += ": ";
                            out += numtext::integer(gui->mothership->getGunChangce());
                            out += '%';
                        });

    // A panel that opens over it (the welcome back's idle revenue) sends it back until
    // that one is closed: two see-through panels on each other read as one.
    if (shown(panel_CargoHelp) && otherPanelShown()) {
        panel_CargoHelp->setActive(false);
        cargoHelpSettled_ = false;
        return;
    }
    if (!cargoHelpDue()) return;
    const PrefStore* prefs = platform().prefs;
    cargoHelpSettled_ = true;
    if (prefs && prefs->getInt(CARGO_HELP_KEY, 0) != 0) return;
    panel_CargoHelp->setActive(true);
}

void FeedbackScript::Click_CloseCargoHelp() {
    if (panel_CargoHelp) panel_CargoHelp->setActive(false);
    if (gui && gui->audio_click) gui->audio_click->play();
    if (PrefStore* prefs = platform().prefs) {
        prefs->setInt(CARGO_HELP_KEY, 1);
        prefs->save();
    }
}

}  // namespace vantorum
