#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "audio/AudioOutput.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"

namespace vantorum {
namespace {

// OpenAL Soft's wave writer stands in for a sound card: what the game plays ends up in a
// WAV file the test can read. The library reads its configuration once per process, so the
// file's place is fixed per process and every device opened rewrites it.
const std::filesystem::path& waveFolder() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("vantorum-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::ofstream(d / "alsoft.conf")
            << "[general]\ndrivers = wave\n[wave]\nfile = " << (d / "out.wav").string() << "\n";
        setenv("ALSOFT_CONF", (d / "alsoft.conf").c_str(), 1);
        return d;
    }();
    return dir;
}

class WaveDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        wav_ = waveFolder() / "out.wav";
        std::filesystem::remove(wav_);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(waveFolder()); }
    // Syncs until `done` holds or a generous time has passed.
    template <class Done>
    void runUntil(AudioOutput& out, Done done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            out.sync(scene_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool wavHasSound() const {
        std::ifstream in(wav_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (bytes.size() <= 64) return false;
        for (std::size_t i = 64; i < bytes.size(); ++i)
            if (bytes[i] != 0) return true;
        return false;
    }

    std::filesystem::path wav_;
    HeadlessPlatform hp;
    Scene scene_{"Test", hp.platform};
};

TEST_F(WaveDevice, AClickIsHeardAndReportedFinished) {
    AudioSource* click =
        scene_.create("Button")->add<AudioSource>("GuiScript.audio_click", "click");
    AudioOutput out;
    ASSERT_TRUE(out.open());
    out.sync(scene_);
    EXPECT_EQ(out.playingCount(), 0);
    click->play();
    out.sync(scene_);
    EXPECT_EQ(out.playingCount(), 1);
    runUntil(out, [&] { return !click->isPlaying(); });
    EXPECT_FALSE(click->isPlaying());
    EXPECT_EQ(out.playingCount(), 0);
    out.close();
    EXPECT_TRUE(wavHasSound());
}

TEST_F(WaveDevice, MusicLoopsUntilPaused) {
    AudioSource* music =
        scene_.create("Music")->add<AudioSource>("GuiScript.audio_music", "music", true);
    AudioOutput out;
    ASSERT_TRUE(out.open());
    for (int i = 0; i < 5; ++i) out.sync(scene_);  // nothing played yet
    EXPECT_EQ(out.playingCount(), 0);
    music->play();
    music->volume = 0.3f;
    auto begin = std::chrono::steady_clock::now();
    runUntil(out, [&] {
        return std::chrono::steady_clock::now() - begin > std::chrono::milliseconds(300);
    });
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(out.playingCount(), 1);
    music->pause();
    out.sync(scene_);
    EXPECT_EQ(out.playingCount(), 0);
    out.close();
    EXPECT_TRUE(wavHasSound());
}

TEST_F(WaveDevice, ARestartWithinOneFrameStartsAgainAndHiddenSourcesPlay) {
    GameObject* panel = scene_.create("Panel");
    AudioSource* success =
        scene_.create("Sound", panel)->add<AudioSource>("GuiScript.audio_success", "success");
    AudioOutput out;
    ASSERT_TRUE(out.open());
    panel->setActive(false);
    success->play();
    out.sync(scene_);
    EXPECT_EQ(out.playingCount(), 1);
    success->play();
    success->play();
    out.sync(scene_);
    EXPECT_EQ(out.playingCount(), 1);
    runUntil(out, [&] { return !success->isPlaying(); });
    EXPECT_FALSE(success->isPlaying());
}

// The desktop makes the sounds after its first frame and opens the device once they are
// made: a sound asked for before that starts then.
TEST_F(WaveDevice, ASoundAskedForBeforeTheDeviceOpensStartsWhenItOpens) {
    AudioSource* music =
        scene_.create("Music")->add<AudioSource>("GuiScript.audio_music", "music", true);
    AudioOutput out;
    EXPECT_FALSE(out.prepared());  // nothing asked for yet
    music->play();
    out.sync(scene_);  // no device yet: a no-op
    out.prepare();
    for (int i = 0; i < 1000 && !out.prepared(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(out.prepared());
    ASSERT_TRUE(out.open());
    out.sync(scene_);
    EXPECT_EQ(out.playingCount(), 1);
    const auto begin = std::chrono::steady_clock::now();  // some of it reaches the file
    runUntil(out, [&] {
        return std::chrono::steady_clock::now() - begin > std::chrono::milliseconds(300);
    });
    out.close();
    EXPECT_TRUE(wavHasSound());
}

TEST(AudioOutput, NoDeviceMeansSilenceNotFailure) {
    setenv("ALSOFT_DRIVERS", "vantorum-no-such-driver", 1);
    HeadlessPlatform hp;
    Scene scene("Test", hp.platform);
    AudioSource* click = scene.create("Button")->add<AudioSource>("k", "click");
    AudioOutput out;
    EXPECT_FALSE(out.open());
    click->play();
    out.sync(scene);  // a no-op
    EXPECT_EQ(out.playingCount(), 0);
    unsetenv("ALSOFT_DRIVERS");
}

}  // namespace
}  // namespace vantorum
