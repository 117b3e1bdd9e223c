/*
 * Runs the display: registers it in the GalaxyState, opens and closes its panels, and at each
 * fixed step rebuilds labels, buttons, upgrade marks and rank icons from the current state.
 * Handlers change the state and leave it to the next fixedUpdate to show the result. OpenDialog
 * and CloseDialogs work on a common parent panel, whose visibility is mirrored in GalaxyState's
 * HasDialog for other scripts. Idle dialog, back key and music are polled in the same step.
 */
#include "ui/GuiScript.h"

#include <algorithm>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"
#include "platform/Widgets.h"
#include "ui/FrameRate.h"
#include "ui/LocalizationScript.h"
#include "ui/SaveNotice.h"
#include "ui/StoreLinks.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

void show(GameObject* o, bool shown) {
    if (o != nullptr) o->setActive(shown);
}

bool shown(const GameObject* o) {
    return o != nullptr && o->activeInHierarchy();
}

void setText(TextLabel* label, std::string text) {
    if (label != nullptr) label->text = std::move(text);
}

// The upper end belongs to the lower band: rank 6 is still dark grey, rank 7 is light grey, and
// from 19 on the colour no longer changes.
Color rankColor(int c) {
    if (c <= 6) return {0.3f, 0.3f, 0.3f, 1.0f};
    if (c <= 12) return {0.9f, 0.9f, 0.9f, 1.0f};
    if (c <= 18) return {1.0f, 0.7f, 0.0f, 1.0f};
    return {0.2f, 1.0f, 0.8f, 1.0f};
}

constexpr int kRankIcons = 6;

}  // namespace

GuiScript::~GuiScript() {
    // Nobody may reach this display through the state any more.
    GalaxyState& g = GalaxyState::of(*this);
    // Another display may have registered itself by now; its pointer and dialog flag must not be
    // cleared by the one that goes.
    if (g.gui == this) {
        g.gui = nullptr;
        g.HasDialog = false;
    }
}

void GuiScript::awake() {
    GalaxyState::of(*this).gui = this;
    const StoreSettings& s = storeSettings();
    // Built once, for the rating dialog's store and share buttons.
    APPLINK_PLAYSTORE = storelinks::listingUrl(s, s.gameId);
}

void GuiScript::start() {
    GalaxyState::of(*this).gui = this;
    triggerNotifictation();
    // The default of 0.3 matches the one in refreshMusic, so in a new game the switch stands on
    // and the music plays.
    if (toggle_music != nullptr)
        toggle_music->isOn = platform().prefs->getFloat("MUSIC_VOL", 0.3f) > 0.0f;
    if (toggle_batterySaver != nullptr)
        toggle_batterySaver->isOn = framerate::batterySaver(*platform().prefs);
    refreshUndoImport();
    // The outcome of an import that restarted the game.
    if (SaveFiles* files = platform().saveFiles; files != nullptr && !files->notice.empty()) {
        ShowHint(files->notice);
        files->notice.clear();
        // The idle revenue waits until the notice is closed rather than open beneath it.
        idleDialogTime = 100.0f;
        noticeHoldsIdle_ = true;
    }
    ShowSaveNotice();
}

void GuiScript::ShowSaveNotice() {
    const Platform& p = platform();
    const std::string text = p.prefs ? SaveNoticeText(p.prefs->loadReport(), p) : std::string();
    if (text.empty() || RunState::of(*this).saveNoticeDismissed) return;
    setText(label_SaveNotice, text);
    show(panel_SaveNotice, true);
}

void GuiScript::Click_CloseSaveNotice() {
    // Remembered in the RunState rather than in this object; ShowSaveNotice asks it before showing
    // the notice.
    RunState::of(*this).saveNoticeDismissed = true;
    show(panel_SaveNotice, false);
    if (audio_click != nullptr) audio_click->play();
}

void GuiScript::update(float dt) {
    (void)dt;
    // Frames shorter than the fixed step may have run no refresh at all.
    handleBackKey();
    // Reset at the end of the frame's update, after any fixed steps have had their turn, so the
    // next press counts again.
    backHandled_ = false;
    UpdateHasDialog();
}

