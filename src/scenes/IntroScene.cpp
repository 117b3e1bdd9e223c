/*
 * Fills the given Scene with the backdrop models, a camera and one canvas. The two scripts go onto
 * the canvas before the widgets, because the button handlers capture their raw pointers and the
 * hint label is linked into a field of one of them. Each widget is created with its upright
 * placement; a closing pass then gives it a second placement for sideways screens. That pass finds
 * most widgets by name, so a renamed widget has to be renamed there too.
 */
#include "scenes/IntroScene.h"

#include "platform/Scene.h"
#include "scenes/SceneKit.h"
#include "ui/ApplicationManager.h"
#include "ui/IntroScript.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

void buildIntroScene(Scene& s) {
    model(s, "Starfield", nullptr, Vec3{0.0f}, "starfield", Color{1, 1, 1, 1}, 2000.0f, 1.0f);
    GameObject* planet = model(s, "Planet", nullptr, Vec3{0.0f, -2.6f, -9.0f}, "planet",
                               Color{0.35f, 0.55f, 0.85f, 1}, 3.2f);
    // A child of the planet with no offset of its own, so it stays centred on the planet wherever
    // that is placed.
    model(s, "Ring", planet, Vec3{0.0f}, "ring", Color{0.85f, 0.88f, 0.95f, 1}, 1.6f);
    model(s, "Sun", nullptr, Vec3{6.0f, 7.0f, -40.0f}, "sun", Color{1.0f, 0.85f, 0.45f, 1}, 3.0f,
          1.0f);

    GameObject* cam = s.create("MainCamera", nullptr, "MainCamera");
    cam->add<Camera>();

    GameObject* canvas = s.create("IntroCanvas");
    canvas->add<Canvas>();
    auto* intro = canvas->add<IntroScript>();
    auto* app = canvas->add<ApplicationManager>();

    label(s, "Title", canvas, Widget::at(0.5f, 0.0f, 0.0f, 330.0f, 1000.0f, 180.0f),
          cap::kIntroTitle, {150.0f, kMoney, TextAlign::Center, true});
    label(s, "Subtitle", canvas, Widget::at(0.5f, 0.0f, 0.0f, 470.0f, 1000.0f, 70.0f),
          cap::kIntroSubtitle, {52.0f, kSoft});
    // Opaque: the planet and the sun's glow pass behind it.
    GameObject* hintBox =
        image(s, "HintBox", canvas, Widget::at(0.5f, 0.0f, 0.0f, 760.0f, 980.0f, 300.0f),
              Color{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f});
    TextLabel* hint =
        valueLabel(s, "label_hint", hintBox, Widget::fill(30.0f), {40.0f, kHintColor});
    hint->maxLines = 4;  // a paragraph that wraps in its box, sideways in a narrower one
    link(s, intro->label_hint, "IntroScript.label_hint", hint);

    const LabelStyle big{64.0f, kWhite, TextAlign::Center, true};
    const LabelStyle normal{44.0f, kWhite, TextAlign::Center, true};
    // The buttons hang from the bottom edge, with y measured to their centres: play, 190 tall at
    // -620, reaches from 715 to 525 above the edge, which keeps it clear of the store button
    // centred at 400.
    button(s, "button_play", canvas, Widget::at(0.5f, 1.0f, 0.0f, -620.0f, 640.0f, 190.0f),
           handler("IntroScript.Click_Play", [intro] { intro->Click_Play(); }), cap::kPlay, big,
           Color{0.55f, 0.42f, 0.05f, 0.95f});
    button(s, "button_store", canvas,
           Widget::at(0.5f, 1.0f, 0.0f, -400.0f, 640.0f, kMinButtonHeight),
           handler("IntroScript.Click_Store_Tenebrel", [intro] { intro->Click_Store_Tenebrel(); }),
           cap::kIntroStore, normal);
    button(s, "button_quit", canvas,
           Widget::at(0.5f, 1.0f, 0.0f, -210.0f, 640.0f, kMinButtonHeight),
           handler("ApplicationManager.Quit", [app] { app->Quit(); }), cap::kQuit, normal);

    // Sideways the title and the hint stand on the left, the buttons on the right.
    wide(canvas->findChild("Title"), Widget::at(0.5f, 0.0f, -380.0f, 250.0f, 820.0f, 180.0f));
    wide(canvas->findChild("Subtitle"), Widget::at(0.5f, 0.0f, -380.0f, 400.0f, 820.0f, 120.0f));
    wide(hintBox, Widget::at(0.5f, 0.0f, -380.0f, 700.0f, 800.0f, 380.0f));
    // Sideways the buttons are anchored to the middle of the screen instead. The title's box ends
    // at -380 + 410 = 30 and these start at 430 - 300 = 130, so the two halves stay 100 apart.
    wide(canvas->findChild("button_play"), Widget::at(0.5f, 0.5f, 430.0f, -220.0f, 600.0f, 190.0f));
    wide(canvas->findChild("button_store"),
         Widget::at(0.5f, 0.5f, 430.0f, 0.0f, 600.0f, kWideButtonHeight));
    wide(canvas->findChild("button_quit"),
         Widget::at(0.5f, 0.5f, 430.0f, 200.0f, 600.0f, kWideButtonHeight));
}

}  // namespace vantorum
