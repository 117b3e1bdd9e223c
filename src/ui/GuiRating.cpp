/*
 * Decides when the player is asked to rate the game and handles the answers. CloseDialogs calls
 * CheckRateDialog each time, and a lucky draw opens the dialog. hasShownRateDialog keeps it from
 * being drawn again by the same display, while the saved block key also holds in later runs. The
 * refusals and the store and share buttons write that key; "yes" merely turns to the next page.
 */
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "ui/GuiScript.h"
#include "ui/StoreLinks.h"

namespace vantorum {

namespace {
constexpr const char* kBlockKey = "sharedialog_block";
constexpr int kBlocked = 100;

void play(AudioSource* a) {
    if (a != nullptr) a->play();
}

void show(GameObject* o, bool shown) {
    if (o != nullptr) o->setActive(shown);
}
}  // namespace

// The idle rate must be above 100; exactly 100 is not enough. After that one value out of 0 to 19
// opens the dialog, so on average one call in twenty.
void GuiScript::CheckRateDialog() {
    if (hasShownRateDialog) return;
    if (!(GalaxyState::of(*this).idlerate > 100.0)) return;
    if (platform().prefs->getInt(kBlockKey, 0) != 0) return;
    // Drawn only here, after the other tests, so the sequence of draws stays the game's.
    if (platform().random->range(0, 20) != 5) return;
    ShowRateAndShareDialog();
}

void GuiScript::ShowRateAndShareDialog() {
    hasShownRateDialog = true;
    play(audio_click);
    OpenDialog(panel_RateAndShare);
}

void GuiScript::Click_Rate_Yes() {
    play(audio_click);
    show(panel_RateAndShare_question, false);
    show(panel_RateAndShare_rate, true);
}

void GuiScript::Click_Rate_No() {
    play(audio_click);
    show(panel_RateAndShare_question, false);
    show(panel_RateAndShare_mail, true);
    // Saved as soon as the player says no, so the block holds whether or not a mail is written on
    // the page that follows.
    platform().prefs->setInt(kBlockKey, kBlocked);
    platform().prefs->save();
}

void GuiScript::Click_Rate_DontAskAgain() {
    platform().prefs->setInt(kBlockKey, kBlocked);
    platform().prefs->save();
    CloseDialogs();
}

void GuiScript::Click_Rate_RatePlayStore() {
    CloseDialogs();
    platform().prefs->setInt(kBlockKey, kBlocked);
    platform().prefs->save();
    platform().device->openUrl(APPLINK_PLAYSTORE);
}

void GuiScript::Click_Rate_ShareFacebook() {
    CloseDialogs();
    platform().prefs->setInt(kBlockKey, kBlocked);
    platform().prefs->save();
    platform().device->openUrl(storelinks::shareUrl(storeSettings(), APPLINK_PLAYSTORE));
}

void GuiScript::Click_Rate_WriteMail() {
    CloseDialogs();
    // The game is saved before the mail program takes over the screen.
    GalaxyState::of(*this).Save();
    platform().device->openUrl(storelinks::supportMailUrl(storeSettings()));
}

void GuiScript::ShowStore_Brasswick() {
    const StoreSettings& s = storeSettings();
    platform().device->openUrl(storelinks::listingUrl(s, s.brasswickId));
}

}  // namespace vantorum
