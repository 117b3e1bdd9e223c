/*
 * Makes every clip in the names() list and checks its loudness, its ending and how names without a
 * clip of their own resolve, with no audio device involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio/AudioClips.h"

namespace vantorum {
namespace {

TEST(AudioClips, EveryClipIsAudibleAndUnclipped) {
    for (const auto& name : AudioClips::names()) {
        const auto pcm = AudioClips::make(name);
        ASSERT_FALSE(pcm.empty()) << name;
        int peak = 0;
        for (auto s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name;
        // 32767 is the top of the 16-bit range, where a clipped wave would flatten, so the peak
        // has to stay below it.
        EXPECT_LT(peak, 32767) << name;
    }
}

TEST(AudioClips, UnknownNamesPlayAsClick) {
    EXPECT_EQ(AudioClips::resolve("no-such-sound"), "click");
    EXPECT_EQ(AudioClips::resolve(""), "click");
    EXPECT_EQ(AudioClips::resolve("cannon"), "cannon");
    EXPECT_EQ(AudioClips::resolve("whoosh"), "move");
    EXPECT_EQ(AudioClips::make("no-such-sound"), AudioClips::make("click"));
}

TEST(AudioClips, OneShotsEndInSilenceAndMusicLoopsWithoutASeam) {
    for (const auto& name : AudioClips::names()) {
        const auto pcm = AudioClips::make(name);
        if (name == "music") {
            // The step from the last sample back to the first is no bigger than a usual step.
            int maxStep = 0;
            for (std::size_t i = 1; i < pcm.size(); ++i)
                maxStep = std::max(maxStep, std::abs(pcm[i] - pcm[i - 1]));
            EXPECT_LE(std::abs(pcm.front() - pcm.back()), maxStep) << name;
            EXPECT_GE(pcm.size(), static_cast<std::size_t>(AudioClips::kSampleRate * 4));
        } else {
            // The last sample need not be exactly zero: 600 is under 2 percent of full scale, too
            // small a step to click.
            EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 600) << name;
        }
    }
}

}  // namespace
}  // namespace vantorum
