/*
 * Turns a load report into the text of a notice. A game read normally gives an empty string and an
 * unreadable one a complete fixed text, while a damaged one is assembled from what failed, where
 * the copy went and what was loaded.
 */
#include "ui/SaveNotice.h"

#include "ui/LocalizationScript.h"

namespace vantorum {

std::string SaveNoticeText(const LoadReport& report, const Platform& p) {
    const bool de = LocalizationScript::IsGerman(p);
    switch (report.kind) {
        case LoadReport::Kind::Fine:
            return {};
        case LoadReport::Kind::Unreadable:
            return de ? "Dein Spielstand konnte nicht gelesen werden. Er bleibt unangetastet, "
                        "und das Spiel l\u00e4uft weiter, ohne ihn zu \u00fcberschreiben."
                      : "Your saved game could not be read. It is left untouched, and the game "
                        "plays on without saving over it.";
        // The only case that leaves the switch, so everything below deals with a damaged game.
        case LoadReport::Kind::Damaged:
            break;
    }
    // With keptAs "old.sav" and restoredCopy true, the English text has three lines: "Your saved
    // game could not be read. It was kept as:", "old.sav" and "Your last good copy was loaded
    // instead."
    std::string text = de ? "Dein Spielstand konnte nicht gelesen werden."
                          : "Your saved game "
                            "could not be read.";
    // The web store keeps the damaged copy under its own key, with no path to show.
    if (report.keptAs.empty())
        text += de ? " Er wurde aufbewahrt." : " It was kept aside.";
    else
        text += (de ? " Er wurde aufbewahrt als:\n" : " It was kept as:\n") + report.keptAs;
    text += "\n";
    if (report.restoredCopy)
        text += de ? "Stattdessen wurde deine letzte gute Kopie geladen."
                   : "Your last good copy was loaded instead.";
    else
        text +=
            de ? "Stattdessen wurde ein neues Spiel begonnen." : "A new game was started instead.";
    return text;
}

}  // namespace vantorum
