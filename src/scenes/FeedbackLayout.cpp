// The display's feedback: the pool of rising "+N ★" labels, the line after a pirate fight
// and the one-time panel that explains how cargo travels.

#include <string>

#include "scenes/GameSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/FeedbackScript.h"
#include "ui/GuiScript.h"
#include "world/WorldLabelsScript.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

namespace {
constexpr int kRisingLabels = 6;
const std::string F = "FeedbackScript.";
// Opaque: the world's own cargo labels must not show through the text.
constexpr Color kSolidPanel{0.05f, 0.07f, 0.12f, 1.0f};
// Where the rising labels may go, in reference pixels: below the navigation buttons and the
// planet's rank icons, and sideways right of the bar down the left edge.
constexpr float kRisingTop = 440.0f;
constexpr float kRisingLeftWide = 300.0f;
}  // namespace

FeedbackScript* buildFeedback(Scene& s, GameObject* canvas, GuiScript* gui) {
    auto* f = canvas->add<FeedbackScript>();
    f->gui = gui;

    // Below the dialogs in draw order: a dialog opened meanwhile covers them.
    // The world's cargo labels, each tag on a layer of its own, under the rising labels.
    GameObject* world = group(s, "WorldLabels", canvas, Widget::fill());
    auto* labels = world->add<WorldLabelsScript>();
    labels->root = world;
    const std::string W = "WorldLabelsScript.";
    for (int i = 0; i < WorldLabelsScript::kTags; ++i) {
        // Appended piece by piece: GCC 12 at -O2 warns falsely about a chain of "+".
        std::string at = "[";
        at += std::to_string(i);
        at += ']';
        std::string labelKey = W;
        labelKey += "label_world";
        labelKey += at;
        std::string tagKey = W;
        tagKey += "tag_world";
        tagKey += at;
        GameObject* layer = group(s, "WorldTagLayer" + std::to_string(i), world, Widget::fill());
        GameObject* tag = image(s, "WorldTag" + std::to_string(i), layer,
                                Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 200.0f, 60.0f),
                                WorldLabelsScript::PLATE_COLOR, "panel", false);
        link(s, labels->label_world[i], labelKey,
             valueLabel(s, "Text", tag, Widget::fill(), {34.0f, kMoney, TextAlign::Center, true}));
        tag->setActive(false);
        link(s, labels->tag_world[i], tagKey, tag);
    }

    // Each label has a layer of its own: they move freely and may cross one another.
    // They rise below the display's top: the balance, the navigation and the planet's title.
    Widget below = Widget::fill();
    below.offsetMin = Vec2{0.0f, kRisingTop};
    Widget sideways = below;
    sideways.offsetMin = Vec2{kRisingLeftWide, kRisingTop};
    GameObject* rising = group(s, "RisingArea", group(s, "RisingLabels", canvas, Widget::fill()),
                               below.orWide(sideways));
    labels->ignore.push_back(rising);
    for (int i = 0; i < kRisingLabels; ++i) {
        GameObject* layer = group(s, "Rising" + std::to_string(i), rising, Widget::fill());
        TextLabel* l = valueLabel(s, "label_rising" + std::to_string(i), layer,
                                  Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 420.0f, 80.0f),
                                  {56.0f, kMoney, TextAlign::Center, true});
        l->gameObject()->setActive(false);
        f->label_rising.push_back(l);
        link(s, f->label_rising.back(), F + "label_rising[" + std::to_string(i) + "]", l);
    }

    // Between the parked mothership and the planet below it, left of the station, which all
    // keep their place in a share of the screen's height; two lines where it needs them.
    GameObject* line =
        image(s, "panel_pirateOutcome", canvas,
              Widget::at(0.0f, 0.36f, 380.0f, 0.0f, 720.0f, 150.0f), kSolidPanel, "panel", false);
    // Sideways right of the planet, its station and the mothership, above the context buttons.
    wide(line, Widget::at(1.0f, 0.0f, -380.0f, 420.0f, 720.0f, 150.0f));
    TextLabel* outcome = valueLabel(s, "label_pirateOutcome", line, Widget::fill(10.0f),
                                    {44.0f, kWhite, TextAlign::Center, true});
    outcome->maxLines = 2;
    link(s, f->label_pirateOutcome, F + "label_pirateOutcome", outcome);
    line->setActive(false);
    link(s, f->panel_pirateOutcome, F + "panel_pirateOutcome", line);
    return f;
}

void buildCargoHelp(Scene& s, GameObject* canvas, FeedbackScript* f) {
    // Not behind the backdrop, like the hint: it comes once and goes with its button. It
    // ends above the mothership's row of buttons.
    GameObject* p = image(s, "panel_CargoHelp", canvas,
                          Widget::at(0.5f, 0.5f, 0.0f, 20.0f, kDialogWidth, 720.0f), kSolidPanel);
    label(s, "Title", p, Widget::at(0.5f, 0.0f, 0.0f, 75.0f, 900.0f, 90.0f), cap::kCargoHelpTitle,
          {56.0f, kMoney, TextAlign::Center, true});
    TextLabel* text =
        label(s, "Text", p, Widget::at(0.5f, 0.0f, 0.0f, 340.0f, kDialogWidth - 60.0f, 340.0f),
              cap::kCargoHelpText, {42.0f, kWhite});
    link(s, f->label_CargoHelp, F + "label_CargoHelp", text);
    bottomButton(s, "button_ok", p,
                 handler(F + "Click_CloseCargoHelp", [f] { f->Click_CloseCargoHelp(); }),
                 cap::kCargoHelpOk);
    // Sideways it is shorter and starts below the top bar, so the balance stays whole, and
    // its button stays above the planet's lowest row.
    wide(p, Widget::at(0.5f, 0.5f, 0.0f, 30.0f, kDialogWidth, 640.0f));
    wide(text->gameObject(), Widget::at(0.5f, 0.0f, 0.0f, 275.0f, kDialogWidth - 60.0f, 270.0f));
    p->setActive(false);
    link(s, f->panel_CargoHelp, F + "panel_CargoHelp", p);
}

}  // namespace vantorum
