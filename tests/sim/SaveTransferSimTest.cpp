// Export and import through the options panel of the real game scene, on the fake service.

#include <gtest/gtest.h>

#include <sstream>

#include "../../tools/sim/Sim.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Log.h"
#include "platform/SaveTransfer.h"

namespace vantorum::sim {
namespace {

using nlohmann::json;

// Plays whole games through scripted simulator commands and checks what exporting, importing and
// undoing do to the running game, its stored preferences and the sentences in the options panel. A
// test builds a Sim from fixed(), sends it lines with run(), and reads the returned JSON state
// through text() and shown(). The fake file service under headless().saveFiles keeps the exported
// texts and supplies the imported ones, so its switches have to be set before the press that
// should meet them. An import takes effect through a scene restart, which needs frames to run
// before the new game can be checked.
class SaveTransferSimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogSink([](std::string_view) {});
    }
    void TearDown() override { setLogSink({}); }
    static Options fixed(const std::string& language = "English") {
        Options o;
        // With a fixed clock, idle revenue depends on the script's own frames and waits and not on
        // the day the test runs.
        o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        o.language = language;
        return o;
    }
    static json run(Sim& sim, const std::string& script) {
        // The added "state" makes the script end in a JSON line, so callers get the state after
        // their last command and need no newline of their own.
        std::istringstream in(script + "\nstate\n");
        std::ostringstream out;
        sim.runScript(in, out);
        std::istringstream lines(out.str());
        json last;
        for (std::string line; std::getline(lines, line);) {
            // ADD_FAILURE marks the test as failed but lets it go on, so a mistyped or refused
            // command shows up without a check at every call.
            if (line.rfind("error:", 0) == 0) ADD_FAILURE() << line;
            // Later state lines replace earlier ones. With no state line the result stays a JSON
            // null.
            if (!line.empty() && line[0] == '{') last = json::parse(line);
        }
        return last;
    }
    // The state is const here, so indexing cannot create a missing key: the field must be in the
    // state.
    static std::string text(const json& s, const std::string& field) {
        return s["fields"][field]["text"].get<std::string>();
    }
    static bool shown(const json& s, const std::string& field) {
        return s["fields"][field]["shown"].get<bool>();
    }
    // A game with a station at A-1, then the options open.
    static constexpr const char* kBuilt =
        "run 1.5\npress GuiScript.Click_CloseHints\ntap-system 1\nrun 1.5\ntap-planet 1 1\n"
        "run 1.5\npress GuiScript.Click_Build_Station\nrun 0.5\npress GuiScript.Click_Options\n";
};

TEST_F(SaveTransferSimTest, ExportSaysWhereTheFileWentInBothLanguages) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        Sim sim(fixed(language));
        json s = run(sim, std::string(kBuilt) + "press GuiScript.Click_ExportSave");
        const bool german = std::string(language) == "German";
        EXPECT_EQ(
            text(s, "GuiScript.label_saveTransfer"),
            std::string(german ? "Spielstand exportiert nach:\n" : "Saved game exported to:\n") +
                "/fake/\nvantorum-save-1.json");
        FakeSaveFiles& files = sim.headless().saveFiles;
        // Each language has its own Sim, so its list of exports starts empty and one press leaves
        // exactly one entry.
        ASSERT_EQ(files.exports.size(), 1u);
        std::map<std::string, PrefStore::Value> v;
        // Reading the export back with the real importer checks that the text is a usable save,
        // not just that something was written.
        ASSERT_EQ(savetransfer::importText(files.exports[0], v), savetransfer::Refusal::Accepted);
        EXPECT_EQ(std::get<std::int32_t>(v.at("stationmultiplier")), 1);  // saved first

        files.exportFails = true;
        s = run(sim, "press GuiScript.Click_ExportSave");
        EXPECT_EQ(text(s, "GuiScript.label_saveTransfer"),
                  german ? "Der Spielstand konnte nicht exportiert werden. Dein Spiel l\u00E4uft "
                           "unver\u00E4ndert weiter."
                         : "The saved game could not be exported. Your game goes on unchanged.");
    }
}

