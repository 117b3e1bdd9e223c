// The layout check's rules on small hand-made screens, and the layout facts the state
// reports for them: a checker that misses a fault would let every screen pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../tools/sim/LayoutCheck.h"
#include "../../tools/sim/Sim.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "state/GameState.h"
#include "state/LayoutFacts.h"

namespace vantorum::sim {
namespace {

class LayoutCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(state::textFont(), nullptr) << "DejaVu Sans (fonts-dejavu-core) is missing";
        canvas = scene.create("Canvas", nullptr, "Gui");
        canvas->add<Canvas>();
    }
    GameObject* image(const char* name, GameObject* parent, Widget w, Color c,
                      const char* sprite = "panel") {
        GameObject* o = scene.create(name, parent);
        *o->add<Widget>() = w;
        Image* img = o->add<Image>();
        img->color = c;
        img->sprite = sprite;
        return o;
    }
    TextLabel* label(const char* name, GameObject* parent, Widget w, std::string text,
                     float size = 44.0f, Color c = {1, 1, 1, 1}) {
        GameObject* o = scene.create(name, parent);
        *o->add<Widget>() = w;
        TextLabel* l = o->add<TextLabel>();
        l->text = std::move(text);
        l->fontSize = size;
        l->color = c;
        return l;
    }
    GameObject* button(const char* name, Widget w, std::string caption, float size = 44.0f) {
        GameObject* o = image(name, canvas, w, {0.1f, 0.2f, 0.5f, 1}, "button");
        o->add<Button>()->onClick.name = std::string("Test.") + name;
        label("Caption", o, Widget::fill(10), std::move(caption), size);
        scene.registerField(
            {std::string("Test.") + name, o, widgets::firstLabel(o), nullptr, nullptr});
        return o;
    }
    std::vector<LayoutViolation> check() { return checkLayout(scene, hp.platform); }
    static bool has(const std::vector<LayoutViolation>& v, const std::string& where,
                    const std::string& rule) {
        return std::any_of(v.begin(), v.end(), [&](const LayoutViolation& x) {
            return x.where == where && x.rule == rule;
        });
    }
    static std::string list(const std::vector<LayoutViolation>& v) {
        std::string s;
        for (const auto& x : v) s += x.where + " " + x.rule + ": " + x.figures + "\n";
        return s;
    }

    HeadlessPlatform hp;
    Scene scene{"s", hp.platform};
    GameObject* canvas = nullptr;
};

TEST_F(LayoutCheckTest, AWellMadeScreenPasses) {
    GameObject* panel =
        image("Panel", canvas, Widget::at(0.5f, 0.5f, 0, 0, 900, 900), {0.08f, 0.1f, 0.16f, 0.97f});
    label("Title", panel, Widget::at(0.5f, 0, 0, 80, 800, 100), "Research", 56);
    label("Body", panel, Widget::at(0.5f, 0.5f, 0, 0, 800, 300), "Two lines that fit\nin their box",
          44, {0.75f, 0.8f, 0.9f, 1});
    button("Ok", Widget::at(0.5f, 0.5f, -200, 330, 300, 150), "OK");
    button("Cancel", Widget::at(0.5f, 0.5f, 200, 330, 300, 150), "Cancel");
    const auto v = check();
    EXPECT_TRUE(v.empty()) << list(v);
}

