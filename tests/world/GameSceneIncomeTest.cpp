// The income loop on the real game scene: its distances and volumes must let the
// collector ships reach the stations and the mothership at the speeds of the flight rules.

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "scenes/GameScene.h"
#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

TEST(GameSceneIncomeTest, FirstStationPaysIntoTheBalance) {
    HeadlessPlatform hp;
    hp.clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    Runtime runtime(hp.platform);
    runtime.registerScene("GameScene", [](Scene& s) { buildGameScene(s); });
    ASSERT_TRUE(runtime.loadScene("GameScene"));
    auto frame = [&](float dt) {
        hp.clock.advance(dt);
        runtime.frame(dt);
    };
    for (int i = 0; i < 6; ++i) frame(1.0f / 60.0f);  // a few fixed steps report the volumes

    GameObject* msObject = runtime.scene()->findWithTag("Mothership");
    ASSERT_NE(msObject, nullptr);
    auto* ms = msObject->get<MothershipScript>();
    ASSERT_NE(ms->currentStation, nullptr) << "a new game parks the mothership at a planet";
    StationScript& s = *ms->currentStation;
    EXPECT_EQ(s.UniqueID, "STAT-1-1-");

    GalaxyState& g = GalaxyState::of(*runtime.scene());
    g.points -= s.getStationCost();
    s.HasStation = true;
    GalaxyScript::UpdateIdleRate(*runtime.scene());
    const double start = g.points;
    for (int i = 0; i < 60 * 180; ++i) frame(1.0f / 60.0f);
    EXPECT_GT(s.stationCargo + g.points - start, 0.0);
    EXPECT_GT(g.points, start) << "collector ships brought cargo home";
}

}  // namespace
}  // namespace vantorum