TEST_F(SaveTransferSimTest, ImportRestartsOnTheImportedGameAndUndoBringsTheOldOneBack) {
    Sim first(fixed());
    // The points are set after the station is built, so its price does not change the 777777
    // looked for later.
    run(first, std::string(kBuilt) + "set points 777777\npress GuiScript.Click_ExportSave");
    const std::string exported = first.headless().saveFiles.exports.at(0);

    Sim sim(fixed());
    json fresh =
        run(sim, "run 1.5\npress GuiScript.Click_CloseHints\npress GuiScript.Click_Options");
    EXPECT_FALSE(shown(fresh, "GuiScript.button_undoImport"));
    FakeSaveFiles& files = sim.headless().saveFiles;
    files.deferred = true;  // as a browser's picker: the answer comes between frames
    // The request stays open while the dialogs close and frames pass; answerImport() below must
    // still find it waiting.
    run(sim, "press GuiScript.Click_ImportSave\npress GuiScript.CloseDialogs\nrun 0.2");
    EXPECT_EQ(files.importRequests, 1);
    ASSERT_TRUE(files.answerImport(exported));
    json s = run(sim, "run 1.5");

    EXPECT_EQ(s["galaxy"]["points"], 777777.0);
    EXPECT_EQ(s["galaxy"]["stationmultiplier"], 1);
    EXPECT_TRUE(s["stations"][0]["HasStation"].get<bool>());
    EXPECT_EQ(s["services"]["loadedScenes"].back(), "GameScene");
    EXPECT_TRUE(s["services"]["importUndoKept"].get<bool>());
    EXPECT_TRUE(shown(s, "GuiScript.panel_Hint"));
    EXPECT_EQ(text(s, "GuiScript.label_Hint"),
              "Saved game imported. \"Undo import\" in the options brings back your previous "
              "game.");

    s = run(sim, "press GuiScript.Click_CloseHints\npress GuiScript.Click_Options");
    ASSERT_TRUE(shown(s, "GuiScript.button_undoImport"));
    s = run(sim, "press GuiScript.Click_UndoImport\nrun 1.5");
    // The game before the import had built nothing, so undo has to return the starting balance of
    // 13250 and no station.
    EXPECT_EQ(s["galaxy"]["points"], 13250.0);
    EXPECT_EQ(s["galaxy"]["stationmultiplier"], 0);
    EXPECT_FALSE(s["services"]["importUndoKept"].get<bool>());
    EXPECT_EQ(text(s, "GuiScript.label_Hint"), "Import undone: your previous game is back.");
    s = run(sim, "press GuiScript.Click_CloseHints\npress GuiScript.Click_Options");
    EXPECT_FALSE(shown(s, "GuiScript.button_undoImport"));  // undone once
}

TEST_F(SaveTransferSimTest, ARefusedFileShowsItsSentenceAndChangesNothing) {
    Sim sim(fixed("German"));
    json before = run(sim, kBuilt);
    FakeSaveFiles& files = sim.headless().saveFiles;
    // This is well-formed JSON with a foreign format name, so the refusal must come from its
    // content and not from a parse error.
    files.nextImport = "{\"format\":\"something else\"}";
    json s = run(sim, "press GuiScript.Click_ImportSave\nrun 0.5");
    EXPECT_EQ(text(s, "GuiScript.label_saveTransfer"),
              "Diese Datei ist kein Vantorum-Spielstand. Dein Spiel bleibt unver\u00E4ndert.");
    // Comparing the whole store would also show an import that wrote just some keys before it was
    // refused.
    EXPECT_EQ(s["prefs"]["all"], before["prefs"]["all"]);
    EXPECT_EQ(s["galaxy"]["stationmultiplier"], 1);
    EXPECT_FALSE(s["services"]["importUndoKept"].get<bool>());
    EXPECT_EQ(s["services"]["loadedScenes"], before["services"]["loadedScenes"]);

    files.pickFile = false;  // the desktop game: the file comes on the command line
    s = run(sim, "press GuiScript.Click_ImportSave");
    EXPECT_EQ(text(s, "GuiScript.label_saveTransfer"),
              "Um einen Spielstand zu importieren, starte das Spiel mit\n--import DATEI");
    // The count is still 1 from the refused file: this second press asked for no file at all.
    EXPECT_EQ(files.importRequests, 1);
}

TEST_F(SaveTransferSimTest, TheIdleRevenueOfAnImportedGameWaitsForTheNotice) {
    Sim first(fixed());
    run(first, std::string(kBuilt) + "press GuiScript.Click_ExportSave");
    Sim sim(fixed());
    sim.headless().saveFiles.nextImport = first.headless().saveFiles.exports.at(0);
    // An hour later on the other device: the imported stations earned meanwhile.
    json s = run(sim,
                 "wait 3600\nrun 1.5\npress GuiScript.Click_CloseHints\n"
                 "press GuiScript.Click_Options\npress GuiScript.Click_ImportSave\nrun 3");
    // The export was made seconds after 10:00 and this game has waited 3600 seconds, so the
    // imported stations have about an hour to be paid for.
    EXPECT_GT(s["galaxy"]["collectedIdlePoints"].get<double>(), 0.0);
    EXPECT_TRUE(shown(s, "GuiScript.panel_Hint"));
    EXPECT_FALSE(shown(s, "GuiScript.panel_idlepoints"));
    // Closing the import notice is what lets the idle revenue panel appear; the two are not shown
    // together.
    s = run(sim, "press GuiScript.Click_CloseHints\nrun 1.5");
    EXPECT_FALSE(shown(s, "GuiScript.panel_Hint"));
    EXPECT_TRUE(shown(s, "GuiScript.panel_idlepoints"));
}

TEST_F(SaveTransferSimTest, TheLeavingSceneDoesNotSaveOverAnImportedGame) {
    // Between an import and the restart (a browser may hide the page then) a pause saves.
    Sim sim(fixed());
    run(sim, "frames 2\nset points 50000\nsave");
    sim.platform().restartRequested = true;  // as an import leaves it
    GalaxyState& g = GalaxyState::of(*sim.runtime().scene());
    g.points = 7;
    g.Save();
    // Save() wrote nothing while the restart was pending, so the store holds 50000 although the
    // scene has 7 in memory.
    EXPECT_EQ(sim.platform().prefs->getString("points", ""), "50000");
    json s = run(sim, "run 0.5");  // the restart the import asked for
    EXPECT_EQ(s["galaxy"]["points"], 50000.0);
    EXPECT_FALSE(sim.platform().restartRequested);
}

}  // namespace
}  // namespace vantorum::sim
