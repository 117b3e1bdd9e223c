// The feedback on the real game scene: rising "+N ★" labels, the line after a pirate
// fight, the chance on the pirates dialog, the one-time cargo explanation and the word in
// the empty station list.

#include "ui/FeedbackScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/GalaxyScript.h"
#include "events/PiratesScript.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"
#include "platform/Widgets.h"
#include "scenes/SceneFixture.h"
#include "ui/GuiScript.h"
#include "world/AsteroidScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/ScreenMarker.h"

namespace vantorum::testing {
namespace {

// Puts the game into a chosen situation by setting its fields directly, steps frames by hand and
// then reads what the labels and panels show. The two text tests call static functions and need no
// scene; the others share FeedbackScene, whose open() loads the game scene and fills the pointers
// the helpers rely on, so it has to be called first. Where the feedback watches the state of the
// game, at least one frame must run between a change and its check. Positions are compared in
// screen pixels, with y growing downward.
TEST(FeedbackTexts, RisingTextIsTheMoneyFormatOfTheCulture) {
    struct Case {
        double amount;
        Culture culture;
        const char* want;
    };
    // Amounts are rounded to whole numbers, so 1234567.5 becomes 1,234,568 and 0.4 becomes 0. The
    // culture decides the thousands separator: a comma in English, a dot in German.
    const Case cases[] = {
        {7.0, Culture::english(), "+7 \u2605"},
        {2418.0, Culture::english(), "+2,418 \u2605"},
        {2418.0, Culture::german(), "+2.418 \u2605"},
        {1234567.5, Culture::english(), "+1,234,568 \u2605"},
        {0.4, Culture::german(), "+0 \u2605"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeedbackScript::risingText(c.amount, c.culture), c.want) << c.amount;
}

TEST(FeedbackTexts, PirateOutcomeInBothLanguages) {
    HeadlessPlatform hp;
    hp.device.language = "English";
    EXPECT_EQ(FeedbackScript::pirateOutcomeText(hp.platform, false, 2418.0),
              "The pirates took \u2605 2,418");
    EXPECT_EQ(FeedbackScript::pirateOutcomeText(hp.platform, true, 0.0),
              "The pirates were driven off!");
    // The same platform is asked again after the switch, so the language has to be looked up at
    // each call.
    hp.device.language = "German";
    EXPECT_EQ(FeedbackScript::pirateOutcomeText(hp.platform, false, 2418.0),
              "Die Piraten haben \u2605 2.418 erbeutet");
    EXPECT_EQ(FeedbackScript::pirateOutcomeText(hp.platform, true, 0.0),
              "Die Piraten wurden vertrieben!");
}

class FeedbackScene : public SceneFixture {
  protected:
    // Both pointers are null until open() sets them, and a test that opens the scene again gets
    // new ones.
    Scene* scene = nullptr;
    FeedbackScript* feedback = nullptr;

    void open(const std::string& language = "English") {
        scene = &load(kGameSceneName, language);
        // One frame runs before anything is read, so that the scene's scripts have had a first
        // turn.
        runtime.frame(0.02f);
        feedback = state().feedback;
        // An ASSERT in a helper leaves just the helper; the test that called open() goes on after
        // a failure here.
        ASSERT_NE(feedback, nullptr);
    }
    const FieldEntry& field(const std::string& key) const {
        const FieldEntry* f = scene->field(key);
        EXPECT_NE(f, nullptr) << key;
        return *f;
    }
    // Works for fields that hold an object and for those that hold a label. The check includes the
    // parents, so an active label inside a closed panel counts as hidden.
    bool shown(const std::string& key) const {
        const FieldEntry& f = field(key);
        const GameObject* o = f.object ? f.object : (f.label ? f.label->gameObject() : nullptr);
        return o && o->activeInHierarchy();
    }
    // The result is in pool order, which after a label has been reused is no longer the order in
    // which they started.
    std::vector<TextLabel*> risingShown() const {
        std::vector<TextLabel*> out;
        for (TextLabel* l : feedback->label_rising)
            if (l->gameObject()->activeInHierarchy()) out.push_back(l);
        return out;
    }
    Rect rectOf(const TextLabel* l) const {
        return widgets::screenRect(*l->gameObject(), hp.platform.screenWidth,
                                   hp.platform.screenHeight);
    }
    void run(float seconds, float dt = 0.02f) {
        // The small allowance keeps rounding in the summed steps from adding a frame: run(0.1f) at
        // 0.02 is meant to be 5 frames, even if the sum ends just below 0.1.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) runtime.frame(dt);
    }
    GameObject* closeHintIfShown() {
        GuiScript* gui = state().gui;
        // An open hint holds back other panels such as the cargo explanation, so tests clear it
        // before they look for those.
        if (gui->panel_Hint->activeSelf()) gui->Click_CloseHints();
        return gui->panel_Hint;
    }
};

TEST_F(FeedbackScene, ARisingLabelStartsAtThePointRisesFadesAndGoes) {
    open();
    const Vec2 at{400.0f, 1000.0f};
    // The label is there at once; no frame has to run before it can be found.
    feedback->PopAt(at, 2418.0);
    auto live = risingShown();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->text, "+2,418 \u2605");
    const Rect start = rectOf(live[0]);
    // RISE_START and RISE_HEIGHT are in canvas units, and this factor turns them into the pixels
    // that rectOf() returns.
    const float scale = Canvas::scaleFor(hp.platform.screenWidth, hp.platform.screenHeight);
    EXPECT_NEAR(start.x + start.w / 2.0f, at.x, 0.5f);
    EXPECT_NEAR(start.y + start.h / 2.0f, at.y - FeedbackScript::RISE_START * scale, 0.5f)
        << "a little above the point";
    EXPECT_EQ(live[0]->color.a, 1.0f);

    run(0.5f);
    const Rect half = rectOf(live[0]);
    EXPECT_NEAR(half.x, start.x, 0.5f) << "it rises straight up";
    // Halfway through its second the label has climbed half of RISE_HEIGHT. Its y gets smaller as
    // it rises, so the start comes first in the subtraction.
    EXPECT_NEAR(start.y - half.y, FeedbackScript::RISE_HEIGHT * 0.5f * scale, 4.0f);
    EXPECT_LT(live[0]->color.a, 1.0f);
    EXPECT_GT(live[0]->color.a, 0.0f);

    // Together with the half second above this makes 1.02 seconds, just past the end of the
    // label's life.
    run(0.52f);
    EXPECT_TRUE(risingShown().empty()) << "gone after about a second";
}

TEST_F(FeedbackScene, SeveralLiveAtOnceAndAFullPoolReusesTheOldest) {
    open();
    const std::size_t pool = feedback->label_rising.size();
    ASSERT_GE(pool, 3u);
    for (std::size_t i = 0; i < pool; ++i) {
        feedback->PopAt({100.0f + 50.0f * static_cast<float>(i), 900.0f},
                        static_cast<double>(i + 1));
        // The pause gives every label a different age, so there is one clear oldest, yet it is
        // short enough that the first is still alive when the pool is full.
        run(0.04f);
    }
    EXPECT_EQ(risingShown().size(), pool);
    std::set<std::string> texts;
    for (TextLabel* l : risingShown()) texts.insert(l->text);
    EXPECT_EQ(texts.size(), pool) << "each keeps its own amount";

    feedback->PopAt({500.0f, 900.0f}, 99.0);
    // Slot 0 held "+1" and is the oldest, so it is taken over, while slot 1 must keep its "+2".
    EXPECT_EQ(feedback->label_rising[0]->text, "+99 \u2605") << "the oldest starts again";
    EXPECT_EQ(feedback->label_rising[1]->text, "+2 \u2605");
}

TEST_F(FeedbackScene, AsteroidTapRisesAtTheTapAndPaysTheSame) {
    open();
    closeHintIfShown();
    StationScript* st = all<StationScript>().front();
    st->HasStation = true;
    state().cam->MoveTo(st->camaraSlot);
    // The camera needs time to travel, and the check below makes sure it has arrived at the
    // station.
    run(8.0f);
    ASSERT_EQ(state().cam->currentStation, st);
    AsteroidScript* hit = nullptr;
    Vec2 point{};
    // Looks for an asteroid whose point lies on the screen and not under a widget, since a widget
    // there would take the tap.
    for (auto* a : scene->findAll<AsteroidScript>()) {
        if (screenPointOf(*scene, hp.platform, a->gameObject()->position(), point) &&
            !widgets::isPointOverWidget(*scene, point, hp.platform.screenWidth,
                                        hp.platform.screenHeight) &&
            point.x > 0 && point.x < hp.platform.screenWidth && point.y > 0 &&
            point.y < hp.platform.screenHeight) {
            hit = a;
            break;
        }
    }
    ASSERT_NE(hit, nullptr) << "an asteroid on the screen";
    const double before = state().points;
    runtime.tap(point);
    runtime.frame(0.02f);
    // The reward is not known in advance, so it is measured from the balance and the label has to
    // show that same amount.
    const double paid = state().points - before;
    ASSERT_GT(paid, 0.0);
    auto live = risingShown();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->text, FeedbackScript::risingText(paid, Culture::english()));
    // At the tap, moved inward as far as it takes to stay whole on the screen.
    const Rect r = rectOf(live[0]);
    const float w = hp.platform.screenWidth;
    // For a label 120 pixels wide, a tap at x = 20 expects the centre at 60, the nearest place
    // where its left edge is still on the screen.
    EXPECT_NEAR(r.x + r.w / 2.0f, std::clamp(point.x, r.w / 2.0f, w - r.w / 2.0f), 1.0f);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.w, w + 0.5f);
}

