#include "ui/FeedbackScript.h"

#include <algorithm>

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
#include "world/ScreenMarker.h"
#include "world/WorldLabelsScript.h"

namespace vantorum {

namespace {

bool shown(const GameObject* o) {
    return o != nullptr && o->activeInHierarchy();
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
    // The way it rises, as its letters sweep it in screen pixels, moved off the map's tags
    // and the ships' markers by the least: a "+N" on a planet's name or across the
    // mothership's pin reads as neither. (The world's tags make way for it themselves.)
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

void FeedbackScript::PopAtWorld(Vec3 world, double amount) {
    if (GalaxyState::of(*this).HasDialog) return;
    // Not while the display is hidden (a fight): the label would stand still over the
    // fight's view until the display's buttons come back under it.
    if (!gameObject()->activeInHierarchy()) return;
    const Platform& p = platform();
    Vec2 point;
    if (!screenPointOf(scene(), p, world, point)) return;
    if (point.x < 0.0f || point.y < 0.0f || point.x >= p.screenWidth || point.y >= p.screenHeight)
        return;
    PopAt(point, amount);
}

void FeedbackScript::update(float dt) {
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
}

void FeedbackScript::ShowPirateOutcome(bool won, double taken) {
    if (label_pirateOutcome) label_pirateOutcome->text = pirateOutcomeText(platform(), won, taken);
    if (panel_pirateOutcome) panel_pirateOutcome->setActive(true);
    outcomeLeft_ = OUTCOME_SECONDS;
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
