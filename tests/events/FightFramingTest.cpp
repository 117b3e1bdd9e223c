// A pirate fight as the player sees it in the real game scene: both ships below the fight
// display at about the same size; upright one above the other from a view of the fight's
// own, which keeps the camera inside the planet's volume all along; the planet's view back
// after the fight, and the line that says how it ended clear of the models all the while.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/CamScript.h"
#include "core/GalaxyState.h"
#include "events/PiratesScript.h"
#include "platform/Components.h"
#include "platform/Widgets.h"
#include "scenes/SceneFixture.h"
#include "ui/FeedbackScript.h"
#include "world/MothershipScript.h"
#include "world/ScreenBodies.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"

namespace vantorum::testing {
namespace {

struct Screen {
    float w, h, density;
};

class FightFraming : public SceneFixture {
  protected:
    Scene* scene = nullptr;
    PiratesScript* pirates = nullptr;

    // A new game on this screen, the hint closed: the mothership is parked at planet A-1.
    void start(const Screen& s) {
        hp.platform.screenWidth = s.w;
        hp.platform.screenHeight = s.h;
        hp.platform.screenDensity = s.density;
        scene = &load();
        frames(2.0f);
        auto close = widgets::buttonsNamed(*scene, "GuiScript.Click_CloseHints");
        ASSERT_FALSE(close.empty());
        close.front()->onClick.call();
        pirates = all<PiratesScript>().front();
        ASSERT_NE(pirates->ms, nullptr);
        ASSERT_NE(pirates->ms->currentStation, nullptr);
    }
    // Frames of a 60th, each checked against where the game thinks the camera is.
    void frames(float seconds, const StationScript* stayAt = nullptr) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            runtime.frame(1.0f / 60.0f);
            if (stayAt && t > 1.2f) {
                ASSERT_EQ(state().cam->currentStation, stayAt) << "at " << t << " s";
                ASSERT_TRUE(inside(camera()->position(), stayAt->gameObject())) << t;
            }
        }
    }
    GameObject* camera() const { return state().cam->gameObject(); }
    Vec2 screenPoint(Vec3 world) const {
        const Vec3 s = runtime.worldToScreen(world);
        return {s.x, hp.platform.screenHeight - s.y};
    }
    // Pixels a world unit across the view is drawn at `o`: how large a model there looks.
    float unitAt(const GameObject* o) const {
        return length(screenPoint(o->position() + camera()->right()) - screenPoint(o->position()));
    }
    float barBottom() const {
        const Rect r = widgets::screenRect(*pirates->piratesCanvas->findChild("FightBar"),
                                           hp.platform.screenWidth, hp.platform.screenHeight);
        return r.y + r.h;
    }
};

TEST_F(FightFraming, BothShipsFillTheRoomBelowTheBarAndThePlanetsViewComesBack) {
    for (const Screen& s : {Screen{1080, 1920, 2.625f}, Screen{640, 1136, 2.0f},
                            Screen{1081, 2402, 2.625f}, Screen{1920, 1080, 2.625f}}) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
        start(s);
        const StationScript* planet = pirates->ms->currentStation;
        pirates->Fight();
        pirates->chance = 100;  // every volley hits the pirates: the fight ends soon
        frames(1.5f, planet);
        ASSERT_TRUE(pirates->IsFighting());
        const Vec2 ours = screenPoint(pirates->mothership->position());
        const Vec2 theirs = screenPoint(pirates->pirateShip->position());
        const float roomH = s.h - barBottom();
        for (const Vec2 at : {ours, theirs}) {
            EXPECT_GT(at.y, barBottom());
            EXPECT_LT(at.y, s.h);
            EXPECT_GT(at.x, 0.0f);
            EXPECT_LT(at.x, s.w);
        }
        // Neither much nearer the camera than the other: both read at about the same size.
        const float ourUnit = unitAt(pirates->mothership), theirUnit = unitAt(pirates->pirateShip);
        EXPECT_LT(std::max(ourUnit, theirUnit), 1.5f * std::min(ourUnit, theirUnit))
            << "a unit " << ourUnit << " px at the mothership, " << theirUnit << " at the pirates";
        // Apart along the room's long side, by a good part of it.
        const Vec2 apart = theirs - ours;
        if (s.w < s.h) {
            EXPECT_GT(std::fabs(apart.y), std::fabs(apart.x));
            EXPECT_GT(std::fabs(apart.y), 0.35f * roomH);
        } else {
            EXPECT_GT(std::fabs(apart.x), std::fabs(apart.y));
            EXPECT_GT(std::fabs(apart.x), 0.35f * s.w);
        }
        frames(14.0f, planet);
        ASSERT_FALSE(pirates->IsFighting());
        // Back at the planet's own rest, with its plain lens.
        frames(2.0f);
        const CamScript& rig = *state().cam;
        EXPECT_EQ(rig.poseShare(), 0.0f);
        EXPECT_LT(distance(camera()->position(), rig.restPosition(*rig.currentPoint)), 1e-3f);
        const Camera& lens = *camera()->get<Camera>();
        EXPECT_NEAR(lens.lensZoom, 1.0f, 1e-3f);
        EXPECT_NEAR(lens.lensShift.x, 0.0f, 1e-3f);
        EXPECT_NEAR(lens.lensShift.y, 0.0f, 1e-3f);
    }
}

