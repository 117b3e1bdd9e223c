// English and German texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuiSceneFixture.h"

namespace vantorum::testing {
namespace {

using Property = std::string (*)(const Platform&);

// One text with both wordings. `property` points to the static function that returns it, so a
// single loop can check them all.
struct TextCase {
    const char* name;
    Property property;
    const char* english;
    const char* german;
};

// Expected strings are written out in full, including line breaks. {0} stays as it is in the
// returned text; putting in a planet name or an amount is left to the caller.
const TextCase kTexts[] = {
    {"BuildStation", &LocalizationScript::BuildStation, "Build Station", "Raumstation bauen"},
    {"IdleRevenue", &LocalizationScript::IdleRevenue, "Idle Revenue", "Idle-Einkommen"},
    {"ChanceToDefeat", &LocalizationScript::ChanceToDefeat, "Chance to defeat", "Erfolgs-Chance"},
    {"Notifictation_HangarFull", &LocalizationScript::Notifictation_HangarFull,
     "Captain, we have lots of \u2605 in our cargo bay!",
     "Captain, der Laderaum ist voll mit \u2605"},
    {"Error_Ad", &LocalizationScript::Error_Ad,
     "The advertisement could not be displayed or was interrupted. We are very sorry! :(",
     "Die Werbung konnte leider nicht angezeigt werden oder wurde unterbrochen.\nWir bitten um "
     "Entschuldigung! :("},
    {"Info_StarSystemAvailable", &LocalizationScript::Info_StarSystemAvailable,
     "A new star system is available!", "Ein neues Sonnensystem ist verf\u00fcgbar!"},
    {"Event_Party", &LocalizationScript::Event_Party,
     "PARTY:\nThe workers on {0} celebrate your achievements with a party. Therefor, the "
     "productivity has fallen to 50%.",
     "PARTY:\nDie Arbeiter auf {0} feiern ein Fest, um deine Errungenschaften zu ehren.\nDie "
     "Produktivit\u00e4t ist dadurch auf 50% gefallen."},
    {"Event_Fire", &LocalizationScript::Event_Fire,
     "FIRE:\nA fire broke out on the space station at {0} and your \u2605 are burning.\nIt will "
     "take some time to extinguish it.",
     "FEUER:\nAuf der Raumstation beim {0} ist ein Feuer ausgebrochen und deine \u2605 "
     "verbrennen.\nEin wenig Geduld und es ist wieder gel\u00f6scht."},
    {"Event_Found", &LocalizationScript::Event_Found,
     "SENSATION:\nWorkers have made a sensational find...\nYou received {0} \u2605!",
     "SENSATION:\nArbeiter haben einen sensationellen Fund gemacht...\nDu hast {0} \u2605 "
     "bekommen!"},
    {"Hint_1", &LocalizationScript::Hint_1,
     "Do research to increase the maximum possible level of mines or ships.",
     "Betreibe Forschung, um das maximal m\u00f6gliche Level von Minen oder Schiffen zu "
     "erh\u00f6hen."},
    {"Hint_2", &LocalizationScript::Hint_2,
     "Touch asteroids to collect \u2605.\nThe profit depends on the planet's mine levels.",
     "Tippe auf Asteroiden, um \u2605 zu sammeln.\nDer Gewinn richtet sich dabei nach den "
     "Minen-Levels des Planeten."},
};

TEST(LocalizationTextsTest, ElevenTextsFollowTheLanguageOfEachCall) {
    HeadlessPlatform hp;
    for (const TextCase& t : kTexts) {
        SCOPED_TRACE(t.name);
        // Only the exact word "German" selects German. Another spelling, such as "german" or
        // "Deutsch", falls back to English just like a foreign language.
        for (const char* lang : {"English", "French", "german", "Deutsch", ""}) {
            hp.device.language = lang;
            EXPECT_EQ(t.property(hp.platform), t.english) << lang;
        }
        // The same function is called again with nothing rebuilt in between, which shows that no
        // language is remembered from an earlier call.
        hp.device.language = "German";
        EXPECT_EQ(t.property(hp.platform), t.german);
    }
}

TEST(LocalizationTextsTest, StarIsTheBlackStarInUtf8) {
    HeadlessPlatform hp;
    EXPECT_NE(LocalizationScript::Hint_2(hp.platform).find("\xE2\x98\x85"), std::string::npos);
    hp.device.language = "German";
    EXPECT_NE(LocalizationScript::Info_StarSystemAvailable(hp.platform).find("\xC3\xBC"),
              std::string::npos);
}

class LocalizationLabelTest : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    std::unique_ptr<Scene> scene;