// Both update and fixedUpdate ask for the key, and several fixed steps can fall into one frame.
// The flag lets the first of them act, so one press opens the options and plays the click once.
void GuiScript::handleBackKey() {
    if (!platform().backKeyDown || backHandled_) return;
    backHandled_ = true;
    Click_Options();
}

void GuiScript::UpdateHasDialog() {
    // Looks at the common parent panel, so a hint or the save notice shown without it does not
    // count as a dialog.
    GalaxyState::of(*this).HasDialog = shown(panel_Dialogs);
}

void GuiScript::OpenDialog(GameObject* panel) {
    show(panel_Dialogs, true);
    show(panel, true);
    // Done at once, so that scripts running before the next refresh already see the dialog.
    UpdateHasDialog();
}

void GuiScript::ShowHint(const std::string& text) {
    show(panel_Hint, true);
    if (label_Hint != nullptr) {
        if (auto* loc = label_Hint->gameObject()->get<LocalizationScript>()) loc->enabled = false;
        label_Hint->text = text;
    }
}

// Hides the dialog panels and their common parent, so a handler that wants another dialog closes
// first and opens afterwards. The hint and the save notice are left as they are.
void GuiScript::CloseDialogs() {
    show(panel_Dialogs, false);
    show(panel_PlanetMines, false);
    show(panel_StationTransports, false);
    show(panel_Mothership, false);
    show(panel_Options, false);
    show(panel_idlepoints, false);
    show(panel_Boost, false);
    show(panel_Pirates, false);
    show(panel_Research, false);
    show(panel_Event, false);
    show(panel_RateAndShare, false);
    show(panel_SystemList, false);
    UpdateHasDialog();
    // Comes last, because it may open the rating dialog, which the lines above would hide again. A
    // dialog can therefore be showing when this method returns.
    CheckRateDialog();
}