TEST_F(FeedbackScene, CollectorUnloadingRisesAtTheMothershipUnlessADialogCovers) {
    open();
    closeHintIfShown();
    MothershipScript* ms = all<MothershipScript>().front();
    StationScript* st = ms->currentStation ? ms->currentStation : all<StationScript>().front();
    state().cam->MoveTo(st->camaraSlot);
    run(6.0f);
    CollectorShipScript* ship = all<CollectorShipScript>().front();
    // Puts the ship in the situation of arriving home: in space, on its way back, loaded and
    // already at the mothership. The next frame then does the unloading.
    auto unload = [&](double cargo) {
        ship->isInSpace = true;
        ship->goHome = true;
        ship->cargo = cargo;
        ship->gameObject()->setPosition(ms->gameObject()->position());
        runtime.frame(0.02f);
    };
    unload(1234.0);
    auto live = risingShown();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->text, "+1,234 \u2605");
    Vec2 msPoint;
    ASSERT_TRUE(screenPointOf(*scene, hp.platform, ms->gameObject()->position(), msPoint));
    const Rect r = rectOf(live[0]);
    EXPECT_NEAR(r.x + r.w / 2.0f, msPoint.x, 2.0f);

    // Lets the first label run out; otherwise it would still be found and the check for an empty
    // ship would fail.
    run(1.1f);
    unload(0.0);
    EXPECT_TRUE(risingShown().empty()) << "an empty ship brings nothing to show";

    state().gui->Click_List();
    runtime.frame(0.02f);
    unload(50.0);
    EXPECT_TRUE(risingShown().empty()) << "not under an open dialog";
}

