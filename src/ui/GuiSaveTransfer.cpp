/*
 * Writes the saved game to a file, reads one back and undoes such an import. An import runs from
 * Click_ImportSave through the platform's file picker to ImportPicked, which checks the text,
 * stores it and requests a restart. The success message of an import or undo waits in the save
 * files' notice until the next display's start() shows it as a hint; other results appear in
 * label_saveTransfer. Once a restart is requested, further imports and undos are ignored.
 */
#include <map>
#include <string>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/SaveTransfer.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "ui/SaveTransferTexts.h"

namespace vantorum {

namespace {

void play(AudioSource* a) {
    if (a != nullptr) a->play();
}

void say(TextLabel* label, const std::string& text) {
    if (label == nullptr) return;
    // The label's own translation is switched off, so that it does not write its text over this
    // message.
    if (auto* loc = label->gameObject()->get<LocalizationScript>()) loc->enabled = false;
    label->text = text;
}

}  // namespace

void GuiScript::Click_ExportSave() {
    play(audio_click);
    SaveFiles* files = platform().saveFiles;
    if (files == nullptr) return;
    GalaxyState::of(*this).Save();  // the export is the game as it is this moment
    const bool german = LocalizationScript::IsGerman(platform());
    const SaveFiles::Exported e = files->exportSave(savetransfer::exportText(*platform().prefs));
    if (!e.ok) {
        logLine("export: " + e.error);
        say(label_saveTransfer, transfertext::exportFailed(german));
        return;
    }
    logLine("export: saved game " + std::string(e.downloaded ? "downloaded as " : "written to ") +
            e.where);
    say(label_saveTransfer, e.downloaded ? transfertext::downloaded(german, e.where)
                                         : transfertext::exported(german, e.where));
}

void GuiScript::Click_ImportSave() {
    play(audio_click);
    SaveFiles* files = platform().saveFiles;
    if (files == nullptr) return;
    // Where the platform cannot offer a file picker, the label explains how to import instead.
    if (!files->canPickFile()) {
        say(label_saveTransfer,
            transfertext::importHowTo(LocalizationScript::IsGerman(platform())));
        return;
    }
    // The answer may come after this display is gone; it reaches the platform, not `this`.
    Platform* p = &platform();
    files->requestImport([p](const std::string& text) { ImportPicked(*p, text); });
}

// Static, because the display that asked may be gone when the file arrives. The present display is
// looked up through the GalaxyState, whose gui pointer the destructor clears; without one a
// refusal is only logged.
void GuiScript::ImportPicked(Platform& p, const std::string& text) {
    if (p.saveFiles == nullptr || p.prefs == nullptr || p.restartRequested) return;
    const bool german = LocalizationScript::IsGerman(p);
    std::string error;
    std::map<std::string, PrefStore::Value> values;
    // A trial reading: the values are not used here, and importInto reads the text again.
    savetransfer::Refusal r = savetransfer::importText(text, values, &error);
    GalaxyState* g = p.scene ? p.scene->findContext<GalaxyState>() : nullptr;
    GuiScript* gui = g ? g->gui : nullptr;
    if (r == savetransfer::Refusal::Accepted) {
        // The current game, up to this moment, is what the import keeps for the undo; a
        // refused file must not even cause a save.
        if (g != nullptr) g->Save();
        // This second step can refuse as well, so its result replaces the first and the test below
        // covers both.
        r = savetransfer::importInto(*p.prefs, *p.saveFiles, text, &error);
    }
    if (r != savetransfer::Refusal::Accepted) {
        logLine("import: refused: " + error);
        if (gui != nullptr) say(gui->label_saveTransfer, transfertext::refused(german, r));
        return;
    }
    logLine("import: saved game imported; the game starts again");
    // The notice has to be set along with the restart, since this display's label does not outlive
    // it.
    p.saveFiles->notice = transfertext::imported(german);
    p.restartRequested = true;
}

void GuiScript::Click_UndoImport() {
    play(audio_click);
    Platform& p = platform();
    if (p.saveFiles == nullptr || p.restartRequested) return;
    const bool german = LocalizationScript::IsGerman(p);
    if (!savetransfer::undoImport(*p.prefs, *p.saveFiles)) {
        say(label_saveTransfer, transfertext::undoFailed(german));
        // The copy to go back to may be missing, in which case the button disappears.
        refreshUndoImport();
        return;
    }
    logLine("import: undone; the game before the import starts again");
    p.saveFiles->notice = transfertext::undone(german);
    p.restartRequested = true;
}

// Shows the undo button just while a copy of the earlier game is kept.
void GuiScript::refreshUndoImport() {
    if (button_undoImport == nullptr) return;
    SaveFiles* files = platform().saveFiles;
    button_undoImport->setActive(files != nullptr && !files->undoCopy().empty());
}

}  // namespace vantorum
