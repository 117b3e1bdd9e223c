/*
 * Supplies the sentences for the outcomes of export, import and undo. The language comes in as a
 * flag, so nothing here needs a platform or a scene. Paths and names are appended unchanged after
 * the translated part. An import's result can go to one function whether it succeeded or not,
 * since the accepted case is forwarded to the success text.
 */
#include "ui/SaveTransferTexts.h"

namespace vantorum::transfertext {

namespace {
// English comes first and German second, although the flag is true for German. Swapped literals
// would still compile and show the wrong language.
std::string pick(bool german, const char* english, const char* de) {
    return german ? de : english;
}
}  // namespace

std::string exported(bool german, const std::string& path) {
    // The folder and the name on lines of their own: a full path is long for one line.
    const auto slash = path.rfind('/');
    // "/saves/game.txt" has its last slash at index 6 and becomes "/saves/", a line break and
    // "game.txt". "game.txt" and "/game.txt" stay on one line, having no folder worth splitting
    // off. The npos test is needed because npos + 1 wraps to 0, which would put an empty line
    // before the name.
    const std::string shown = slash == std::string::npos || slash == 0
                                  ? path
                                  : path.substr(0, slash + 1) + "\n" + path.substr(slash + 1);
    // The path is added outside the two literals, so both languages show it in the same form.
    return pick(german, "Saved game exported to:\n", "Spielstand exportiert nach:\n") + shown;
}

std::string downloaded(bool german, const std::string& name) {
    return pick(german, "Saved game downloaded as ", "Spielstand heruntergeladen als ") + name;
}

std::string exportFailed(bool german) {
    return pick(german, "The saved game could not be exported. Your game goes on unchanged.",
                "Der Spielstand konnte nicht exportiert werden. Dein Spiel l\u00E4uft "
                "unver\u00E4ndert weiter.");
}

// The option --import is typed literally and stays the same in both languages; only the
// placeholder after it is translated.
std::string importHowTo(bool german) {
    return pick(german, "To import a saved game, start the game with\n--import FILE",
                "Um einen Spielstand zu importieren, starte das Spiel mit\n--import DATEI");
}

// The quoted words tell the player which option to look for, so they have to match its caption in
// each language.
std::string imported(bool german) {
    return pick(german,
                "Saved game imported. \"Undo import\" in the options brings back your previous "
                "game.",
                "Spielstand importiert. \u201EImport r\u00FCckg\u00E4ngig\u201C in den Optionen "
                "holt dein vorheriges Spiel zur\u00FCck.");
}

std::string refused(bool german, savetransfer::Refusal why) {
    using savetransfer::Refusal;
    // There is no default case, which lets a compiler warn when a new Refusal value has no
    // sentence yet.
    switch (why) {
        // Not a refusal, but handled so that a caller can pass on an import's result without
        // testing it first.
        case Refusal::Accepted:
            return imported(german);
        case Refusal::TooLarge:
            return pick(german,
                        "This file is too large to be a saved game. Your game was left as it is.",
                        "Diese Datei ist zu gro\u00DF f\u00FCr einen Spielstand. Dein Spiel bleibt "
                        "unver\u00E4ndert.");
        case Refusal::NotASave:
            return pick(german,
                        "This file is not a Vantorum saved game. Your game was left as it is.",
                        "Diese Datei ist kein Vantorum-Spielstand. Dein Spiel bleibt "
                        "unver\u00E4ndert.");
        case Refusal::NewerVersion:
            return pick(german,
                        "This saved game comes from a newer version of Vantorum. Your game was "
                        "left as it is.",
                        "Dieser Spielstand stammt aus einer neueren Version von Vantorum. Dein "
                        "Spiel bleibt unver\u00E4ndert.");
        case Refusal::Damaged:
            return pick(german,
                        "This saved game is damaged or was edited. Your game was left as it is.",
                        "Dieser Spielstand ist besch\u00E4digt oder wurde ver\u00E4ndert. Dein "
                        "Spiel bleibt unver\u00E4ndert.");
        case Refusal::Unreadable:
            return pick(german, "The file could not be read. Your game was left as it is.",
                        "Die Datei konnte nicht gelesen werden. Dein Spiel bleibt "
                        "unver\u00E4ndert.");
        // Here the obstacle is the current game, not the chosen file, so the sentence does not
        // blame the file.
        case Refusal::CannotKeep:
            return pick(german,
                        "Your current game could not be kept aside, so nothing was imported.",
                        "Dein aktuelles Spiel konnte nicht beiseitegelegt werden, daher wurde "
                        "nichts importiert.");
    }
    // Reached only by a value outside the cases above; the result is then an empty text.
    return {};
}

std::string undone(bool german) {
    return pick(german, "Import undone: your previous game is back.",
                "Import r\u00FCckg\u00E4ngig gemacht: dein vorheriges Spiel ist zur\u00FCck.");
}

// Takes no cause, so every failed undo shown with it reads as there being no earlier game.
std::string undoFailed(bool german) {
    return pick(german, "There is no earlier game to bring back.",
                "Es gibt kein fr\u00FCheres Spiel zum Zur\u00FCckholen.");
}

}  // namespace vantorum::transfertext