TEST_F(LayoutCheckTest, EachRuleCatchesItsFault) {
    // Two buttons on top of each other, one too small for a finger.
    button("Left", Widget::at(0.5f, 0.2f, -100, 0, 400, 160), "Left");
    button("Right", Widget::at(0.5f, 0.2f, 100, 0, 400, 160), "Right");
    button("Tiny", Widget::at(0.1f, 0.9f, 0, 0, 60, 60), "x");
    // A caption that wraps to three lines.
    button("Long", Widget::at(0.5f, 0.4f, 0, 0, 240, 300), "Upgrade the engines of every ship");
    // Dark grey on the dark panel; a text too small to read; a text that runs out of its box.
    GameObject* panel =
        image("Panel", canvas, Widget::at(0.5f, 0.7f, 0, 0, 1000, 500), {0.1f, 0.1f, 0.12f, 1});
    label("Grey", panel, Widget::at(0.5f, 0, 0, 60, 900, 80), "Rank", 44, {0.3f, 0.3f, 0.3f, 1});
    label("Small", panel, Widget::at(0.5f, 0, 0, 160, 900, 60), "fine print", 20);
    label("Wide", panel, Widget::at(0.5f, 0, 0, 260, 200, 50),
          "a sentence far too long for its narrow box", 44);
    // A lock picture over its caption.
    TextLabel* locked =
        label("Locked", panel, Widget::at(0.5f, 0, 0, 400, 400, 80), "Not bought yet", 44);
    image("Lock", panel, Widget::at(0.5f, 0, 0, 400, 80, 80), {1, 1, 1, 1}, "lock");
    (void)locked;
    // A dark grey rank stone straight on the dark sky.
    // A star has no plate of its own: a dark grey one is lost on the sky.
    image("Star", canvas, Widget::at(0.9f, 0.05f, 0, 0, 56, 56), {0.3f, 0.3f, 0.3f, 1}, "star");

    const auto v = check();
    const std::string all = list(v);
    struct Case {
        const char* where;
        const char* rule;
    };
    for (const Case& c :
         {Case{"Test.Left", "overlap"}, Case{"Test.Tiny", "target"},
          Case{"Test.Long/Caption", "lines"}, Case{"Canvas/Panel/Grey", "contrast"},
          Case{"Canvas/Panel/Small", "text-size"}, Case{"Canvas/Panel/Wide", "lines"},
          Case{"Canvas/Panel/Locked", "covered"}, Case{"Canvas/Star", "icon-contrast"}})
        EXPECT_TRUE(has(v, c.where, c.rule)) << c.where << " " << c.rule << " missing in\n" << all;
    // A sentence wrapped and shrunk to half size still passes the narrow box.
    EXPECT_TRUE(has(v, "Canvas/Panel/Wide", "text-box")) << all;
    // The well-made ones stay quiet.
    EXPECT_FALSE(has(v, "Test.Left", "target")) << all;
    EXPECT_FALSE(has(v, "Test.Right/Caption", "contrast")) << all;
}

TEST_F(LayoutCheckTest, ABackdropTakesTheButtonsBehindOutOfTheRules) {
    button("Behind", Widget::at(0.5f, 0.5f, 0, 0, 60, 60), "x");
    button("Also", Widget::at(0.5f, 0.5f, 10, 0, 60, 60), "y");
    image("Icon", canvas, Widget::at(0.5f, 0.2f, 0, 0, 60, 60), {0.3f, 0.3f, 0.3f, 1}, "stone");
    image("Backdrop", canvas, Widget::fill(), {0, 0, 0, 0.6f});
    // A dialog's title over an icon of the display beneath: backdrop and panel hide the icon.
    GameObject* dialog = image("Dialog", canvas, Widget::at(0.5f, 0.2f, 0, 0, 900, 300),
                               {0.05f, 0.07f, 0.12f, 0.85f});
    label("Title", dialog, Widget::fill(20), "Mines", 56);
    const auto v = check();
    EXPECT_FALSE(has(v, "Test.Behind", "target")) << list(v);
    EXPECT_FALSE(has(v, "Test.Behind", "overlap")) << list(v);
    EXPECT_FALSE(has(v, "Canvas/Dialog/Title", "covered")) << list(v);

    // The state says the same: shown, but a tap does not reach it.
    const auto s = state::gameState(&scene, hp.platform, {});
    const auto& f = s["fields"]["Test.Behind"];
    EXPECT_EQ(f["kind"], "button");
    EXPECT_EQ(f["interactive"], false);
    EXPECT_EQ(f["lines"], 1);
    EXPECT_EQ(f["rect"], (nlohmann::ordered_json{510, 930, 60, 60}));
}

