/*
 * Turns levels and frame time into cargo, prices and label text for one planet slot. Everything
 * rests on awake, which builds the key prefix that load reads and the rank that the formulas scale
 * by. Each update of a built slot then mines into planetCargo, runs the shuttles, lets fire eat
 * stationCargo and only then refreshes the labels, so they show the frame's final amounts. Collect
 * draws on the same stationCargo, and the trigger handlers record who is at the slot.
 */
#include "world/StationScript.h"

#include <cmath>
#include <limits>
#include <string>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "core/WholePart.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"

namespace vantorum {

namespace {

std::string starText(double amount, const Culture& c) {
    return "★ " + numtext::n0(amount, c);
}

}  // namespace

void StationScript::awake() {
    int system = 0;
    if (GameObject* p = gameObject()->parent())
        if (const auto* sys = p->get<StarSystemScript>()) system = sys->Key;
    if (system == 0) logLine("station " + gameObject()->name() + " has no star system above it");

    UniqueID = "STAT-" + std::to_string(system) + "-" + std::to_string(Key) + "-";
    // Each star system takes four ranks in a row: Key 3 in system 2 gives 3 + 8 - 4 = 7.
    costmultiplier = Key + 4 * system - 4;
    load();
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    // The range test keeps the table index within 0 to 7; any other system gets a name without a
    // letter.
    const std::string letter = (system >= 1 && system <= 8) ? kLetters[system - 1] : "";
    UniqueName = "Planet  " + letter + "-" + std::to_string(Key);
}

void StationScript::update(float dt) {
    // Set before the early return, so that the container of an unbuilt slot is hidden too.
    if (container) container->setActive(HasStation && containsCamera);
    if (!HasStation) return;

    timer_fire -= dt;
    timer_party -= dt;

    const GalaxyState& g = GalaxyState::of(*this);
    miningCounter += dt * g.boost * g.GetSpeedMultiplier();
    if (miningCounter > 1.0f) {
        // The excess above 1 is dropped, not carried to the next tick.
        miningCounter = 0.0f;
        const double s =
            calcRate(1, mineLevel1) + calcRate(2, mineLevel2) + calcRate(3, mineLevel3);
        // Three rates near their limit add up to more than an int holds, so the sum is limited
        // again here.
        int n = wholePart(s);
        // Integer division rounds down: a yield of 9 becomes 4 while timer_party runs.
        if (timer_party > 0.0f) n = n / 2;
        planetCargo += n;
    }

    // Stored before the shuttle calls, which work with this frame's duration and boost.
    frameDt_ = dt;
    frameBoost_ = g.boost;
    updateShip1(true);
    updateShip2(true);
    updateShip3(true);

    if (timer_fire > 0.0f) {
        stationCargo -= 1.0;
        if (stationCargo < 0.0) stationCargo = 0.0;
    }

    refreshLabels();
}

void StationScript::refreshLabels() {
    const Culture c = platform().culture();
    const bool sameCulture = c.decimalSeparator == shownCulture_.decimalSeparator &&
                             c.groupSeparator == shownCulture_.groupSeparator;
    // A hidden label is not formatted; NaN has it formatted again the frame it is shown.
    if (label_station && !label_station->gameObject()->activeInHierarchy()) {
        shownStation_ = std::numeric_limits<double>::quiet_NaN();
    } else if (label_station && !(sameCulture && stationCargo == shownStation_)) {
        label_station->text = starText(stationCargo, c);
        shownStation_ = stationCargo;
    }
    if (label_planet && !label_planet->gameObject()->activeInHierarchy()) {
        shownPlanet_ = std::numeric_limits<double>::quiet_NaN();
    } else if (label_planet && !(sameCulture && planetCargo == shownPlanet_)) {
        label_planet->text = starText(planetCargo, c);
        shownPlanet_ = planetCargo;
    }
    // Stored only after both labels were compared, so new separators reach both; a label hidden
    // now is formatted again anyway because of its NaN.
    shownCulture_ = c;
}

// With 50 in store, a space of 40 returns 40 and leaves 10, while a space of 80 returns 50 and
// leaves 0. cargoSpace must not be negative, as subtracting it would add to the store.
double StationScript::Collect(double cargoSpace) {
    if (stationCargo >= cargoSpace) {
        stationCargo -= cargoSpace;
        return cargoSpace;
    }
    const double all = stationCargo;
    stationCargo = 0.0;
    return all;
}

void StationScript::onTriggerEnter(GameObject& other) {
    if (other.tag() == "Mothership") {
        if (auto* ms = other.get<MothershipScript>()) ms->currentStation = this;
    } else if (other.tag() == "MainCamera") {
        containsCamera = true;
        CamScript* cam = other.get<CamScript>();
        // The object tagged as camera may carry no CamScript itself; the galaxy's shared one is
        // used then.
        if (!cam) cam = GalaxyState::of(*this).cam;
        if (cam) cam->currentStation = this;
    }
}

void StationScript::onTriggerExit(GameObject& other) {
    if (other.tag() == "Mothership") {
        if (auto* ms = other.get<MothershipScript>()) ms->currentStation = nullptr;
    } else if (other.tag() == "MainCamera") {
        containsCamera = false;
        CamScript* cam = other.get<CamScript>();
        if (!cam) cam = GalaxyState::of(*this).cam;
        if (cam) cam->currentStation = nullptr;
    }
}

bool StationScript::IsPointerOverUIObject() const {
    const Platform& p = platform();
    return widgets::isPointOverWidget(scene(), p.pointer, p.screenWidth, p.screenHeight);
}

void StationScript::onTap() {
    if (IsPointerOverUIObject()) return;
    CamScript* cam = GalaxyState::of(*this).cam;
    if (!cam) return;
    if (cam->currentStation) return;
    if (GameObject* g = scene().findWithTag("Gui"))
        if (auto* gs = g->get<GuiScript>())
            if (gs->audio_move) gs->audio_move->play();
    cam->MoveTo(camaraSlot);
}

void StationScript::CallForShuttles() {
    GuiScript* gs = GalaxyState::of(*this).gui;
    if (!gs) return;
    if (gs->audio_success) gs->audio_success->play();
    MothershipScript* ms = gs->mothership;
    if (!ms) return;
    auto call = [this](int level, GameObject* ship) {
        if (level <= 0 || !ship) return;
        if (auto* c = ship->get<CollectorShipScript>()) c->SetTarget(this);
    };
    call(ms->transportLevel1, ms->transporer1);
    call(ms->transportLevel2, ms->transporer2);
    call(ms->transportLevel3, ms->transporer3);
}

// ---- formulas ----

double StationScript::calcRate(int mine, std::int64_t level) const {
    // A mine not yet bought yields nothing, not even the 3 added below. Mine 2 at level 3 with
    // rank 4 gives 4 * 8 * 2 = 64, plus 3 = 67.
    if (level < 1) return 0.0;
    double p = static_cast<double>(mine * mine) * powerOfTwo(level);
    p = p * std::sqrt(static_cast<double>(costmultiplier));
    // The 3 is added after the int limit, so the top rate is 2147483650.
    return static_cast<double>(wholePart(p)) + 3.0;
}

double StationScript::calcPrice(int mine, std::int64_t level) const {
    // The first level of mines 2 and 3 has a fixed price, whatever the slot's rank.
    if (mine == 2 && level == 1) return 1500.0;
    if (mine == 3 && level == 1) return 5000.0;
    const double lv = static_cast<double>(level);
    const double a = std::pow(3.0, lv - 1.0) * mine * (lv + 98.0);
    // The rank factor is rounded to float before it is widened, so working it out in double would
    // shift prices slightly. Mine 1 at level 2 with rank 1 costs 3 * 1 * 100 * 1.2^2, about 432.
    const float f = static_cast<float>(costmultiplier) * 0.5f + 0.7f;
    const double fd = f;
    return a * (fd * fd);
}

double StationScript::calcCargo(std::int64_t level) const {
    // Without this test an unbought shuttle would hold 2^0 * 40 = 40.
    if (level <= 0) return 0.0;
    return powerOfTwo(level) * 40.0;
}

double StationScript::calcTransportPrice(std::int64_t level) const {
    // Level 1 costs the same at every rank; later levels grow with its square, so level 2 at rank
    // 3 costs 4 * 102 * 9 = 3672.
    if (level == 1) return 1500.0;
    return (powerOfTwo(level - 1) * 2.0) * (static_cast<double>(level) + 100.0) *
           static_cast<double>(costmultiplier * costmultiplier);
}

double StationScript::getStationCost() const {
    return std::pow(3.0, costmultiplier - 1) * 12000.0;
}

// The sum before the int limit and the halving that update applies, and without boost, so it can
// exceed what a tick adds.
double StationScript::getRateSum() const {
    if (!HasStation) return 0.0;
    return calcRate(1, mineLevel1) + calcRate(2, mineLevel2) + calcRate(3, mineLevel3);
}

// A price equal to p counts as affordable, and one affordable mine is enough.
bool StationScript::CanUpgradeMines(double p) const {
    return calcPrice(1, nextLevel(mineLevel1)) <= p || calcPrice(2, nextLevel(mineLevel2)) <= p ||
           calcPrice(3, nextLevel(mineLevel3)) <= p;
}

bool StationScript::CanUpgradeStation(double p) const {
    return calcTransportPrice(nextLevel(transportLevel1)) <= p ||
           calcTransportPrice(nextLevel(transportLevel2)) <= p ||
           calcTransportPrice(nextLevel(transportLevel3)) <= p;
}

}  // namespace vantorum