TEST_F(FightFraming, AFightViewNeverTakesTheCameraOutOfThePlanetsVolume) {
    start({1080, 1920, 2.625f});
    const CamScript& rig = *state().cam;
    const StationScript* planet = pirates->ms->currentStation;
    pirates->Fight();
    frames(1.5f);
    // A pose far out is drawn in to the planet; one near it is taken as it is.
    const Vec3 middle = planet->gameObject()->position();
    for (const Vec3 off : {Vec3{0.0f, 40.0f, 0.0f}, Vec3{-30.0f, 0.0f, 30.0f}, Vec3{1, 2, 2}}) {
        const CamScript::Pose held = rig.withinVolume({middle + off, kIdentity});
        EXPECT_TRUE(inside(held.position, planet->gameObject()));
        if (length(off) < 7.0f) {
            EXPECT_LT(distance(held.position, middle + off), 1e-4f);
        }
    }
}

TEST_F(FightFraming, TheOutcomeLineKeepsOffTheModelsWhileTheViewComesBack) {
    // Phones and tablets both ways round: the line's place as built lies on a model at
    // some of them while the camera glides back from the fight's view.
    for (const Screen& s :
         {Screen{1080, 1920, 2.625f}, Screen{640, 1136, 2.0f}, Screen{1920, 1080, 2.625f},
          Screen{1536, 2048, 2.0f}, Screen{2048, 1536, 2.0f}, Screen{1081, 2402, 2.625f}}) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
        start(s);
        pirates->Fight();
        pirates->chance = 100;
        frames(1.0f);
        const GameObject* line = pirates->guiCanvas->get<FeedbackScript>()->panel_pirateOutcome;
        int shown = 0, over = 0;
        std::string first;
        for (int f = 0; f < 60 * 16; ++f) {
            // As the front ends step: the frame, then the GUI pass, then the picture.
            runtime.frame(1.0f / 60.0f);
            runtime.gui();
            if (!line->activeInHierarchy()) continue;
            ++shown;
            const Rect r = widgets::screenRect(*line, s.w, s.h);
            std::string on;
            if (r.y < 0.0f || r.y + r.h > s.h) on = "off the screen";
            ScreenProjection projection;
            ASSERT_TRUE(projection.take(*scene, hp.platform));
            std::vector<ScreenBody> bodies;
            screenBodies(all<StationScript>(), projection, camera()->up(), s.w, s.h, bodies);
            for (const ScreenBody& b : bodies)
                if (b.covers(r, 1.0f)) on = b.home->name() + (b.disc ? "'s disc" : "'s station");
            const GameObject* ms = pirates->mothership;
            const Vec2 c = screenPoint(ms->position());
            const float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.w)});
            const float dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.h)});
            if (std::hypot(dx, dy) < 0.5f * ms->worldScale() * unitAt(ms)) on = "the mothership";
            if (on.empty()) continue;
            if (over++ == 0) first = "frame " + std::to_string(f) + ": on " + on;
        }
        EXPECT_EQ(over, 0) << first;
        EXPECT_GT(shown, 60 * 4) << "the line shows for some seconds";
    }
}

}  // namespace
}  // namespace vantorum::testing
