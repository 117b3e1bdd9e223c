// Boost and idle revenue paid by rewarded videos.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "GuiSceneFixture.h"
#include "platform/Log.h"

namespace vantorum::testing {
namespace {

class GuiRewardsTest : public GuiSceneFixture {
  protected:
    // Log lines caught since the last clear. The sink holds a pointer to this fixture, so it must
    // not outlive it.
    std::vector<std::string> lines;
    void SetUp() override {
        GuiSceneFixture::SetUp();
        setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        // Takes the sink away while the fixture still exists; a later log line would otherwise
        // write into a destroyed vector.
        setLogSink({});
        GuiSceneFixture::TearDown();
    }
    // Resolved at the time of the call, so it follows the device language the test has set.
    std::string errorAd() const { return LocalizationScript::Error_Ad(hp.platform); }
};

TEST_F(GuiRewardsTest, DoublingIdleRevenue) {
    struct Case {
        const char* name;
        FakeVideo::Mode mode;
        double balance;
        bool hint;
        int videosShown;
    };
    // 13250 is the balance before collecting. A finished video pays the 5000 twice, giving 23250;
    // the other outcomes still pay it once, giving 18250, and add the hint. An unavailable video
    // is never shown, hence the count of 0.
    const Case cases[] = {
        {"finished", FakeVideo::Mode::Finished, 13250 + 10000, false, 1},
        {"skipped", FakeVideo::Mode::Skipped, 13250 + 5000, true, 1},
        {"failed", FakeVideo::Mode::Failed, 13250 + 5000, true, 1},
        {"unavailable", FakeVideo::Mode::Unavailable, 13250 + 5000, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        hp.video.mode = c.mode;
        // The fake video outlives the scene, so its counter is reset for each case.
        hp.video.shown = 0;
        build();
        state().collectedIdlePoints = 5000;
        // 55 steps of 0.02 s make 1.1 s of refresh, enough for the idle check to open the revenue
        // panel.
        step(55);
        ASSERT_TRUE(isShown(gui->panel_idlepoints));
        gui->Click_CollectIdle_x2();
        EXPECT_EQ(state().points, c.balance);
        EXPECT_EQ(state().collectedIdlePoints, 0);
        // The single amount is remembered in all four outcomes, even though the collected points
        // are already back to 0.
        EXPECT_EQ(gui->extrapoints, 5000);
        EXPECT_EQ(gui->adBonus, AdVideoBonus::Collext2x);
        EXPECT_FALSE(isShown(gui->panel_idlepoints));
        EXPECT_FALSE(isShown(gui->panel_Dialogs));
        EXPECT_EQ(hp.video.shown, c.videosShown);
        EXPECT_EQ(isShown(gui->panel_Hint), c.hint);
        EXPECT_EQ(plays(gui->audio_click), 1u);
        // The success sound and the failure hint exclude each other.
        EXPECT_EQ(plays(gui->audio_success), c.hint ? 0u : 1u);
        if (c.hint) {
            EXPECT_EQ(gui->label_Hint->text, errorAd());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "Advertisement failed or aborted.");
        } else {
            EXPECT_TRUE(lines.empty());
        }
        scene.reset();
    }
}

TEST_F(GuiRewardsTest, CollectOnce) {
    build();
    state().collectedIdlePoints = 5000;
    step(55);
    // The plain button pays 13250 + 5000 and starts no video.
    gui->Click_CollectIdle();
    EXPECT_EQ(state().points, 18250.0);
    EXPECT_EQ(state().collectedIdlePoints, 0);
    EXPECT_EQ(plays(gui->audio_success), 1u);
    EXPECT_FALSE(isShown(gui->panel_idlepoints));
    EXPECT_EQ(hp.video.shown, 0);
}

TEST_F(GuiRewardsTest, BoostVideosAddUp) {
    build();
    gui->Click_Boost();
    EXPECT_TRUE(isShown(gui->panel_Boost));
    gui->Click_BoostCommit();
    EXPECT_FALSE(isShown(gui->panel_Boost));
    EXPECT_FALSE(isShown(gui->panel_Dialogs));
    EXPECT_EQ(state().remainingBosstTime, 900.0f);
    // A remainder other than the full 900 tells adding from resetting: 600 + 900 gives 1500, while
    // a reset would give 900 again.
    state().remainingBosstTime = 600.0f;
    gui->Click_BoostCommit();
    EXPECT_EQ(state().remainingBosstTime, 1500.0f);
    EXPECT_EQ(hp.video.shown, 2);
    EXPECT_EQ(plays(gui->audio_success), 2u);
    EXPECT_EQ(gui->adBonus, AdVideoBonus::Boost);
}

TEST_F(GuiRewardsTest, SkippedBoostPaysNothing) {
    build();
    // Changed after build(), as the mode matters only once a video is asked for.
    hp.video.mode = FakeVideo::Mode::Skipped;
    gui->Click_BoostCommit();
    EXPECT_EQ(state().remainingBosstTime, 0.0f);
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_EQ(gui->label_Hint->text, errorAd());
    EXPECT_EQ(plays(gui->audio_success), 0u);
}

TEST_F(GuiRewardsTest, FailureHintIsGermanOnFirstShowingOnGermanDevice) {
    hp.device.language = "German";
    build();
    hp.video.mode = FakeVideo::Mode::Unavailable;
    gui->Click_BoostCommit();
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_EQ(gui->label_Hint->text,
              "Die Werbung konnte leider nicht angezeigt werden oder wurde unterbrochen.\nWir "
              "bitten um Entschuldigung! :(");
    // With the label's own localization switched off, its stock German text cannot replace the
    // error on this first showing.
    EXPECT_FALSE(hintLocalization->enabled);
}

TEST_F(GuiRewardsTest, ResultHandlerPaysTheRequestedBonus) {
    build();
    // Calls the handler directly, without a video: `adBonus` picks the kind of payment and
    // `extrapoints` the amount, so 13250 + 250 gives 13500 and the boost time stays at 0.
    gui->extrapoints = 250;
    gui->adBonus = AdVideoBonus::Collext2x;
    gui->HandleShowResult(ShowResult::Finished);
    EXPECT_EQ(state().points, 13500.0);
    EXPECT_EQ(state().remainingBosstTime, 0.0f);
    // The amount is kept after payment.
    EXPECT_EQ(gui->extrapoints, 250);
}

}  // namespace
}  // namespace vantorum::testing
