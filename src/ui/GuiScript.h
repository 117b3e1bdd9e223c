#pragma once
// The heads-up display: balance and rate labels, the context buttons and their upgrade
// indicators, the planet's rank icons, the idle-revenue dialog timing, the music and the
// switching of the dialog panels. One instance lives on the display's canvas (tag "Gui").
//
// Its code is split by concern: GuiScript.cpp (creation, refresh, hint, closing dialogs),
// GuiCommands.cpp (button commands), GuiRewards.cpp (boost, idle revenue, rewarded video),
// GuiRating.cpp (rating prompt and store links), GuiNotifications.cpp (reminders),
// GuiRandomEvents.cpp (random events and the pirates dialog), GuiSaveTransfer.cpp (export,
// import and undo of the saved game).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Services.h"
#include "ui/AdVideoBonus.h"
#include "ui/NumberLabel.h"

namespace vantorum {

class AudioSource;
class GameObject;
class TextLabel;
class Toggle;
class GalaxyScript;
class MothershipScript;
class StationScript;
class CamScript;

class GuiScript : public Behaviour {
  public:
    /// The game's own store listing page; set in awake() from the store settings.
    std::string APPLINK_PLAYSTORE;
    /// The money colour: affordable prices and the title of the find event.
    static inline const Color MONEYCOLOR{1.0f, 0.78431374f, 0.0f, 1.0f};

    // ---- scene links, set by the scene builder, in declared order ----
    AudioSource* audio_click = nullptr;
    AudioSource* audio_move = nullptr;
    AudioSource* audio_success = nullptr;
    AudioSource* audio_music = nullptr;
    GalaxyScript* galaxy = nullptr;
    MothershipScript* mothership = nullptr;
    TextLabel* label_points = nullptr;
    TextLabel* label_points2 = nullptr;
    TextLabel* label_pointsIdle = nullptr;
    GameObject* button_zoomOut = nullptr;
    GameObject* button_zoomShip = nullptr;
    GameObject* button_editStation = nullptr;
    GameObject* button_editMines = nullptr;
    GameObject* button_editMothership = nullptr;
    GameObject* button_moveMothership = nullptr;
    GameObject* button_buildStation = nullptr;  // caption: first label on or below it
    GameObject* button_orderTransport = nullptr;
    GameObject* button_orderTransportMS = nullptr;
    GameObject* upgradeIndicator_Mines = nullptr;
    GameObject* upgradeIndicator_Station = nullptr;
    GameObject* upgradeIndicator_Mothership = nullptr;
    GameObject* panel_Dialogs = nullptr;  // backdrop behind every dialog
    GameObject* panel_PlanetMines = nullptr;
    GameObject* panel_StationTransports = nullptr;
    GameObject* panel_Mothership = nullptr;
    GameObject* panel_Boost = nullptr;
    GameObject* panel_Pirates = nullptr;
    GameObject* panel_Hint = nullptr;
    GameObject* panel_Research = nullptr;
    GameObject* panel_Event = nullptr;
    GameObject* panel_RateAndShare = nullptr;
    GameObject* panel_RateAndShare_question = nullptr;
    GameObject* panel_RateAndShare_mail = nullptr;
    GameObject* panel_RateAndShare_rate = nullptr;
    GameObject* panel_SystemList = nullptr;
    TextLabel* title_event = nullptr;
    TextLabel* text_event = nullptr;
    TextLabel* label_Hint = nullptr;  // carries a LocalizationScript for its default text
    GameObject* panel_idlepoints = nullptr;
    TextLabel* label_pointsRevenue = nullptr;
    TextLabel* label_planetName = nullptr;
    TextLabel* label_currentBoostTime = nullptr;
    GameObject* panel_Options = nullptr;
    Toggle* toggle_music = nullptr;
    Toggle* toggle_batterySaver = nullptr;   // 30 instead of 60 frames a second
    GameObject* panel_SaveNotice = nullptr;  // the saved game could not be read at start
    TextLabel* label_SaveNotice = nullptr;
    GameObject* button_undoImport = nullptr;  // shown while a game kept by an import waits
    TextLabel* label_saveTransfer = nullptr;  // the outcome of the last export or import
    std::vector<GameObject*> stoneIcons;      // rank icons, at least six, each with an Image

    // The scene's GalaxyState holds HasDialog (true exactly while panel_Dialogs is shown;
    // screen markers are not drawn then), the run's RunState saveNoticeDismissed (the
    // player closed the notice about an unread saved game; not shown again in this run).

    bool hasShownRateDialog = false;             // the rating prompt was shown in this run
    float idleDialogTime = 1.0f;                 // seconds to the idle-revenue check; 100 parks it
    AdVideoBonus adBonus = AdVideoBonus::Boost;  // reward of the video requested last
    std::int64_t extrapoints = 0;                // idle amount a finished doubling video pays again

    // ---- lifecycle (GuiScript.cpp) ----
    /// Clears the state's display and HasDialog when this is the published display.
    ~GuiScript() override;
    void awake() override;
    /// Publishes this display in the state again, schedules the reminders, sets the music and
    /// battery saver toggles.
    void start() override;
    /// The refresh of every text, colour and visibility from the game state.
    void fixedUpdate(float dt) override;
    /// Keeps HasDialog in step with panel_Dialogs, and takes a back key that went down in
    /// a frame without a fixed step.
    void update(float dt) override;