TEST_F(LayoutCheckTest, DialogsLeaveTheDisplayWholeTheirWordsRoomAndTheirRowsNoHole) {
    // The display beneath: a balance bar with two lines, a title lower down.
    GameObject* bar =
        image("Bar", canvas, Widget::at(0.5f, 0, 0, 130, 1080, 260), {0.05f, 0.07f, 0.12f, 0.85f});
    label("Balance", bar, Widget::at(0.5f, 0, 0, 70, 1000, 100), "1,250", 72);
    label("Rate", bar, Widget::at(0.5f, 0, 0, 190, 1000, 56), "Idle revenue: 2/s", 44);
    label("Name", canvas, Widget::at(0.5f, 0, 0, 700, 600, 70), "Planet A-1", 54);
    image("Backdrop", canvas, Widget::fill(), {0, 0, 0, 0.55f});
    // A dialog whose top edge runs through the bar's second line, and whose see-through
    // panel lets the title below read.
    GameObject* dialog = image("Dialog", canvas, Widget::at(0.5f, 0, 0, 1000, 1060, 1600),
                               {0.05f, 0.07f, 0.12f, 0.85f});
    // A toggle whose words run into its switch, a button whose offer fills it to the edge,
    // words beside a button with no room between.
    GameObject* t = image("Switch", dialog, Widget::at(0.5f, 0, 0, 150, 600, 165),
                          {0.16f, 0.22f, 0.34f, 1}, "toggle");
    t->add<Toggle>();
    label("Caption", t, Widget::fill(12), "Energiesparmodus", 44);
    GameObject* full = image("Offer", dialog, Widget::at(0.5f, 0, 0, 350, 500, 165),
                             {0.03f, 0.05f, 0.13f, 1}, "button");
    full->add<Button>()->onClick.name = "Test.Offer";
    label("Caption", full, Widget::fill(2),
          "Level2:MaxMineLevel6:MaxMineLevel7:MaxMineLevel8:MaxMineLevel9", 44);
    GameObject* go = image("Go", dialog, Widget::at(0.0f, 0, 800, 550, 300, 165),
                           {0.1f, 0.2f, 0.5f, 1}, "button");
    go->add<Button>()->onClick.name = "Test.Go";
    label("Caption", go, Widget::fill(12), "Go", 44);
    label("Beside", dialog, Widget::at(0.0f, 0, 345, 550, 600, 60),
          "Alonglinewithoutaspacethatfillsitswholeboxbesidethebuttonandmore", 44);
    // A hole: the last button far below the others.
    GameObject* last = image("Last", dialog, Widget::at(0.5f, 0, 0, 1450, 500, 165),
                             {0.1f, 0.2f, 0.5f, 1}, "button");
    last->add<Button>()->onClick.name = "Test.Last";
    label("Caption", last, Widget::fill(12), "Close", 44);

    auto v = check();
    std::string all = list(v);
    for (const auto& [where, rule] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Canvas/Bar/Rate", "under-dialog"},
             {"Canvas/Name", "under-dialog"},
             {"Canvas/Dialog/Switch/Caption", "clearance"},
             {"Canvas/Dialog/Offer/Caption", "clearance"},
             {"Canvas/Dialog/Beside", "clearance"},
             {"Canvas/Dialog", "hole"}})
        EXPECT_TRUE(has(v, where, rule)) << where << " " << rule << " missing in\n" << all;
    // The balance line above the panel is whole; the button's own caption has room.
    EXPECT_FALSE(has(v, "Canvas/Bar/Balance", "under-dialog")) << all;
    EXPECT_FALSE(has(v, "Canvas/Dialog/Go/Caption", "clearance")) << all;

    // Mended: the panel below the bar and near opaque, the words clear of the switch and
    // the edges, the rows without a gap.
    Widget* panel = dialog->get<Widget>();
    dialog->get<Image>()->color.a = 0.97f;
    t->findChild("Caption")->get<Widget>()->offsetMax.x = -280.0f;
    t->findChild("Caption")->get<TextLabel>()->fontSize = 40.0f;
    *full->findChild("Caption")->get<Widget>() = Widget::fill(24);
    full->findChild("Caption")->get<TextLabel>()->text = "Level 2";
    dialog->findChild("Beside")->get<TextLabel>()->text = "A line beside it";
    go->get<Widget>()->offsetMin.x += 40.0f;
    go->get<Widget>()->offsetMax.x += 40.0f;
    last->get<Widget>()->offsetMin.y -= 650.0f;
    last->get<Widget>()->offsetMax.y -= 650.0f;
    *panel = Widget::at(0.5f, 0, 0, 725, 1060, 900);
    v = check();
    all = list(v);
    for (const char* rule : {"under-dialog", "clearance", "hole"})
        EXPECT_FALSE(std::any_of(v.begin(), v.end(),
                                 [&](const LayoutViolation& x) { return x.rule == rule; }))
            << rule << " in\n"
            << all;
}

