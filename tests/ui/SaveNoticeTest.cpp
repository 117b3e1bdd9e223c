// The notice about a saved game that could not be read: its text for each finding of the
// store in both languages, shown once at the game scene's start and not again in the same
// run after the player closed it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "ui/GuiScript.h"
#include "ui/SaveNotice.h"

namespace vantorum {
namespace {

/// A store in memory whose last read found what the test says.
class ReportingStore : public MemoryPrefStore {
  public:
    void report(LoadReport r) { loadReport_ = std::move(r); }
};

LoadReport damaged(bool restored, std::string keptAs) {
    LoadReport r;
    r.kind = LoadReport::Kind::Damaged;
    r.restoredCopy = restored;
    r.keptAs = std::move(keptAs);
    return r;
}

LoadReport unreadable() {
    LoadReport r;
    r.kind = LoadReport::Kind::Unreadable;
    return r;
}

TEST(SaveNoticeText, SaysWhatWasFoundKeptAndLoaded) {
    struct Case {
        const char* name;
        LoadReport report;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {"fine", LoadReport{}, "", ""},
        {"damaged, copy loaded", damaged(true, "/home/p/prefs.json.damaged-1"),
         "Your saved game could not be read. It was kept as:\n/home/p/prefs.json.damaged-1\n"
         "Your last good copy was loaded instead.",
         "Dein Spielstand konnte nicht gelesen werden. Er wurde aufbewahrt als:\n"
         "/home/p/prefs.json.damaged-1\nStattdessen wurde deine letzte gute Kopie geladen."},
        {"damaged, new game", damaged(false, "/home/p/prefs.json.damaged-2"),
         "Your saved game could not be read. It was kept as:\n/home/p/prefs.json.damaged-2\n"
         "A new game was started instead.",
         "Dein Spielstand konnte nicht gelesen werden. Er wurde aufbewahrt als:\n"
         "/home/p/prefs.json.damaged-2\nStattdessen wurde ein neues Spiel begonnen."},
        {"damaged, kept without a path", damaged(false, ""),
         "Your saved game could not be read. It was kept aside.\n"
         "A new game was started instead.",
         "Dein Spielstand konnte nicht gelesen werden. Er wurde aufbewahrt.\n"
         "Stattdessen wurde ein neues Spiel begonnen."},
        {"unreadable", unreadable(),
         "Your saved game could not be read. It is left untouched, and the game plays on "
         "without saving over it.",
         "Dein Spielstand konnte nicht gelesen werden. Er bleibt unangetastet, und das Spiel "
         "l\u00e4uft weiter, ohne ihn zu \u00fcberschreiben."},
    };
    HeadlessPlatform hp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hp.device.language = "English";
        EXPECT_EQ(SaveNoticeText(c.report, hp.platform), c.english);
        hp.device.language = "German";
        EXPECT_EQ(SaveNoticeText(c.report, hp.platform), c.german);
    }
}

class SaveNoticeScene : public ::testing::Test {
  protected:
    void SetUp() override { newRun(); }

    /// A new start of the application: a new runtime on the same store.
    void newRun() {
        runtime.reset();
        runtime = std::make_unique<Runtime>(hp.platform);
        registerScenes(*runtime);
    }

    void startGame() {
        ASSERT_TRUE(runtime->loadScene(kGameSceneName));
        runtime->frame(0.02f);
    }
    const FieldEntry& field(const char* key) const {
        const FieldEntry* f = runtime->scene()->field(key);
        EXPECT_NE(f, nullptr) << key;
        static const FieldEntry none{};
        return f ? *f : none;
    }
    bool noticeShown() const {
        const GameObject* o = field("GuiScript.panel_SaveNotice").object;
        return o != nullptr && o->activeInHierarchy();
    }

    ReportingStore store;
    HeadlessPlatform hp{&store};
    std::unique_ptr<Runtime> runtime;
};

TEST_F(SaveNoticeScene, ShownAtStartUntilClosedThenNotAgainInThisRun) {
    store.report(damaged(false, "/tmp/prefs.json.damaged-1"));
    startGame();
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(field("GuiScript.label_SaveNotice").label->text,
              "Your saved game could not be read. It was kept as:\n/tmp/prefs.json.damaged-1\n"
              "A new game was started instead.");
    // The idle check a second later opens the hint beside it; closing dialogs keeps it.
    for (int i = 0; i < 100; ++i) runtime->frame(0.02f);
    GalaxyState::of(*runtime->scene()).gui->CloseDialogs();
    EXPECT_TRUE(noticeShown());

    GalaxyState::of(*runtime->scene()).gui->Click_CloseSaveNotice();
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(GalaxyState::of(*runtime->scene()).gui->audio_click->isPlaying());

    // Back to the intro and into the game again: the same run, told once.
    ASSERT_TRUE(runtime->loadScene(kIntroSceneName));
    startGame();
    EXPECT_FALSE(noticeShown());

    // A new run of the game tells again while the store still reports it.
    newRun();
    startGame();
    EXPECT_TRUE(noticeShown());
}

TEST_F(SaveNoticeScene, NothingToTellWhenTheSaveWasRead) {
    startGame();
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(field("GuiScript.label_SaveNotice").label->text, "");
}

TEST_F(SaveNoticeScene, GermanDeviceAndUnreadableSave) {
    hp.device.language = "German";
    store.report(unreadable());
    startGame();
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(field("GuiScript.label_SaveNotice").label->text,
              "Dein Spielstand konnte nicht gelesen werden. Er bleibt unangetastet, und das "
              "Spiel l\u00e4uft weiter, ohne ihn zu \u00fcberschreiben.");
    const GameObject* title = field("GuiScript.panel_SaveNotice").object->findChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get<TextLabel>()->text, "Spielstand");
}

}  // namespace
}  // namespace vantorum