    /// Shows the hint panel with `text`, which the label's German scene text cannot replace.
    void ShowHint(const std::string& text);
    /// Hides every dialog panel (not the hint, not the prompt's pages), then runs the
    /// rating-prompt check.
    void CloseDialogs();

    /// Shows panel_Dialogs and then `panel` (the way every dialog opens); keeps HasDialog.
    void OpenDialog(GameObject* panel);
    /// HasDialog := whether panel_Dialogs is shown. Call after showing or hiding it directly.
    void UpdateHasDialog();

    // ---- player commands (GuiCommands.cpp) ----
    void Click_ZoomOut();
    void Click_ZoomShip();
    void Click_Edit_Station();
    void Click_Edit_Mines();
    void Click_Edit_Mothership();
    void Click_Move_Mothership();
    void Click_Build_Station();
    void Click_OrderTransport();
    void Click_OrderTransportToMS();
    void Click_List();
    void Click_Research();
    /// Also runs on the device's back key.
    void Click_Options();
    /// Saves, schedules the reminders and quits.
    void Click_Exit();
    void Click_MusicToggle();
    /// Keeps the battery saver toggle's state with the game (see FrameRate.h) and saves.
    void Click_BatterySaverToggle();
    void Click_CloseHints();

    /// Shows the notice when the store could not read the saved game at start, unless it
    /// was closed before in this run.
    void ShowSaveNotice();
    void Click_CloseSaveNotice();

    // ---- boost, idle revenue and rewarded video (GuiRewards.cpp) ----
    /// Lets the idle check run again about one second later.
    void ShowIdleDialog();
    void Click_Boost();
    void Click_BoostCommit();
    /// Requests the "rewardedVideo" placement for `bonus`; not ready counts as failed.
    void ShowAwardedAd(AdVideoBonus bonus);
    /// Pays adBonus on a finished video, otherwise shows the failure hint.
    void HandleShowResult(ShowResult result);
    void Click_CollectIdle();
    void Click_CollectIdle_x2();

    // ---- rating prompt and store links (GuiRating.cpp) ----
    /// The rating-prompt check run at the end of CloseDialogs: at most once per run, only
    /// above 100 idle rate, only while not stopped for good, then a chance of 1 in 20.
    void CheckRateDialog();
    void ShowRateAndShareDialog();
    void Click_Rate_Yes();
    void Click_Rate_No();
    void Click_Rate_DontAskAgain();
    void Click_Rate_RatePlayStore();
    void Click_Rate_ShareFacebook();
    void Click_Rate_WriteMail();
    void ShowStore_Brasswick();

    // ---- saved-game export and import (GuiSaveTransfer.cpp) ----
    /// Saves, then hands the export text to the platform; the line says where it went.
    void Click_ExportSave();
    /// Asks the platform for a file (or says how the desktop game takes one).
    void Click_ImportSave();
    /// Brings back the game the last import replaced, once.
    void Click_UndoImport();
    /// Imports `text` (a picked file's text): refused with a sentence on the options panel,
    /// or kept the current game, replaced it and asked for a restart. Runs outside a scene
    /// too (a browser's picker answers between frames): the display it reaches is that of
    /// the platform's running scene, if any.
    static void ImportPicked(Platform& p, const std::string& text);
    /// Shows the undo button exactly while a kept game waits.
    void refreshUndoImport();

    // ---- random events and pirates (GuiRandomEvents.cpp) ----
    /// What a raid check shows. Before three planets are conquered it is always the pirates;
    /// after that a roll in [0, RANDOM_EVENT_ROLLS) picks it.
    enum class RandomEvent { Pirates, Fire, Party, Found };
    static constexpr int RANDOM_EVENT_ROLLS = 5;
    static bool rollsRandomEvent(int conqueredPlanets) { return conqueredPlanets >= 3; }
    static RandomEvent randomEventOf(int roll);
    /// Share of the balance the pirates leave to a player who pays.
    static constexpr double PIRATES_KEEP = 0.8;
    /// The balance left after paying: PIRATES_KEEP of it, a half going to the even neighbour.
    static double pointsAfterPaying(double points);
    /// A random planet slot with a station built, in an unlocked star system.
    StationScript* getRandomStation();
    /// Rolls and starts one event: pirates, fire, party or a find.
    void showRandomEvent();
    /// CloseDialogs, then the pirates dialog.
    void ShowPirates();
    /// The pay button of the pirates dialog.
    void Click_PiratesPay();

    // ---- reminders (GuiNotifications.cpp) ----
    /// Schedules the three cargo reminders 24, 48 and 72 hours ahead; failures are ignored.
    void triggerNotifictation();

  private:
    NumberLabel pointsText_, idleText_;
    void refreshIdleCheck(float dt);
    void refreshMusic();
    /// Click_Options once per press of the back key, however many fixed steps the frame has.
    void handleBackKey();

    bool backHandled_ = false;      // the back key of the current frame has been answered
    bool noticeHoldsIdle_ = false;  // an import's notice shows; the idle check waits for it
};

}  // namespace vantorum
