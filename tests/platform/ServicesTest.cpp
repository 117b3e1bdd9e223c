/*
 * Checks the platform layer's services and the headless fakes that stand in for a real device.
 * Expectations about random numbers are repeatable because every generator here starts from a
 * fixed seed. The fakes are driven by setting their public fields, calling the service, then
 * reading back what they recorded, so the order of statements within a test matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace vantorum {
namespace {

TEST(Random, SameSeedSameNumbersAndRangesHalfOpen) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        int x = a.range(0, 10);
        EXPECT_EQ(x, b.range(0, 10));
        if (x != c.range(0, 10)) differs = true;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    // Six values are possible because the upper bound is left out; 1000 draws from a fixed seed
    // make the set complete on every run.
    for (int i = 0; i < 1000; ++i) seen.insert(a.range(-3, 3));
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
    EXPECT_EQ(a.range(5, 5), 5);
    // An empty or reversed range yields the lower bound instead of failing.
    EXPECT_EQ(a.range(5, 2), 5);
    // The width of this range is 2^32 - 1, which does not fit in an int, so the subtraction must
    // not be done in int.
    int wide = a.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
    for (int i = 0; i < 100; ++i) {
        float u = a.unit();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
    }
    // By now a has drawn over a thousand numbers; reseeding must drop all that state to match a
    // new generator.
    a.reseed(7);
    Random fresh(7);
    EXPECT_EQ(a.range(0, 1000000), fresh.range(0, 1000000));
}

TEST(Headless, FakesRecordWhatWasAsked) {
    HeadlessPlatform hp;
    EXPECT_EQ(hp.platform.now().toString(), "2026-12-22T10:00:00");
    EXPECT_EQ(hp.platform.prefs, &hp.memoryPrefs);
    EXPECT_EQ(hp.platform.culture().decimalSeparator, '.');
    hp.device.language = "German";
    // The same platform object now answers differently, so the culture follows the device language
    // at the time of the call.
    EXPECT_EQ(hp.platform.culture().decimalSeparator, ',');

    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };
    EXPECT_TRUE(hp.video.isReady("rewardedVideo"));
    hp.video.show("rewardedVideo", record);
    hp.video.mode = FakeVideo::Mode::Skipped;
    hp.video.show("rewardedVideo", record);
    hp.video.mode = FakeVideo::Mode::Unavailable;
    EXPECT_FALSE(hp.video.isReady("rewardedVideo"));
    // Showing an unavailable video still runs the callback, with Failed, and still counts in
    // shown, so a caller waiting for an answer gets one.
    hp.video.show("rewardedVideo", record);
    EXPECT_EQ(hp.video.shown, 3);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped,
                                                ShowResult::Failed}));

    DateTime t = hp.clock.now();
    EXPECT_TRUE(hp.notifications.schedule(24, "Vantorum", "one", t, -1));
    EXPECT_TRUE(hp.notifications.schedule(48, "Vantorum", "two", t, -1));
    // Id 24 is already scheduled, so this replaces the first entry and the count stays at two.
    EXPECT_TRUE(hp.notifications.schedule(24, "Vantorum", "three", t.addSeconds(60), -1));
    ASSERT_EQ(hp.notifications.scheduled.size(), 2u);
    EXPECT_EQ(hp.notifications.scheduled[0].id, 24);  // replaced where it was
    EXPECT_EQ(hp.notifications.scheduled[0].text, "three");
    hp.notifications.available = false;
    EXPECT_FALSE(hp.notifications.schedule(72, "Vantorum", "four", t, -1));
    EXPECT_EQ(hp.notifications.scheduled.size(), 2u);

    EXPECT_TRUE(hp.device.keepScreenAwake());
    EXPECT_TRUE(hp.device.keepAwake);
    FakeDevice failing;
    failing.keepAwakeFails = true;
    EXPECT_FALSE(failing.keepScreenAwake());
    EXPECT_FALSE(failing.keepAwake);
}

TEST(Components, SoundsAndEffectsAsData) {
    AudioSource s("GuiScript.audio_click", "click");
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The serial counts calls to play(), even while already playing, so a restart can be told from
    // a sound that simply goes on.
    EXPECT_EQ(s.playSerial(), 2u);
    s.pause();
    EXPECT_FALSE(s.isPlaying());

    ParticleEffect e;
    e.burst = 5;
    e.duration = 0.1f;
    e.lifetime = 0.2f;
    Random r(3);
    auto rand01 = [&] { return r.unit(); };
    e.step(0.05f, Vec3{0.0f}, rand01);
    EXPECT_EQ(e.particleCount(), 5);
    EXPECT_TRUE(e.isAlive());
    // Ten more steps bring the total to 0.55 s, past the 0.1 s duration plus the 0.2 s lifetime.
    for (int i = 0; i < 10; ++i) e.step(0.05f, Vec3{0.0f}, rand01);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isAlive());
    ParticleEffect stopped;
    stopped.burst = 3;
    stopped.step(0.01f, Vec3{0.0f}, rand01);
    stopped.playing = false;  // a stopped effect is dead at once, particles or not
    EXPECT_EQ(stopped.particleCount(), 3);
    EXPECT_FALSE(stopped.isAlive());
}

TEST(Log, SinkCapturesLinesAndCanBeRestored) {
    std::vector<std::string> lines;
    setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    logLine("one");
    logLine("two");
    // The sink holds a reference to the local lines, so it must be removed before the test
    // returns.
    setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace vantorum