TEST_F(FeedbackScene, FightOutcomeLineSaysWhatHappenedAndGoes) {
    struct Case {
        const char* language;
        bool win;
        const char* want;
    };
    const Case cases[] = {
        {"English", false, "The pirates took \u2605 2,418"},
        {"English", true, "The pirates were driven off!"},
        {"German", false, "Die Piraten haben \u2605 2.418 erbeutet"},
        {"German", true, "Die Piraten wurden vertrieben!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.win ? " won" : " lost"));
        open(c.language);
        PiratesScript* pirates = all<PiratesScript>().front();
        EXPECT_FALSE(shown("FeedbackScript.panel_pirateOutcome"));
        // The lost cases expect 2,418 in the text, so a lost fight costs the whole balance set
        // here.
        state().points = 2418.0;
        pirates->Fight();
        // Set to 100 or 0 once the fight has begun, so luck has no part in how it ends.
        pirates->chance = c.win ? 100 : 0;
        // The limit of 2000 frames, 40 seconds of game time, ends the loop even if the fight does
        // not.
        for (int i = 0; i < 2000 && pirates->IsFighting(); ++i) runtime.frame(0.02f);
        ASSERT_FALSE(pirates->IsFighting());
        // One more frame, so that the feedback can notice that the fight is over.
        runtime.frame(0.02f);
        EXPECT_TRUE(shown("FeedbackScript.panel_pirateOutcome"));
        EXPECT_EQ(field("FeedbackScript.label_pirateOutcome").label->text, c.want);
        run(FeedbackScript::OUTCOME_SECONDS + 0.1f);
        EXPECT_FALSE(shown("FeedbackScript.panel_pirateOutcome"));
        // Leaves the game scene, so that the next case opens a new one without anything left from
        // this fight.
        runtime.loadScene(kIntroSceneName);
    }
}

TEST_F(FeedbackScene, PiratesDialogShowsTheChanceBeforeTheChoice) {
    open();
    state().gui->ShowPirates();
    runtime.frame(0.02f);
    EXPECT_TRUE(shown("FeedbackScript.label_piratesChance"));
    EXPECT_EQ(field("FeedbackScript.label_piratesChance").label->text, "Chance to defeat: 20%");
    // The dialog stays open while the guns change, so the chance has to be worked out again each
    // time and not just on opening.
    all<MothershipScript>().front()->gunsLevel = 10;
    runtime.frame(0.02f);
    EXPECT_EQ(field("FeedbackScript.label_piratesChance").label->text, "Chance to defeat: 100%");
}

TEST_F(FeedbackScene, CargoExplanationComesOnceAfterTheFirstStation) {
    open();
    run(1.2f);
    EXPECT_FALSE(shown("FeedbackScript.panel_CargoHelp")) << "no station yet";
    StationScript* st = all<StationScript>().front();
    // The flag and the count are set by hand in place of building; both are needed for a
    // consistent game.
    st->HasStation = true;
    state().stationmultiplier = 1;
    run(0.1f);
    // A hint may or may not be open at this point. Either way the explanation has to be visible
    // after this block.
    if (state().gui->panel_Hint->activeSelf()) {
        EXPECT_FALSE(shown("FeedbackScript.panel_CargoHelp")) << "it waits for the hint";
        state().gui->Click_CloseHints();
        run(0.1f);
    }
    EXPECT_TRUE(shown("FeedbackScript.panel_CargoHelp"));
    EXPECT_EQ(hp.memoryPrefs.getInt(FeedbackScript::CARGO_HELP_KEY, 0), 0)
        << "not before it is read";
    feedback->Click_CloseCargoHelp();
    EXPECT_FALSE(shown("FeedbackScript.panel_CargoHelp"));
    // The key is written by closing the explanation, so a game left while it is still open will
    // show it again.
    EXPECT_EQ(hp.memoryPrefs.getInt(FeedbackScript::CARGO_HELP_KEY, 0), 1);
    run(0.5f);
    EXPECT_FALSE(shown("FeedbackScript.panel_CargoHelp")) << "once in the run";

    // A new start with a station and the key set: not again.
    state().Save();
    runtime.loadScene(kIntroSceneName);
    open();
    state().gui->CloseDialogs();
    closeHintIfShown();
    run(0.5f);
    // The loaded game does have a station, so the explanation stays away because of the stored key
    // and not for lack of a reason to show it.
    EXPECT_GT(state().stationmultiplier, 0);
    EXPECT_FALSE(shown("FeedbackScript.panel_CargoHelp"));
}

TEST_F(FeedbackScene, CargoExplanationStepsBackForAPanelOpenedOverIt) {
    open();
    run(1.2f);
    closeHintIfShown();
    all<StationScript>().front()->HasStation = true;
    state().stationmultiplier = 1;
    run(0.1f);
    closeHintIfShown();
    ASSERT_TRUE(shown("FeedbackScript.panel_CargoHelp"));
    // The welcome back's idle revenue opens on top: the explanation waits until it is closed.
    state().gui->panel_idlepoints->setActive(true);
    run(0.1f);
    EXPECT_FALSE(shown("FeedbackScript.panel_CargoHelp"));
    state().gui->panel_idlepoints->setActive(false);
    run(0.1f);
    // Being covered does not count as being read: nobody pressed its close button, so it has to
    // come back.
    EXPECT_TRUE(shown("FeedbackScript.panel_CargoHelp"));
}

TEST_F(FeedbackScene, EmptyStationListHasAWordUntilAStationStands) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        open(language);
        state().gui->Click_List();
        runtime.frame(0.02f);
        EXPECT_TRUE(shown("SystemListPanel.label_empty"));
        EXPECT_EQ(field("SystemListPanel.label_empty").label->text,
                  std::string(language) == "German"
                      ? "Noch keine Stationen.\nBaue eine dort, wo dein Mutterschiff parkt."
                      : "No stations yet.\nBuild one where your mothership is parked.");
        // The list stays open here, so its text must follow the game from frame to frame and not
        // just when the dialog opens.
        all<StationScript>().front()->HasStation = true;
        runtime.frame(0.02f);
        EXPECT_FALSE(shown("SystemListPanel.label_empty"));
        runtime.loadScene(kIntroSceneName);
    }
}

}  // namespace
}  // namespace vantorum::testing
