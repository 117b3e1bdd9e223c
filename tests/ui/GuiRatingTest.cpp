// The rating prompt: when it opens, its answers, and the store links of the display.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuiSceneFixture.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"

namespace vantorum::testing {
namespace {

/// Counts saves and notes how many links were open at the last one.
class CountingPrefs : public MemoryPrefStore {
  public:
    // Has to be set before the first save, since save() reads through it without a check. SetUp
    // does this before a scene exists.
    const FakeDevice* device = nullptr;
    int saves = 0;
    size_t linksAtLastSave = 0;
    bool save() override {
        ++saves;
        // Tells the order of two effects: 0 here with one link open afterwards means the save came
        // first.
        linksAtLastSave = device->linksOpened.size();
        return true;
    }
};

class GuiRatingTest : public GuiSceneFixture {
  protected:
    CountingPrefs prefs;

    void SetUp() override {
        GuiSceneFixture::SetUp();
        prefs.device = &hp.device;
        // The store belongs to the fixture and not to the scene, so its values last through
        // restart() as they would between two runs of the game.
        hp.platform.prefs = &prefs;
    }

    /// A new run of the game scene on the same store.
    void restart() {
        // The old scene is dropped before build() creates its successor. Without this line, the
        // new scene would be constructed while the old one still existed.
        scene.reset();
        build();
    }

    /// Closes dialogs until the prompt opens; the number of closes, or 0 after `limit`.
    int closesUntilPrompt(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            gui->CloseDialogs();
            if (isShown(gui->panel_RateAndShare)) return i;
        }
        return 0;
    }

