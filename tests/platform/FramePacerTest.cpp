#include <gtest/gtest.h>

#include <cmath>

#include "platform/FramePacer.h"

namespace vantorum {
namespace {

// Frames drawn in `seconds` of a screen of `hz` whose frames come up to `jitterMs` early or
// late (alternating), at `fps` frames a second.
int drawnFrames(double hz, double jitterMs, int fps, double seconds) {
    FramePacer pacer;
    int drawn = 0;
    const int offered = static_cast<int>(std::lround(hz * seconds));
    for (int i = 0; i < offered; ++i) {
        const double jitter = (i % 2 == 0 ? 1.0 : -1.0) * jitterMs * ((i * 7) % 5) / 4.0;
        if (pacer.due(1000.0 + i * 1000.0 / hz + jitter, fps)) ++drawn;
    }
    return drawn;
}

TEST(FramePacerTest, DrawsAtMostTheWantedRateOnEveryScreen) {
    struct Case {
        double hz, jitterMs;
        int fps;
        int minDrawn, maxDrawn;  // in ten seconds
    };
    for (const Case& c : {
             Case{60.0, 0.0, 60, 600, 600},   // every frame of a 60 Hz screen
             Case{60.0, 1.5, 60, 600, 600},   // however unsteady its frames come
             Case{59.5, 0.0, 60, 595, 595},   // a screen a little slow: nothing skipped
             Case{60.5, 0.0, 60, 605, 605},   // a little fast: nothing skipped either
             Case{90.0, 1.0, 60, 590, 601},   // two frames of three
             Case{120.0, 1.0, 60, 590, 601},  // every other frame
             Case{144.0, 0.5, 60, 570, 620}, Case{60.0, 1.5, 30, 295, 301},  // the battery saver
             Case{120.0, 1.0, 30, 295, 301},
             Case{30.0, 0.0, 60, 300, 300},  // a slow device draws every frame it can
         }) {
        SCOPED_TRACE(::testing::Message() << c.hz << " Hz, " << c.fps << " fps");
        const int drawn = drawnFrames(c.hz, c.jitterMs, c.fps, 10.0);
        EXPECT_GE(drawn, c.minDrawn);
        EXPECT_LE(drawn, c.maxDrawn);
    }
}

TEST(FramePacerTest, APauseIsNotMadeUpFor) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.due(0.0, 60));
    EXPECT_TRUE(pacer.due(5000.0, 60));   // back after five seconds: one frame, not 300
    EXPECT_FALSE(pacer.due(5006.9, 60));  // the next frame of a 144 Hz screen
    EXPECT_TRUE(pacer.due(5016.7, 60));
}

TEST(FramePacerTest, AChangeOfRateAppliesFromTheNextFrame) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.due(0.0, 30));
    EXPECT_FALSE(pacer.due(16.7, 30));
    EXPECT_TRUE(pacer.due(33.3, 60));  // switched back: due at the 30 Hz period, then 60
    EXPECT_TRUE(pacer.due(50.0, 60));
}

}  // namespace
}  // namespace vantorum
