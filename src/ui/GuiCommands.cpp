#include <limits>
#include <string>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Widgets.h"
#include "ui/FrameRate.h"
#include "ui/GuiScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

void play(AudioSource* a) {
    if (a != nullptr) a->play();
}

StationScript* cameraStation() {
    return CamScript::current != nullptr ? CamScript::current->currentStation : nullptr;
}

void moveCamera(GameObject* slot) {
    if (CamScript::current != nullptr && slot != nullptr) CamScript::current->MoveTo(slot);
}

void sendHome(GameObject* ship) {
    if (ship == nullptr) return;
    if (auto* c = ship->get<CollectorShipScript>()) c->SendHome();
}

}  // namespace

void GuiScript::Click_ZoomOut() {
    play(audio_move);
    CamScript* cam = CamScript::current;
    if (cam == nullptr) return;
    if (cam->currentStation != nullptr) {
        GameObject* parent = cam->currentStation->gameObject()->parent();
        auto* system = parent != nullptr ? parent->get<StarSystemScript>() : nullptr;
        if (system != nullptr) moveCamera(system->camaraSlot);
    } else if (cam->currentSystem != nullptr) {
        if (galaxy != nullptr) moveCamera(galaxy->camaraSlot);
    }
}

void GuiScript::Click_ZoomShip() {
    play(audio_move);
    if (mothership != nullptr && mothership->currentStation != nullptr)
        moveCamera(mothership->currentStation->camaraSlot);
}

void GuiScript::Click_Edit_Station() {
    play(audio_click);
    OpenDialog(panel_StationTransports);
}

void GuiScript::Click_Edit_Mines() {
    play(audio_click);
    OpenDialog(panel_PlanetMines);
}

void GuiScript::Click_Edit_Mothership() {
    play(audio_click);
    OpenDialog(panel_Mothership);
}

void GuiScript::Click_Move_Mothership() {
    StationScript* station = cameraStation();
    if (station == nullptr || mothership == nullptr) return;
    play(audio_click);
    const Vec3 p = station->gameObject()->position();
    mothership->target = Vec3{p.x, 4.0f, p.z};
}

void GuiScript::Click_Build_Station() {
    StationScript* station = cameraStation();
    if (station == nullptr || station->HasStation) return;
    const double price = station->getStationCost();
    if (GalaxyScript::points < price) return;
    GalaxyScript::points -= price;
    station->HasStation = true;
    play(audio_success);
    // The count is read from the saved game as it stands; it stops at the int maximum.
    if (GalaxyScript::stationmultiplier < std::numeric_limits<int>::max())
        GalaxyScript::stationmultiplier += 1;
    GalaxyScript::UpdateIdleRate();
    GalaxyScript::Save();
}

void GuiScript::Click_OrderTransport() {
    StationScript* station = cameraStation();
    if (station == nullptr || !station->HasStation) return;
    station->CallForShuttles();
}

void GuiScript::Click_OrderTransportToMS() {
    play(audio_success);
    if (mothership == nullptr) return;
    if (mothership->transportLevel1 > 0) sendHome(mothership->transporer1);
    if (mothership->transportLevel2 > 0) sendHome(mothership->transporer2);
    if (mothership->transportLevel3 > 0) sendHome(mothership->transporer3);
}

void GuiScript::Click_List() {
    play(audio_click);
    OpenDialog(panel_SystemList);
}

void GuiScript::Click_Research() {
    play(audio_click);
    OpenDialog(panel_Research);
}

void GuiScript::Click_Options() {
    play(audio_click);
    refreshUndoImport();
    OpenDialog(panel_Options);
}

void GuiScript::Click_Exit() {
    GalaxyScript::Save();
    triggerNotifictation();
    platform().device->quit();
}

void GuiScript::Click_MusicToggle() {
    const bool on = toggle_music != nullptr && toggle_music->isOn;
    logLine(std::string("Music toggle: ") + (on ? "true" : "false"));
    PrefStore* prefs = platform().prefs;
    prefs->setFloat("MUSIC_VOL", on ? 0.3f : 0.0f);
    prefs->save();
}

void GuiScript::Click_BatterySaverToggle() {
    PrefStore* prefs = platform().prefs;
    framerate::setBatterySaver(*prefs, toggle_batterySaver != nullptr && toggle_batterySaver->isOn);
    prefs->save();
}

void GuiScript::Click_CloseHints() {
    if (panel_Hint != nullptr) panel_Hint->setActive(false);
    play(audio_click);
    if (noticeHoldsIdle_) {
        noticeHoldsIdle_ = false;
        if (GalaxyScript::collectedIdlePoints > 0) ShowIdleDialog();
    }
}

}  // namespace vantorum