// Works from top to bottom on one reading of camera, station and ship. The order matters: upgrade
// marks and the mothership's buttons depend on the visibility set just before them.
void GuiScript::fixedUpdate(float dt) {
    const Platform& p = platform();
    const Culture culture = p.culture();
    const GalaxyState& g = GalaxyState::of(*this);
    CamScript* cam = g.cam;
    StationScript* station = cam != nullptr ? cam->currentStation : nullptr;
    StarSystemScript* system = cam != nullptr ? cam->currentSystem : nullptr;
    StationScript* shipStation = mothership != nullptr ? mothership->currentStation : nullptr;
    // The camera and the mothership are at the same station; false when either is at none.
    const bool sameStation =
        station != nullptr && shipStation != nullptr && station->UniqueID == shipStation->UniqueID;

    // Labels.
    setText(label_planetName, station != nullptr ? station->UniqueName : std::string());
    setText(label_currentBoostTime, g.remainingBosstTime > 0.0f
                                        ? numtext::f0(g.remainingBosstTime, culture) + " sec"
                                        : std::string());
    pointsText_.set(label_points, g.points, p, [&](std::string& out) {
        out += "\u2605 ";
        out += numtext::n0(g.points, culture);
    });
    // Copied into the room it has: the same text allocates nothing.
    if (label_points != nullptr && label_points2 != nullptr &&
        label_points2->text != label_points->text)
        label_points2->text = label_points->text;
    idleText_.set(label_pointsIdle, g.idlerate, p, [&](std::string& out) {
        out += LocalizationScript::IdleRevenue(p);
        out += ":  ";
        out += numtext::n0(g.idlerate, culture);
        out += " \u2605/s";
    });

    // Context buttons.
    const bool built = station != nullptr && station->HasStation;
    show(button_zoomOut, system != nullptr || station != nullptr);
    show(button_zoomShip, shipStation != nullptr);
    show(button_editStation, built);
    show(button_editMines, built);
    show(button_buildStation, station != nullptr && !station->HasStation && sameStation);
    show(button_orderTransport, built);

    // A shown button implies a built station, so station is not null here; the same holds for the
    // marks and the caption below.
    if (shown(button_editMines)) show(upgradeIndicator_Mines, station->CanUpgradeMines(g.points));
    if (shown(button_editStation))
        show(upgradeIndicator_Station, station->CanUpgradeStation(g.points));

    if (shown(button_buildStation)) {
        const double price = station->getStationCost();
        if (TextLabel* caption = widgets::firstLabel(button_buildStation)) {
            caption->text =
                LocalizationScript::BuildStation(p) + "\n\u2605 " + numtext::n0(price, culture);
            // Red only when the price exceeds the points; an equal balance buys, as in
            // Click_Build_Station.
            caption->color = price > g.points ? kRed : MONEYCOLOR;
        }
    }

    // Rank icons: colour by band of six ranks, count by rank within the band.
    const int iconCount = std::min<int>(kRankIcons, static_cast<int>(stoneIcons.size()));
    if (station != nullptr) {
        const int c = station->costmultiplier;
        const Color color = rankColor(c);
        for (int i = 0; i < iconCount; ++i)
            if (stoneIcons[i] != nullptr)
                if (auto* image = stoneIcons[i]->get<Image>()) image->color = color;
        // The place within the band, 0 to 5, and the first icon is always on. Rank 8 gives 7, then
        // 1, so two icons show; rank 6 gives 5 and shows all six.
        int d = c - 1;
        while (d > 5) d -= 6;
        show(iconCount > 0 ? stoneIcons[0] : nullptr, true);
        for (int i = 1; i < iconCount; ++i) show(stoneIcons[i], d >= i);
    } else {
        for (int i = 0; i < iconCount; ++i) show(stoneIcons[i], false);
    }

    // Mothership buttons.
    show(button_editMothership, g.stationmultiplier > 0 && sameStation);
    show(button_orderTransportMS, shown(button_editMothership));
    if (shown(button_editMothership))
        show(upgradeIndicator_Mothership, mothership->CanUpgradeMothership(g.points));
    // Offered whenever the camera is at a station the ship is not at, which includes a ship that
    // is at no station.
    show(button_moveMothership, station != nullptr && (shipStation == nullptr ||
                                                       shipStation->UniqueID != station->UniqueID));

    refreshIdleCheck(dt);

    handleBackKey();

    refreshMusic();
    // Repeated at the end, since the idle check and the back key may have opened a dialog in this
    // step.
    UpdateHasDialog();
}

// idleDialogTime is both countdown and switch. Above 0 and below 10 it runs down; from 10 on it
// stands still; at 0 or less the dialog opens once and the value is parked at 100. From 1.0 with
// steps of 0.02 that takes about 50 steps. ShowIdleDialog sets it going again.
void GuiScript::refreshIdleCheck(float dt) {
    if (idleDialogTime > 0.0f) {
        if (idleDialogTime < 10.0f) idleDialogTime -= dt;
        return;
    }
    idleDialogTime = 100.0f;
    // The amount is only displayed here; it reaches the points when the player presses one of the
    // collect buttons.
    const std::int64_t waiting = GalaxyState::of(*this).collectedIdlePoints;
    if (waiting > 0) {
        show(panel_Dialogs, true);
        show(panel_idlepoints, true);
        setText(label_pointsRevenue,
                "\u2605 " + numtext::n0(static_cast<double>(waiting), platform().culture()));
    } else {
        show(panel_Hint, true);
    }
}

// Comparing the wanted volume with the playing state means play and pause are called on a change,
// not at every step.
void GuiScript::refreshMusic() {
    if (audio_music == nullptr) return;
    const float v = platform().prefs->getFloat("MUSIC_VOL", 0.3f);
    audio_music->volume = v;
    if (v > 0.0f && !audio_music->isPlaying())
        audio_music->play();
    else if (v <= 0.0f && audio_music->isPlaying())
        audio_music->pause();
}

}  // namespace vantorum
