/*
 * Pays out the waiting idle points and the rewards for watched videos. A button notes its bonus
 * through ShowAwardedAd, and HandleShowResult pays it once the video reports Finished. When no
 * video is ready the same handler is called at once with Failed, so each failure ends in the one
 * hint.
 */
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"

namespace vantorum {

namespace {
constexpr const char* kPlacement = "rewardedVideo";
constexpr float kBoostSecondsPerVideo = 900.0f;

void play(AudioSource* a) {
    if (a != nullptr) a->play();
}
}  // namespace

void GuiScript::ShowIdleDialog() {
    // Starts a countdown of one second in refreshIdleCheck, which opens the dialog when it runs
    // out.
    idleDialogTime = 1.0f;
}

void GuiScript::Click_Boost() {
    play(audio_click);
    OpenDialog(panel_Boost);
}

void GuiScript::Click_BoostCommit() {
    play(audio_click);
    CloseDialogs();
    ShowAwardedAd(AdVideoBonus::Boost);
}

void GuiScript::Click_CollectIdle() {
    CloseDialogs();
    play(audio_success);
    GalaxyState& g = GalaxyState::of(*this);
    g.points += static_cast<double>(g.collectedIdlePoints);
    g.collectedIdlePoints = 0;
}

void GuiScript::Click_CollectIdle_x2() {
    CloseDialogs();
    play(audio_click);
    GalaxyState& g = GalaxyState::of(*this);
    g.points += static_cast<double>(g.collectedIdlePoints);
    // The single amount is already paid and a second share is kept for the video. With 400
    // waiting, 400 arrive now and 400 more after Finished; an aborted video costs only the second
    // share. It must be copied before the waiting points are cleared.
    extrapoints = g.collectedIdlePoints;
    g.collectedIdlePoints = 0;
    ShowAwardedAd(AdVideoBonus::Collext2x);
}

void GuiScript::ShowAwardedAd(AdVideoBonus bonus) {
    adBonus = bonus;
    RewardedVideo* video = platform().video;
    if (video == nullptr || !video->isReady(kPlacement)) {
        HandleShowResult(ShowResult::Failed);
        return;
    }
    video->show(kPlacement, [this](ShowResult r) { HandleShowResult(r); });
}

void GuiScript::HandleShowResult(ShowResult result) {
    if (result != ShowResult::Finished) {
        logLine("Advertisement failed or aborted.");
        ShowHint(LocalizationScript::Error_Ad(platform()));
        return;
    }
    if (adBonus == AdVideoBonus::Collext2x) {
        play(audio_success);
        GalaxyState::of(*this).points += static_cast<double>(extrapoints);
    }
    if (adBonus == AdVideoBonus::Boost) {
        play(audio_success);
        // Added to what is left, so videos add up: 300 seconds remaining become 1200.
        GalaxyState::of(*this).remainingBosstTime += kBoostSecondsPerVideo;
    }
}

}  // namespace vantorum
