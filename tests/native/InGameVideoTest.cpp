/*
 * Plays the built-in film by hand-fed time steps and checks what its caller is told. show() only
 * starts the film or notes a failure, and update(), tap() and back() move it towards an end. The
 * result waits until deliverResults() calls the callback, so a test must make that call before it
 * looks at what arrived. Each show() gets one result: finished, skipped or failed.
 */
#include <gtest/gtest.h>

#include "app/native/InGameVideo.h"

namespace vantorum {
namespace {

struct Results {
    std::vector<ShowResult> got;
    // The callback points at this object, so a Results must outlive the film it was given to.
    std::function<void(ShowResult)> sink() {
        return [this](ShowResult r) { got.push_back(r); };
    }
};

constexpr int kW = 1080, kH = 1920;

Vec2 centre(Rect r) {
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

TEST(InGameVideo, WatchedToTheEndFinishesExactlyOnce) {
    InGameVideo v(true, "English");
    Results res;
    ASSERT_TRUE(v.isReady("rewardedVideo"));
    v.show("rewardedVideo", res.sink());
    EXPECT_TRUE(v.showing());
    EXPECT_FALSE(v.isReady("rewardedVideo"));
    // 599 steps make about 9.98 seconds, just short of the end. The ten steps further down bring
    // it to 10.15, which is past it.
    for (int i = 0; i < 599; ++i) v.update(1.0f / 60.0f);
    v.deliverResults();
    EXPECT_TRUE(res.got.empty());
    for (int i = 0; i < 10; ++i) v.update(1.0f / 60.0f);
    EXPECT_TRUE(res.got.empty());  // only handed over between frames
    v.deliverResults();
    v.deliverResults();
    ASSERT_EQ(res.got.size(), 1u);
    EXPECT_EQ(res.got[0], ShowResult::Finished);
    EXPECT_FALSE(v.showing());
    EXPECT_TRUE(v.isReady("rewardedVideo"));
}

TEST(InGameVideo, SkipButtonSkipsAndOtherTapsAreSwallowed) {
    InGameVideo v(true, "German");
    Results res;
    v.show("rewardedVideo", res.sink());
    v.update(2.0f);
    // True means the film used up the tap, even though nothing was hit, so the game underneath
    // must not react to it.
    EXPECT_TRUE(v.tap(Vec2{kW / 2.0f, kH / 2.0f}, kW, kH));
    v.deliverResults();
    EXPECT_TRUE(res.got.empty());
    EXPECT_TRUE(v.showing());
    EXPECT_TRUE(v.tap(centre(InGameVideo::skipButton(kW, kH)), kW, kH));
    v.update(20.0f);  // the end after a skip reports nothing more
    v.deliverResults();
    ASSERT_EQ(res.got.size(), 1u);
    EXPECT_EQ(res.got[0], ShowResult::Skipped);
    EXPECT_FALSE(v.tap(Vec2{10, 10}, kW, kH));  // no film: the tap is the game's
}

TEST(InGameVideo, BackKeySkips) {
    InGameVideo v(true, "English");
    Results res;
    EXPECT_FALSE(v.back());
    v.show("rewardedVideo", res.sink());
    EXPECT_TRUE(v.back());
    v.deliverResults();
    ASSERT_EQ(res.got.size(), 1u);
    EXPECT_EQ(res.got[0], ShowResult::Skipped);
}

TEST(InGameVideo, UnavailableOrBusyFailsOnTheNextHandOver) {
    InGameVideo off(false, "English");
    Results res;
    EXPECT_FALSE(off.isReady("rewardedVideo"));
    off.show("rewardedVideo", res.sink());
    EXPECT_FALSE(off.showing());
    EXPECT_TRUE(res.got.empty());
    off.deliverResults();
    ASSERT_EQ(res.got.size(), 1u);
    EXPECT_EQ(res.got[0], ShowResult::Failed);

    InGameVideo busy(true, "English");
    Results first, second;
    busy.show("rewardedVideo", first.sink());
    busy.show("rewardedVideo", second.sink());
    // Only the second request fails. The film already running keeps its own callback and goes on.
    busy.deliverResults();
    EXPECT_TRUE(first.got.empty());
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(second.got[0], ShowResult::Failed);
    EXPECT_TRUE(busy.showing());
}

TEST(InGameVideo, ACallbackMayAskForTheNextFilmAtOnce) {
    InGameVideo v(true, "English");
    int finished = 0;
    // Captured by reference so that the callback can pass itself on. It calls show() while
    // deliverResults() is still handing over, so the finished film must already be cleared by
    // then. Only the first finish asks again, which ends the chain at two.
    std::function<void(ShowResult)> again = [&](ShowResult r) {
        if (r == ShowResult::Finished && ++finished == 1) v.show("rewardedVideo", again);
    };
    v.show("rewardedVideo", again);
    v.update(InGameVideo::kLength);
    v.deliverResults();
    EXPECT_TRUE(v.showing());
    v.update(InGameVideo::kLength);
    v.deliverResults();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(v.showing());
}

TEST(InGameVideo, SkipButtonIsATouchTargetInsideTheScreen) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1920, 1080}}) {
        const Rect r = InGameVideo::skipButton(w, h);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.w, static_cast<float>(w));
        // The least height shrinks with the tighter side: 540x960 gives 48 * 0.5 = 24 pixels, and
        // 1920x1080 gives 48 * 0.5625 = 27.
        EXPECT_GE(r.h, 48.0f * std::min(w / 1080.0f, h / 1920.0f));
    }
}

}  // namespace
}  // namespace vantorum
