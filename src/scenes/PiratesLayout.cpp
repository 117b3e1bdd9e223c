// The pirate controller and its fight display: two strengths and the chance to win, shown
// instead of the heads-up display while a fight runs.

#include "events/PiratesScript.h"
#include "scenes/GameSceneParts.h"
#include "scenes/SceneKit.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

// Reads the mothership, its object, the guns and the pirate ship from world, so those must be set
// before the call. It stores the new controller in world.pirates, which the pirate panel and
// linkPiratesToHud use later.
void buildPirates(Scene& s, GameWorld& world) {
    GameObject* root = s.create("Pirates");
    auto* p = root->add<PiratesScript>();
    world.pirates = p;
    const std::string P = "PiratesScript.";
    p->ms = world.mothership;
    // The template is a static inside its function, so its address stays valid until the program
    // ends.
    p->explosionPrefab = &explosionPrefab();
    p->sound_alarm = root->add<AudioSource>("PiratesScript.sound_alarm", "alarm");

    GameObject* fight = s.create("FightDisplay");
    fight->add<Canvas>();
    const Color red{1.0f, 0.35f, 0.3f, 1.0f};
    const Color green{0.4f, 1.0f, 0.5f, 1.0f};
    // 340 tall around 170, so the bar touches the top of the screen. Its captions and numbers are
    // centred at a quarter and three quarters of its width: at 1080 that is 270 and 810, and 480
    // wide boxes leave 60 between the sides.
    GameObject* bar =
        image(s, "FightBar", fight, Widget::at(0.5f, 0.0f, 0.0f, 170.0f, 1080.0f, 340.0f));
    label(s, "PiratesCaption", bar, Widget::at(0.25f, 0.0f, 0.0f, 60.0f, 480.0f, 60.0f),
          cap::kFightPirates, {40.0f, red, TextAlign::Center, true});
    label(s, "MothershipCaption", bar, Widget::at(0.75f, 0.0f, 0.0f, 60.0f, 480.0f, 60.0f),
          cap::kFightMothership, {40.0f, green, TextAlign::Center, true});
    link(s, p->text_red, P + "text_red",
         valueLabel(s, "text_red", bar, Widget::at(0.25f, 0.0f, 0.0f, 150.0f, 480.0f, 110.0f),
                    {90.0f, red, TextAlign::Center, true}));
    link(s, p->text_green, P + "text_green",
         valueLabel(s, "text_green", bar, Widget::at(0.75f, 0.0f, 0.0f, 150.0f, 480.0f, 110.0f),
                    {90.0f, green, TextAlign::Center, true}));
    link(s, p->text_chance, P + "text_chance",
         valueLabel(s, "text_chance", bar, Widget::at(0.5f, 0.0f, 0.0f, 270.0f, 1000.0f, 60.0f),
                    {42.0f, kWhite}));
    fight->setActive(false);

    // The whole canvas is linked, so showing or hiding this one object covers the bar and its
    // labels.
    link(s, p->piratesCanvas, P + "piratesCanvas", fight);
    link(s, p->pirateShip, P + "pirateShip", world.pirateShip);
    link(s, p->mothership, P + "mothership", world.mothershipObject);
    link(s, p->mohershipGuns, P + "mohershipGuns", world.guns);
}

// A step of its own so that the controller can be built before the heads-up display's canvas
// exists. Call it after buildPirates, because it writes into world.pirates.
void linkPiratesToHud(Scene& s, GameWorld& world, GameObject* guiCanvas) {
    link(s, world.pirates->guiCanvas, "PiratesScript.guiCanvas", guiCanvas);
}

}  // namespace vantorum