    /// Whether the game's random numbers were left untouched since `before` was copied.
    bool noDraws(Random before) {
        Random now = hp.random;
        return before.range(0, 1000000) == now.range(0, 1000000);
    }
};

TEST_F(GuiRatingTest, OpensOnTheTwentiethPartChanceAboveRateHundred) {
    build();
    // Just above the limit; the next test shows that exactly 100 is not enough.
    state().idlerate = 100.5;
    // Copied after build(), so draws made during creation are already behind it and the copy
    // foretells the draws of the coming closes.
    Random ref = hp.random;
    int expected = 0;
    for (int i = 1; i <= 400 && expected == 0; ++i)
        if (ref.range(0, 20) == 5) expected = i;
    // Without this, a run with no 5 would leave 0 on both sides of the next comparison and prove
    // nothing.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(closesUntilPrompt(), expected);
    EXPECT_TRUE(gui->hasShownRateDialog);
    EXPECT_TRUE(isShown(gui->panel_Dialogs));
    EXPECT_TRUE(state().HasDialog);
    EXPECT_TRUE(isShown(gui->panel_RateAndShare_question));
    // One click sound in total, however many closes it took.
    EXPECT_EQ(plays(gui->audio_click), 1u);
}

TEST_F(GuiRatingTest, NoDrawWhenAnEarlierTestFails) {
    struct Case {
        const char* name;
        double idlerate;
        int block;
        bool shownBefore;
    };
    const Case cases[] = {
        {"rate exactly 100", 100.0, 0, false},          {"rate below", 12.0, 0, false},
        {"stopped for good", 5000.0, 100, false},       {"any other block value", 5000.0, 1, false},
        {"already shown in this run", 5000.0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the block value of the case before, which would otherwise reach this run through
        // the shared store.
        prefs.replaceAll({});
        if (c.block != 0) prefs.setInt("sharedialog_block", c.block);
        restart();
        state().idlerate = c.idlerate;
        // Set after restart(), because every build() makes a new display with its own flag.
        gui->hasShownRateDialog = c.shownBefore;
        // Taken after creation, so only draws made by the closes can show up as a difference.
        Random before = hp.random;
        EXPECT_EQ(closesUntilPrompt(200), 0);
        EXPECT_TRUE(noDraws(before));
    }
}

TEST_F(GuiRatingTest, OncePerRunWhateverTheAnswer) {
    build();
    state().idlerate = 1000;
    ASSERT_GT(closesUntilPrompt(), 0);
    // Yes turns the question page into the rate page inside the same panel. It does not write the
    // block value, so from here on only the flag of this run keeps the prompt away.
    gui->Click_Rate_Yes();
    EXPECT_FALSE(gui->panel_RateAndShare_question->activeSelf());
    EXPECT_TRUE(isShown(gui->panel_RateAndShare_rate));
    Random before = hp.random;
    EXPECT_EQ(closesUntilPrompt(300), 0);
    EXPECT_TRUE(noDraws(before));
    EXPECT_EQ(prefs.getInt("sharedialog_block", 0), 0);
}

TEST_F(GuiRatingTest, StoppedForGoodAnswersSurviveARestart) {
    struct Case {
        const char* name;
        std::function<void(GuiScript&)> answer;
        bool closes;
        const char* link;
    };
    // The case table points into this string and the next one, so both must outlive it.
    const std::string listing = "https://play.google.com/store/apps/details?id=com.vantorum.game";
    const std::string share = "https://www.facebook.com/sharer/sharer.php?u=" + listing;
    // `closes` is false for "no" alone, since that answer stays in the panel and goes on to the
    // mail page.
    const Case cases[] = {
        {"no", [](GuiScript& g) { g.Click_Rate_No(); }, false, nullptr},
        {"don't ask again", [](GuiScript& g) { g.Click_Rate_DontAskAgain(); }, true, nullptr},
        {"rate", [](GuiScript& g) { g.Click_Rate_RatePlayStore(); }, true, listing.c_str()},
        {"share", [](GuiScript& g) { g.Click_Rate_ShareFacebook(); }, true, share.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.replaceAll({});
        hp.device.linksOpened.clear();
        restart();
        state().idlerate = 1000;
        ASSERT_GT(closesUntilPrompt(), 0);
        // Building the scene and closing dialogs may have saved already, so the answer's save is
        // counted from here.
        const int saves = prefs.saves;
        c.answer(*gui);
        // 100 is the value that the earlier "stopped for good" case puts in the store by hand.
        EXPECT_EQ(prefs.getInt("sharedialog_block", 0), 100);
        EXPECT_EQ(prefs.saves, saves + 1);
        EXPECT_EQ(isShown(gui->panel_RateAndShare), !c.closes);
        if (c.link != nullptr) {
            ASSERT_EQ(hp.device.linksOpened.size(), 1u);
            EXPECT_EQ(hp.device.linksOpened[0], c.link);
            EXPECT_EQ(prefs.linksAtLastSave, 0u);  // saved before the link opened
        } else {
            EXPECT_TRUE(hp.device.linksOpened.empty());
        }
        // The new display starts with a clean flag of its own, so the stored value is what holds
        // the prompt back in this second run.
        restart();
        state().idlerate = 1000;
        EXPECT_EQ(closesUntilPrompt(), 0);
    }
}

TEST_F(GuiRatingTest, YesAndAPlainCloseMayAskAgainNextRun) {
    build();
    state().idlerate = 1000;
    ASSERT_GT(closesUntilPrompt(), 0);
    gui->Click_Rate_Yes();
    // Leaves the rate page without choosing anything, so nothing lasting is stored and the second
    // run may draw again.
    gui->CloseDialogs();
    restart();
    state().idlerate = 1000;
    EXPECT_GT(closesUntilPrompt(), 0);
}

TEST_F(GuiRatingTest, NoShowsTheMailPageAndWriteSavesBeforeMailing) {
    build();
    state().idlerate = 1000;
    ASSERT_GT(closesUntilPrompt(), 0);
    gui->Click_Rate_No();
    EXPECT_FALSE(gui->panel_RateAndShare_question->activeSelf());
    EXPECT_TRUE(isShown(gui->panel_RateAndShare_mail));
    // No has just stored 100, so a different number is needed to notice a second write.
    prefs.setInt("sharedialog_block", 7);  // shows that write leaves the flag alone
    const int saves = prefs.saves;
    gui->Click_Rate_WriteMail();
    EXPECT_FALSE(isShown(gui->panel_RateAndShare));
    EXPECT_EQ(prefs.getInt("sharedialog_block", 0), 7);
    EXPECT_GT(prefs.saves, saves);
    // The last save saw no open link, although one is open now, so saving came before mailing.
    EXPECT_EQ(prefs.linksAtLastSave, 0u);
    EXPECT_GT(prefs.values().size(), 1u);  // the saved game, not just the flag
    ASSERT_EQ(hp.device.linksOpened.size(), 1u);
    EXPECT_EQ(hp.device.linksOpened[0], "mailto:support@vantorum.example?subject=Vantorum");
}

TEST_F(GuiRatingTest, BrasswickStoreButton) {
    build();
    gui->ShowStore_Brasswick();
    ASSERT_EQ(hp.device.linksOpened.size(), 1u);
    EXPECT_EQ(hp.device.linksOpened[0],
              "https://play.google.com/store/apps/details?id=com.vantorum.brasswick");
    // Opening this store page plays no click sound.
    EXPECT_EQ(plays(gui->audio_click), 0u);
}

}  // namespace
}  // namespace vantorum::testing