    // A label and the localization on the same object. Both pointers are for use only while the
    // scene exists.
    struct Made {
        TextLabel* label;
        LocalizationScript* loc;
    };
    // Needs a scene, and has to be called before runCreation(), which is when a visible label gets
    // its translation. A null parent puts the label at the top of the scene.
    Made make(GameObject* parent, const std::string& english, const std::string& german) {
        GameObject* o = scene->create("Label", parent);
        auto* label = o->add<TextLabel>();
        label->text = english;
        auto* loc = o->add<LocalizationScript>();
        loc->german = german;
        return {label, loc};
    }
};

TEST_F(LocalizationLabelTest, SceneLabelsAtCreation) {
    struct Case {
        const char* language;
        const char* german;
        const char* expected;
    };
    const Case cases[] = {
        {"German", "Spielen", "Spielen"},
        {"German", "", "Play"},
        {"English", "Spielen", "Play"},
        {"Italian", "Spielen", "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.german);
        // Set before the scene is created, because the label reads the language once, at creation.
        hp.device.language = c.language;
        scene = std::make_unique<Scene>("Intro", hp.platform);
        Made m = make(nullptr, "Play", c.german);
        scene->runCreation();
        EXPECT_EQ(m.label->text, c.expected);
        // Later changes of the language or of the text are not followed.
        hp.device.language = "English";
        m.label->text = "Changed";
        // A second pass must leave a label alone that has already been created.
        scene->runCreation();
        EXPECT_EQ(m.label->text, "Changed");
        // Drops the scene before the next case changes the language and builds its own.
        scene.reset();
    }
}

TEST_F(LocalizationLabelTest, HiddenLabelGetsItsTextWhenFirstShownUnlessSwitchedOff) {
    hp.device.language = "German";
    scene = std::make_unique<Scene>("GameScene", hp.platform);
    GameObject* panelA = scene->create("PanelA");
    GameObject* panelB = scene->create("PanelB");
    Made a = make(panelA, "Close", "Schlie\u00dfen");
    Made b = make(panelB, "Close", "Schlie\u00dfen");
    // Hidden before creation, so neither label is translated by runCreation(); A still reads
    // "Close" afterwards.
    panelA->setActive(false);
    panelB->setActive(false);
    scene->runCreation();
    EXPECT_EQ(a.label->text, "Close");
    // Showing the parent is enough: the text is translated at once, without another creation pass.
    panelA->setActive(true);
    EXPECT_EQ(a.label->text, "Schlie\u00dfen");
    // Switched off before its first showing, B never gets to write its German text. Code that
    // fills a hidden label relies on this order.
    b.loc->enabled = false;
    b.label->text = "Written by code";
    panelB->setActive(true);
    EXPECT_EQ(b.label->text, "Written by code");
}

// Adds nothing to the scene; it only gives these tests a suite name of their own.
class GermanDisplayTest : public GuiSceneFixture {};

TEST_F(GermanDisplayTest, HintKeepsCodeTextOnItsFirstShowing) {
    hp.device.language = "German";
    build();
    // This is the first time the hint panel opens, the very moment at which the label's
    // localization would write its stock text over the message.
    gui->ShowHint(LocalizationScript::Info_StarSystemAvailable(hp.platform));
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_EQ(gui->label_Hint->text, "Ein neues Sonnensystem ist verf\u00fcgbar!");
    // Explains the result above: ShowHint leaves the component disabled, so the message stays.
    EXPECT_FALSE(hintLocalization->enabled);
    // Closing and showing it again changes nothing either.
    gui->Click_CloseHints();
    // Opened directly and not through ShowHint, so nothing writes the message again; it has to be
    // still in the label.
    gui->panel_Hint->setActive(true);
    EXPECT_EQ(gui->label_Hint->text, "Ein neues Sonnensystem ist verf\u00fcgbar!");
}

TEST_F(GermanDisplayTest, DefaultHintIsGermanWhenTheIdleCheckOpensIt) {
    hp.device.language = "German";
    build();
    // After 1.1 s without collected idle points, the idle check opens the hint instead of the
    // revenue panel. No message from code is involved, so the label's own German text appears.
    step(55);
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_EQ(gui->label_Hint->text, "Fliege zu einem Planeten und baue eine Station.");
}

TEST_F(GermanDisplayTest, HintDoesNotCloseOtherPanelsNorOpenTheBackdrop) {
    build();
    // Opens an ordinary panel first, to show that the hint is laid over it and does not take its
    // place.
    gui->Click_Research();
    gui->ShowHint("A new star system is available!");
    EXPECT_TRUE(isShown(gui->panel_Research));
    EXPECT_TRUE(isShown(gui->panel_Hint));
    // The hint is not among the panels closed here; it has its own Click_CloseHints.
    gui->CloseDialogs();
    EXPECT_TRUE(isShown(gui->panel_Hint));
    EXPECT_FALSE(isShown(gui->panel_Dialogs));
}

}  // namespace
}  // namespace vantorum::testing