TEST_F(LayoutCheckTest, ADialogCutsNoButtonOfTheDisplayAndKeepsBothBalanceLines) {
    // The display: the balance and its idle rate in a bar, two buttons low down.
    GameObject* bar =
        image("Bar", canvas, Widget::at(0.5f, 0, 0, 130, 1080, 260), {0.05f, 0.07f, 0.12f, 1});
    TextLabel* balance = label("Balance", bar, Widget::at(0.5f, 0, 0, 70, 1000, 100), "1,250", 72);
    TextLabel* rate = label("Rate", bar, Widget::at(0.5f, 0, 0, 155, 1000, 56), "Idle 2/s", 44);
    scene.registerField({"GuiScript.label_points", nullptr, balance, nullptr, nullptr});
    scene.registerField({"GuiScript.label_pointsIdle", nullptr, rate, nullptr, nullptr});
    GameObject* half = button("Half", Widget::at(0.5f, 0, -300, 1500, 300, 165), "Shuttles");
    GameObject* whole = button("Whole", Widget::at(0.5f, 0, 0, 1000, 300, 165), "Mines");
    GameObject* clear = button("Clear", Widget::at(0.5f, 0, 0, 1800, 300, 165), "Boost");
    GameObject* backdrop = image("Backdrop", canvas, Widget::fill(), {0, 0, 0, 0.55f});
    label("Copy", backdrop, Widget::at(0.5f, 0, 0, 70, 1000, 100), "1,250", 72);
    // A panel from above the rate down to the middle of the first button.
    GameObject* dialog =
        image("Dialog", canvas, Widget::at(0.5f, 0, 0, 800, 1000, 1300), {0.05f, 0.07f, 0.12f, 1});

    auto v = check();
    std::string all = list(v);
    EXPECT_TRUE(has(v, "Test.Half", "under-dialog")) << all;
    EXPECT_TRUE(has(v, "GuiScript.label_pointsIdle", "balance-line")) << all;
    // Wholly under the opaque panel, or clear of it: nothing to see cut.
    EXPECT_FALSE(has(v, "Test.Whole", "under-dialog")) << all;
    EXPECT_FALSE(has(v, "Test.Clear", "under-dialog")) << all;
    EXPECT_FALSE(has(v, "GuiScript.label_points", "balance-line")) << all;

    // Mended: the cut button draws nothing while the panel is up, the rate has a copy
    // above the dimming, and the panel leaves the copy's line free.
    half->get<Image>()->color.a = 0.0f;
    half->findChild("Caption")->get<TextLabel>()->color.a = 0.0f;
    label("RateCopy", backdrop, Widget::at(0.5f, 0, 0, 155, 1000, 56), "Idle 2/s", 44);
    *dialog->get<Widget>() = Widget::at(0.5f, 0, 0, 900, 1000, 1200);
    v = check();
    all = list(v);
    EXPECT_FALSE(has(v, "Test.Half", "under-dialog")) << all;
    EXPECT_FALSE(has(v, "GuiScript.label_pointsIdle", "balance-line")) << all;
    (void)whole;
    (void)clear;
}

TEST_F(LayoutCheckTest, AStackOfControlsWithOneWideGapHasAHole) {
    image("Backdrop", canvas, Widget::fill(), {0, 0, 0, 0.55f});
    GameObject* dialog =
        image("Dialog", canvas, Widget::at(0.5f, 0.5f, 0, 0, 1000, 1050), {0.05f, 0.07f, 0.12f, 1});
    label("Title", dialog, Widget::at(0.5f, 0, 0, 75, 900, 90), "Options", 56);
    // Buttons 15 apart, then 140 before the last: smaller than a button, yet a missing line.
    const float ys[] = {240, 420, 600, 905};
    GameObject* rows[4];
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Row" + std::to_string(i);
        rows[i] = image(name.c_str(), dialog, Widget::at(0.5f, 0, 0, ys[i], 600, 165),
                        {0.1f, 0.2f, 0.5f, 1}, "button");
        rows[i]->add<Button>()->onClick.name = "Test." + name;
        label("Caption", rows[i], Widget::fill(10), "Row", 44);
    }
    auto v = check();
    EXPECT_TRUE(has(v, "Canvas/Dialog", "hole")) << list(v);
    // A line of words in the gap, or the last one closed up: no hole.
    for (int fix = 0; fix < 2; ++fix) {
        GameObject* words = nullptr;
        if (fix == 0) {
            words = label("Outcome", dialog, Widget::at(0.5f, 0, 0, 757, 900, 110), "Saved.", 42)
                        ->gameObject();
        } else {
            rows[3]->get<Widget>()->offsetMin.y -= 125.0f;
            rows[3]->get<Widget>()->offsetMax.y -= 125.0f;
            *dialog->get<Widget>() = Widget::at(0.5f, 0.5f, 0, 0, 1000, 925);
        }
        v = check();
        EXPECT_FALSE(has(v, "Canvas/Dialog", "hole")) << fix << "\n" << list(v);
        if (words) words->setActive(false);
    }
}

