#pragma once
// The upgrade row shared by the management dialogs: a data label with what a slot has now,
// a button naming the next level, its gain and its price, and for the later slots a lock
// picture and a panel around the whole row. The dialogs build the texts; this applies
// them with the colour and visibility rules and runs a purchase the same way everywhere.

#include <string>

#include "platform/Math.h"

namespace vantorum {

class GameObject;
class GuiScript;
class Scene;
class TextLabel;

/// What a row shows for one slot at its present level.
struct UpgradeOffer {
    std::string data;      // the slot at its present level
    std::string button;    // the next level, its gain and its price
    double price = 0.0;    // price of the next level; red when above points
    bool atLimit = false;  // the level has reached the slot's limit; red as well
    /// When set, replaces the button text and its colour ("MAX" in white, "-" in gray).
    const char* finalText = nullptr;
    Color finalColor{1.0f, 1.0f, 1.0f, 1.0f};
};

inline constexpr Color kPriceRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kMaxWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kDoneGray{0.5f, 0.5f, 0.5f, 1.0f};

/// Pointers into one dialog row; any of them may be null (slot 1 has no lock picture and
/// no panel, research rows have neither).
struct UpgradeRow {
    TextLabel* dataLabel = nullptr;
    TextLabel* buttonText = nullptr;
    GameObject* lockImage = nullptr;
    GameObject* panel = nullptr;

    /// Sets both texts and the button colour: red when the price is above `points` (the
    /// balance) or the level is at its limit, else the money colour; a final text
    /// overrides both.
    void show(const UpgradeOffer& offer, double points) const;
    /// A slot that is bought with its level 1: the lock picture shows exactly while the
    /// level is 0, the data label's object exactly while it is not.
    void showBuilt(int level) const;
    /// Shows or hides the panel around the whole row (when the row has one).
    void showPanel(bool shown) const;
};

/// Refreshes the three slot rows of a dialog in their order: row 1, row 2 with its lock,
/// row 3's panel (shown while slot 2 is built) and, only then, row 3 with its lock.
/// `offerFor(slot, level)` builds what a row shows; prices compare with `points`.
template <class OfferFor>
void refreshSlotRows(const UpgradeRow& row1, const UpgradeRow& row2, const UpgradeRow& row3,
                     int level1, int level2, int level3, double points, OfferFor&& offerFor) {
    row1.show(offerFor(1, level1), points);
    row2.showBuilt(level2);
    row2.show(offerFor(2, level2), points);
    row3.showPanel(level2 != 0);
    if (level2 != 0) {
        row3.showBuilt(level3);
        row3.show(offerFor(3, level3), points);
    }
}

/// The research hint shows exactly while at least one slot is at or above the limit;
/// slot 3 counts even while its row is hidden.
void showResearchHint(GameObject* hint, int level1, int level2, int level3, int limit);

/// Buys the next level of a slot with the points of `scene`'s game state. Nothing at all
/// happens (no sound, no change) when the price is above points or the level is not below
/// `limit`. Otherwise the price is subtracted exactly, the level rises by 1, the click of
/// `gui` plays, `extra` runs and the game is saved. True when it bought.
bool buyNextLevel(Scene& scene, int& level, double price, int limit, GuiScript* gui,
                  void (*extra)(Scene&) = nullptr);

/// The dialogs' close button: the click of `gui`, then it closes every dialog.
void closeDialog(GuiScript* gui);

}  // namespace vantorum
