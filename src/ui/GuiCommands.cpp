/*
 * Answers taps on the display's command buttons: moving the camera, opening dialogs, sending
 * ships, building stations, leaving the game and storing the option switches. The handlers that
 * act on a place look up the current station or system in the scene's GalaxyState at the moment of
 * the tap. Where a station, ship or camera is missing, they end with at most a sound. What the
 * switches store in the preferences is picked up later by whoever reads those keys.
 */
#include <limits>
#include <string>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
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

StationScript* cameraStation(const GalaxyState& g) {
    return g.cam != nullptr ? g.cam->currentStation : nullptr;
}

void moveCamera(const GalaxyState& g, GameObject* slot) {
    if (g.cam != nullptr && slot != nullptr) g.cam->MoveTo(slot);
}

void sendHome(GameObject* ship) {
    if (ship == nullptr) return;
    if (auto* c = ship->get<CollectorShipScript>()) c->SendHome();
}

}  // namespace

// Goes out one level: from a station to its system, or from a system to the galaxy. The station is
// tested first, so a system that is also current is not skipped. The system is looked for on the
// parent of the station's object; without one there the camera stays put.
void GuiScript::Click_ZoomOut() {
    play(audio_move);
    const GalaxyState& g = GalaxyState::of(*this);
    CamScript* cam = g.cam;
    if (cam == nullptr) return;
    if (cam->currentStation != nullptr) {
        GameObject* parent = cam->currentStation->gameObject()->parent();
        auto* system = parent != nullptr ? parent->get<StarSystemScript>() : nullptr;
        if (system != nullptr) moveCamera(g, system->camaraSlot);
    } else if (cam->currentSystem != nullptr) {
        if (galaxy != nullptr) moveCamera(g, galaxy->camaraSlot);
    }
}

void GuiScript::Click_ZoomShip() {
    play(audio_move);
    if (mothership != nullptr && mothership->currentStation != nullptr)
        moveCamera(GalaxyState::of(*this), mothership->currentStation->camaraSlot);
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

// Sets the target alone; the ship is not moved here. The target takes x and z from the station but
// a fixed height of 4, so a station at (10, 1, -3) gives (10, 4, -3).
void GuiScript::Click_Move_Mothership() {
    StationScript* station = cameraStation(GalaxyState::of(*this));
    if (station == nullptr || mothership == nullptr) return;
    play(audio_click);
    const Vec3 p = station->gameObject()->position();
    mothership->target = Vec3{p.x, 4.0f, p.z};
}

void GuiScript::Click_Build_Station() {
    GalaxyState& g = GalaxyState::of(*this);
    StationScript* station = cameraStation(g);
    if (station == nullptr || station->HasStation) return;
    const double price = station->getStationCost();
    // A balance equal to the price is enough: 500 points at a price of 500 build the station and
    // leave 0.
    if (g.points < price) return;
    g.points -= price;
    station->HasStation = true;
    play(audio_success);
    // The count is read from the saved game as it stands; it stops at the int maximum.
    if (g.stationmultiplier < std::numeric_limits<int>::max()) g.stationmultiplier += 1;
    // Runs after the points, the flag and the count have changed, so that neither the idle rate
    // nor the saved game is taken from the state before the purchase.
    GalaxyScript::UpdateIdleRate(scene());
    g.Save();
}

void GuiScript::Click_OrderTransport() {
    StationScript* station = cameraStation(GalaxyState::of(*this));
    if (station == nullptr || !station->HasStation) return;
    station->CallForShuttles();
}

void GuiScript::Click_OrderTransportToMS() {
    play(audio_success);
    if (mothership == nullptr) return;
    // A ship is sent home only when its transport level is above 0, that is, once it has been
    // bought.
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
    // The undo button is not part of the regular refresh in fixedUpdate, so it is brought up to
    // date here before the panel opens.
    refreshUndoImport();
    OpenDialog(panel_Options);
}

void GuiScript::Click_Exit() {
    // Saving comes first and quitting last. The reminders are scheduled in between, so their 24,
    // 48 and 72 hours count from this exit.
    GalaxyState::of(*this).Save();
    triggerNotifictation();
    platform().device->quit();
}

void GuiScript::Click_MusicToggle() {
    const bool on = toggle_music != nullptr && toggle_music->isOn;
    logLine(std::string("Music toggle: ") + (on ? "true" : "false"));
    PrefStore* prefs = platform().prefs;
    // Only the preference changes here; refreshMusic reads it at each fixed step and starts or
    // pauses the music.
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
        // Cleared first, so that closing a later hint does not bring up the idle dialog again.
        // ShowIdleDialog then restarts the countdown that start() had parked; with no points
        // waiting it stays parked.
        noticeHoldsIdle_ = false;
        if (GalaxyState::of(*this).collectedIdlePoints > 0) ShowIdleDialog();
    }
}

}  // namespace vantorum
