/*
 * Applies offers to row widgets and carries out purchases for the dialogs. show() and buyNextLevel
 * compare price with points in the same way, so a button's colour agrees with what a click will
 * do; keep the two tests alike.
 */
#include "dialogs/UpgradeRow.h"

#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"

namespace vantorum {

void UpgradeRow::show(const UpgradeOffer& offer, double points) const {
    if (dataLabel) dataLabel->text = offer.data;
    if (!buttonText) return;
    // A final text wins over price and limit, so neither can turn it red.
    if (offer.finalText) {
        buttonText->text = offer.finalText;
        buttonText->color = offer.finalColor;
        return;
    }
    buttonText->text = offer.button;
    bool refused = offer.price > points || offer.atLimit;
    buttonText->color = refused ? kPriceRed : GuiScript::MONEYCOLOR;
}

void UpgradeRow::showBuilt(int level) const {
    if (lockImage) lockImage->setActive(level == 0);
    if (dataLabel && dataLabel->gameObject()) dataLabel->gameObject()->setActive(level != 0);
}

void UpgradeRow::showPanel(bool shown) const {
    if (panel) panel->setActive(shown);
}

void showResearchHint(GameObject* hint, int level1, int level2, int level3, int limit) {
    if (!hint) return;
    hint->setActive(level1 >= limit || level2 >= limit || level3 >= limit);
}

bool buyNextLevel(Scene& scene, int& level, double price, int limit, GuiScript* gui,
                  void (*extra)(Scene&)) {
    GalaxyState& g = GalaxyState::of(scene);
    // A price equal to the balance is accepted: 32 points buy a price of 32 and leave 0.
    if (price > g.points) return false;
    if (level >= limit) return false;
    g.points -= price;
    level += 1;
    if (gui && gui->audio_click) gui->audio_click->play();
    if (extra) extra(scene);
    // Saving comes last, so the save follows the new balance, the new level and whatever `extra`
    // did.
    g.Save();
    return true;
}

void closeDialog(GuiScript* gui) {
    if (!gui) return;
    if (gui->audio_click) gui->audio_click->play();
    gui->CloseDialogs();
}

}  // namespace vantorum