TEST_F(LayoutCheckTest, StateFieldsCarryTheLayoutOnAnyScreen) {
    button("Go", Widget::at(0.5f, 0.5f, 0, 0, 400, 200), "Go on");
    hp.platform.screenWidth = 540;
    hp.platform.screenHeight = 960;
    const auto s = state::gameState(&scene, hp.platform, {});
    const auto& f = s["fields"]["Test.Go"];
    // Keys in their order: the old ones first.
    std::vector<std::string> keys;
    for (const auto& [k, v] : f.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"shown", "text", "color", "kind", "rect", "fontPx",
                                              "lines", "interactive"}));
    EXPECT_EQ(f["rect"], (nlohmann::ordered_json{170, 430, 200, 100}));
    EXPECT_EQ(f["fontPx"], 22);  // 44 reference pixels at half scale, no need to shrink
    EXPECT_EQ(f["interactive"], true);
    // A caption too wide for its button shrinks; the state reports the size drawn.
    button("Narrow", Widget::at(0.5f, 0.2f, 0, 0, 200, 100), "Extraordinarily");
    const auto t = state::gameState(&scene, hp.platform, {});
    EXPECT_LT(t["fields"]["Test.Narrow"]["fontPx"].get<double>(), 22.0);
}

TEST(LayoutContrast, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(contrastRatio({0.3f, 0.6f, 0.1f, 1}, {0.3f, 0.6f, 0.1f, 1}), 1.0f, 1e-6f);
    // #777777 on white is the well-known near miss of 4.48:1.
    const float g = 119.0f / 255.0f;
    EXPECT_NEAR(contrastRatio({g, g, g, 1}, {1, 1, 1, 1}), 4.48f, 0.01f);
    // Pure red on the game's button blue: about 3:1.
    EXPECT_LT(contrastRatio({1, 0, 0, 1}, {0.16f, 0.22f, 0.33f, 1}), 4.5f);
    const Color half = blendOver({1, 1, 1, 0.5f}, {0, 0, 0, 1});
    EXPECT_FLOAT_EQ(half.r, 0.5f);
}

TEST(SimScreenOption, ReadsWidthHeightAndDensity) {
    struct Case {
        const char* text;
        bool ok;
        float w, h, d;
    };
    for (const Case& c :
         {Case{"1080x1920@2.625", true, 1080, 1920, 2.625f},
          Case{"640x1136@2", true, 640, 1136, 2.0f}, Case{"1920x1080@1", true, 1920, 1080, 1.0f},
          Case{"1080x1920", false}, Case{"1080x@2", false}, Case{"0x1920@2", false},
          Case{"1080x1920@0", false}, Case{"1080x1920@abc", false}, Case{"1080.5x1920@2", false},
          Case{"x1920@2", false}, Case{"99999x1920@2", false}, Case{"1080x1920@2x", false}}) {
        float w = 0, h = 0, d = 0;
        EXPECT_EQ(parseScreen(c.text, w, h, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
            EXPECT_FLOAT_EQ(d, c.d) << c.text;
        }
    }
    // The command line refuses a bad one with exit status 2.
    Options o;
    std::string error;
    EXPECT_FALSE(parseOptions({"--screen", "1080x1920"}, o, error));
    EXPECT_EQ(o.failStatus, 2);
    EXPECT_NE(error.find("bad screen"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantorum::sim
