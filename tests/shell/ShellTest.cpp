#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/Shell.h"
#include "platform/Behaviour.h"
#include "platform/Headless.h"
#include "platform/Widgets.h"
#include "scenes/Scenes.h"

namespace vantorum {
namespace {

// A film that can be made to show; it notes what reached it.
class FakeOverlay : public VideoOverlay {
  public:
    bool shown = false;
    std::vector<Vec2> taps;
    int backs = 0;
    bool showing() const override { return shown; }
    bool tap(Vec2 p, int, int) override {
        if (!shown) return false;
        taps.push_back(p);
        return true;
    }
    bool back() override {
        if (!shown) return false;
        ++backs;
        return true;
    }
    void update(float) override {}
    void deliverResults() override {}
};

// The null renderer: counts what a front end would draw and play.
class NullSink : public FrameSink {
  public:
    int sounds = 0;
    std::vector<bool> suspended;
    std::vector<const Scene*> drawn;
    void sound(Scene&) override { ++sounds; }
    void suspend(bool s) override { suspended.push_back(s); }
    void draw(const Scene* scene, const Platform&, float) override { drawn.push_back(scene); }
};

// Notes the frames in which the game saw the back key, and every pause and resume.
class Watch : public Behaviour {
  public:
    Watch(int& backs, std::vector<bool>& pauses) : backs_(&backs), pauses_(&pauses) {}
    void update(float) override {
        if (platform().backKeyDown) ++*backs_;
    }
    void onApplicationPause(bool paused) override { pauses_->push_back(paused); }

  private:
    int* backs_;
    std::vector<bool>* pauses_;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runtime().registerScene("menu", [this](Scene& s) {
            GameObject* canvas = s.create("Canvas", nullptr, "Gui");
            canvas->add<Canvas>();
            GameObject* o = s.create("button", canvas);
            *o->add<Widget>() = Widget::at(0.5f, 0.5f, 0, 0, 200, 200);
            o->add<Image>();
            button = o->add<Button>();
            button->onClick = {"Test.Click", [this] { ++clicks; }};
            GameObject* next = s.create("next", canvas);
            *next->add<Widget>() = Widget::at(0, 0, 100, 100, 100, 100);
            next->add<Image>();
            next->add<Button>()->onClick = {"Test.Next",
                                            [this] { hp.platform.loadScene("other"); }};
            s.create("watch")->add<Watch>(backs, pauses);
        });
        shell.runtime().registerScene("other", [](Scene&) {});
        ASSERT_TRUE(shell.start("menu"));
    }

    // A press and release `dx` pixels apart, then one step.
    void pressAndRelease(Vec2 at, float dx) {
        shell.pointerDown(at);
        shell.pointerUp({at.x + dx, at.y});
        shell.step(0.02f);
    }

    HeadlessPlatform hp;
    FakeOverlay film;
    NullSink sink;
    Shell shell{hp.platform, &film, &sink};
    Button* button = nullptr;
    int clicks = 0;
    int backs = 0;
    std::vector<bool> pauses;
    const Vec2 centre{540, 960};
};

TEST_F(ShellTest, ATapIsAPressAndReleaseWithinTheSlop) {
    struct Case {
        float screenHeight, dx;
        bool taps;
    } cases[] = {
        {1920, 0, true},   {1920, 39, true}, {1920, 41, false}, {1920, 300, false},  // a drag
        {3840, 79, true},  // a taller screen allows a wider wobble
        {3840, 81, false},
    };
    for (const Case& c : cases) {
        hp.platform.screenHeight = c.screenHeight;
        const Vec2 at{540, c.screenHeight / 2};
        clicks = 0;
        pressAndRelease(at, c.dx);
        EXPECT_EQ(clicks, c.taps ? 1 : 0) << c.screenHeight << " " << c.dx;
        EXPECT_FALSE(button->pressed);
    }
}

TEST_F(ShellTest, TheButtonLooksPressedWhileHeldAndTheTapLandsWhereItWentDown) {
    shell.pointerDown(centre);
    EXPECT_TRUE(button->pressed);
    shell.step(0.02f);
    EXPECT_TRUE(button->pressed);  // held across frames
    EXPECT_EQ(clicks, 0);          // a tap happens on release
    shell.pointerUp({centre.x + 30, centre.y + 20});
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 0);  // delivered by the next step
    shell.step(0.02f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hp.platform.pointer, centre);

    // An up without a down, and a cancelled touch, are no taps.
    shell.pointerUp(centre);
    shell.pointerDown(centre);
    shell.pointerCancel();
    EXPECT_FALSE(button->pressed);
    shell.pointerUp(centre);
    shell.step(0.02f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShellTest, AShownFilmTakesTapsAndTheBackKeyFirst) {
    film.shown = true;
    shell.pointerDown(centre);
    EXPECT_FALSE(button->pressed);  // nothing under the film looks pressed
    shell.pointerUp(centre);
    shell.backKey();
    shell.step(0.02f);
    EXPECT_EQ(film.taps, std::vector<Vec2>{centre});
    EXPECT_EQ(film.backs, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backs, 0);

    film.shown = false;
    shell.backKey();
    pressAndRelease(centre, 0);
    EXPECT_EQ(film.backs, 1);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(clicks, 1);
    shell.step(0.02f);
    EXPECT_EQ(backs, 1);  // one frame only
}

TEST_F(ShellTest, ALoadedSceneAndARestartAreRecordedOnce) {
    EXPECT_TRUE(shell.loadedScenes().empty());  // the first scene is not counted
    pressAndRelease({100, 100}, 0);
    EXPECT_EQ(shell.scene()->name(), "other");
    shell.step(0.02f);
    EXPECT_EQ(shell.loadedScenes(), std::vector<std::string>{"other"});

    hp.platform.restartRequested = true;  // as after an import
    shell.step(0.02f);
    shell.step(0.02f);
    EXPECT_FALSE(hp.platform.restartRequested);
    EXPECT_EQ(shell.scene()->name(), kGameSceneName);
    EXPECT_EQ(shell.loadedScenes(), (std::vector<std::string>{"other", kGameSceneName}));
    EXPECT_EQ(shell.steps(), 4u);
}

TEST_F(ShellTest, StepsEndInSoundAndDrawingAndPausesReachGameAndSound) {
    // Going to the background pauses the game and its sound once, however often it is told.
    shell.setPaused(true);
    shell.setPaused(true);
    shell.setPaused(false);
    EXPECT_EQ(sink.suspended, (std::vector<bool>{true, false}));
    EXPECT_EQ(pauses, sink.suspended);

    shell.step(0.02f);
    pressAndRelease({100, 100}, 0);
    ASSERT_EQ(sink.drawn.size(), 2u);
    EXPECT_EQ(sink.sounds, 2);
    EXPECT_EQ(sink.drawn.back(), shell.scene());  // the scene loaded by this very step

    // Without a sink (the sim) the step runs the game alone.
    HeadlessPlatform quiet;
    Shell bare{quiet.platform};
    ASSERT_TRUE(bare.start(kGameSceneName));
    bare.step(0.02f);
    EXPECT_EQ(bare.runtime().frameCount(), 1u);
}

}  // namespace
}  // namespace vantorum
