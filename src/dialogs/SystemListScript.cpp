/*
 * Keeps the rows of one star system in step with its stations and handles taps on them. Binding
 * looks up the four planet slots once and keeps the pointers, which the per-frame refresh, the
 * click handlers and SystemListPanel then read. A slot that was not found stays null, and both
 * refreshRow and flyTo accept that.
 */
#include "dialogs/SystemListScript.h"

#include <string>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

StationScript* findStation(StarSystemScript* system, const char* childName) {
    if (!system || !system->gameObject()) return nullptr;
    GameObject* child = system->gameObject()->findChild(childName);
    StationScript* station = child ? child->get<StationScript>() : nullptr;
    // Reached both when the child is missing and when it carries no StationScript.
    if (!station)
        logLine(std::string("SystemListScript: star system '") + system->gameObject()->name() +
                "' has no planet slot " + childName);
    return station;
}

}  // namespace

void SystemListScript::start() {
    bind();
}

void SystemListScript::bind() {
    if (bound_) return;
    // Set before the lookups, so a failed bind is not retried and logs its messages once, although
    // the panel calls bind() on every update. A star system assigned after this point is not
    // picked up.
    bound_ = true;
    if (!starSystem) {
        logLine("SystemListScript: no star system bound");
        return;
    }
    station1 = findStation(starSystem, "Planet1");
    station2 = findStation(starSystem, "Planet2");
    station3 = findStation(starSystem, "Planet3");
    station4 = findStation(starSystem, "Planet4");
}

void SystemListScript::update(float) {
    refreshRow(station1, button1, text_station1, text_planet1);
    refreshRow(station2, button2, text_station2, text_planet2);
    refreshRow(station3, button3, text_station3, text_planet3);
    refreshRow(station4, button4, text_station4, text_planet4);
}

void SystemListScript::refreshRow(StationScript* station, GameObject* button,
                                  TextLabel* stationText, TextLabel* planetText) {
    // A slot missing from the star system lists nothing.
    const bool built = station && station->HasStation;
    if (button) button->setActive(built);
    // Leaves before station is read, since it may be null here. A hidden row keeps its old texts
    // until its station is built.
    if (!built) return;
    const Culture culture = platform().culture();
    if (stationText) stationText->text = "★ " + numtext::n0(station->stationCargo, culture);
    if (planetText) planetText->text = "★ " + numtext::n0(station->planetCargo, culture);
}

// A null station does nothing at all, so the dialogs stay open. Without a camera the sound and the
// closing still happen.
void SystemListScript::flyTo(StationScript* station) {
    if (!station) return;
    const GalaxyState& g = GalaxyState::of(*this);
    if (g.cam) g.cam->MoveTo(station->camaraSlot);
    if (GuiScript* gui = g.gui) {
        if (gui->audio_move) gui->audio_move->play();
        gui->CloseDialogs();
    }
}

void SystemListScript::Click_Station1() {
    flyTo(station1);
}
void SystemListScript::Click_Station2() {
    flyTo(station2);
}
void SystemListScript::Click_Station3() {
    flyTo(station3);
}
void SystemListScript::Click_Station4() {
    flyTo(station4);
}

}  // namespace vantorum
