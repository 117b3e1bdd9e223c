// The heads-up display of the game scene, for a phone held upright: balance and idle rate
// at the top, the planet's name and rank icons below them, the context buttons above the
// bottom bar of boost, list, research and options. Held sideways the bars move to the
// edges: the bar's four buttons stand down the left edge, the context buttons in two rows
// at the bottom right, so the middle of the screen shows the world.

#include <string>

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "scenes/ButtonBlock.h"
#include "scenes/GameSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

namespace {

constexpr Color kBoostCyan{0.45f, 0.90f, 1.0f, 1.0f};
constexpr float kRowA = 1630.0f;  // context buttons at a planet
constexpr float kRowB = 1450.0f;  // mothership buttons
constexpr float kContextW = 340.0f;
constexpr float kContextH = kMinButtonHeight;
constexpr float kBarH = kMinButtonHeight;
// Sideways: columns and rows of buttons kWideButtonHeight tall with 20 between them.
constexpr float kWideW = 300.0f;
constexpr float kWideStep = kWideButtonHeight + 20.0f;

AudioSource* sound(Scene& s, GameObject* parent, const std::string& field, const std::string& clip,
                   bool loop = false) {
    GameObject* o = s.create(field, parent);
    return o->add<AudioSource>("GuiScript." + field, clip, loop);
}

// A context button at a planet, `y` on the reference screen; kept at its distance from the
// bottom edge so a taller phone leaves the buttons above the bottom bar.
Widget contextAt(float dx, float y, float w = kContextW, float h = kContextH) {
    return Widget::at(0.5f, 1.0f, dx, y - kReferenceHeight, w, h);
}

// A context button sideways: column 0 to 2 from the left of the bottom-right block, row 0 at
// the bottom edge, row 1 above it.
Widget wideContextAt(int column, int row, float w = kWideW) {
    return Widget::at(1.0f, 1.0f, -170.0f - (kWideW + 20.0f) * static_cast<float>(2 - column),
                      -105.0f - kWideStep * static_cast<float>(row), w, kWideButtonHeight);
}

GameObject* indicator(Scene& s, GameObject* button) {
    GameObject* o =
        image(s, "UpgradeIndicator", button, Widget::at(1.0f, 0.0f, -30.0f, 30.0f, 44.0f, 44.0f),
              kMoney, "indicator", false);
    o->setActive(false);
    return o;
}

}  // namespace

GuiScript* buildHud(Scene& s, GameWorld& world) {
    GameObject* canvas = s.create("HUD", nullptr, "Gui");
    canvas->add<Canvas>();
    GuiScript* gui = canvas->add<GuiScript>();
    GuiScript& g = *gui;
    const std::string G = "GuiScript.";
    auto on = [gui](void (GuiScript::*m)()) { return [gui, m] { (gui->*m)(); }; };

    GameObject* audio = s.create("Audio", canvas);
    g.audio_click = sound(s, audio, "audio_click", "click");
    g.audio_move = sound(s, audio, "audio_move", "whoosh");
    g.audio_success = sound(s, audio, "audio_success", "success");
    g.audio_music = sound(s, audio, "audio_music", "music", true);
    g.galaxy = world.galaxy;
    g.mothership = world.mothership;
    buildMapLabels(s, canvas, world);

    // ---- top: balance, idle rate, boost time ----
    GameObject* top =
        image(s, "TopBar", canvas, Widget::at(0.5f, 0.0f, 0.0f, 130.0f, 1080.0f, 260.0f));
    wide(top, Widget::at(0.5f, 0.0f, 0.0f, 120.0f, 1000.0f, 240.0f));
    link(s, g.label_points, G + "label_points",
         valueLabel(s, "label_points", top, Widget::at(0.5f, 0.0f, 0.0f, 70.0f, 1000.0f, 100.0f),
                    {72.0f, kMoney, TextAlign::Center, true}));
    link(s, g.label_pointsIdle, G + "label_pointsIdle",
         valueLabel(s, "label_pointsIdle", top,
                    Widget::at(0.5f, 0.0f, 0.0f, 155.0f, 1000.0f, 56.0f), {44.0f, kSoft}));
    link(s, g.label_currentBoostTime, G + "label_currentBoostTime",
         valueLabel(s, "label_currentBoostTime", top,
                    Widget::at(0.5f, 0.0f, 0.0f, 220.0f, 600.0f, 56.0f), {44.0f, kBoostCyan}));
    wide(g.label_currentBoostTime, Widget::at(0.5f, 0.0f, 0.0f, 212.0f, 600.0f, 56.0f));

    // ---- the planet: name and rank icons ----
    link(s, g.label_planetName, G + "label_planetName",
         valueLabel(s, "label_planetName", canvas,
                    Widget::at(0.5f, 0.0f, 0.0f, 330.0f, 520.0f, 70.0f),
                    {54.0f, kWhite, TextAlign::Center, true}));
    GameObject* icons =
        group(s, "RankIcons", canvas, Widget::at(0.5f, 0.0f, 0.0f, 400.0f, 450.0f, 60.0f));
    for (int i = 0; i < 6; ++i) {
        GameObject* icon = image(
            s, "stoneIcon" + std::to_string(i + 1), icons,
            Widget::at(0.5f, 0.5f, -187.5f + 75.0f * static_cast<float>(i), 0.0f, 56.0f, 56.0f),
            Color{0.3f, 0.3f, 0.3f, 1}, "stone", false);
        icon->setActive(false);
        g.stoneIcons.push_back(icon);
        registerImageObject(s, G + "stoneIcons[" + std::to_string(i) + "]", icon);
    }

    // ---- navigation ----
    // Wide enough for "◀ Zurück" on one line.
    const LabelStyle nav{44.0f, kWhite, TextAlign::Center, true};
    link(s, g.button_zoomOut, G + "button_zoomOut",
         button(s, "button_zoomOut", canvas,
                Widget::at(0.0f, 0.0f, 140.0f, 355.0f, 260.0f, kMinButtonHeight),
                handler(G + "Click_ZoomOut", on(&GuiScript::Click_ZoomOut)), cap::kZoomOut, nav));
    link(
        s, g.button_zoomShip, G + "button_zoomShip",
        button(s, "button_zoomShip", canvas,
               Widget::at(1.0f, 0.0f, -140.0f, 355.0f, 260.0f, kMinButtonHeight),
               handler(G + "Click_ZoomShip", on(&GuiScript::Click_ZoomShip)), cap::kZoomShip, nav));

    // ---- context buttons ----
    // Row B holds the mothership's two buttons or, away from the mothership, the one that
    // calls it: never all three, so they share the row without a hole. Without row A it
    // takes row A's place (ButtonBlock below).
    const LabelStyle ctx{44.0f, kWhite, TextAlign::Center, true};
    link(s, g.button_editMothership, G + "button_editMothership",
         button(s, "button_editMothership", canvas, contextAt(-180.0f, kRowB),
                handler(G + "Click_Edit_Mothership", on(&GuiScript::Click_Edit_Mothership)),
                cap::kEditMothership, ctx));
    link(s, g.button_orderTransportMS, G + "button_orderTransportMS",
         button(s, "button_orderTransportMS", canvas, contextAt(180.0f, kRowB),
                handler(G + "Click_OrderTransportToMS", on(&GuiScript::Click_OrderTransportToMS)),
                cap::kOrderTransportMS, ctx));
    link(s, g.button_moveMothership, G + "button_moveMothership",
         button(s, "button_moveMothership", canvas, contextAt(0.0f, kRowB, 420.0f),
                handler(G + "Click_Move_Mothership", on(&GuiScript::Click_Move_Mothership)),
                cap::kMoveMothership, ctx));
    link(s, g.button_editMines, G + "button_editMines",
         button(s, "button_editMines", canvas, contextAt(-360.0f, kRowA),
                handler(G + "Click_Edit_Mines", on(&GuiScript::Click_Edit_Mines)), cap::kEditMines,
                ctx));
    link(s, g.button_editStation, G + "button_editStation",
         button(s, "button_editStation", canvas, contextAt(0.0f, kRowA),
                handler(G + "Click_Edit_Station", on(&GuiScript::Click_Edit_Station)),
                cap::kEditStation, ctx));
    link(s, g.button_orderTransport, G + "button_orderTransport",
         button(s, "button_orderTransport", canvas, contextAt(360.0f, kRowA),
                handler(G + "Click_OrderTransport", on(&GuiScript::Click_OrderTransport)),
                cap::kOrderTransport, ctx));
    link(s, g.button_buildStation, G + "button_buildStation",
         button(s, "button_buildStation", canvas, contextAt(0.0f, kRowA, 720.0f, 170.0f),
                handler(G + "Click_Build_Station", on(&GuiScript::Click_Build_Station)),
                cap::kBuildStation, {44.0f, kMoney, TextAlign::Center, true}, kPriceButtonColor));
    wide(g.button_zoomOut, Widget::at(0.0f, 0.0f, 150.0f, 105.0f, 260.0f, kWideButtonHeight));
    wide(g.button_zoomShip, Widget::at(1.0f, 0.0f, -150.0f, 105.0f, 260.0f, kWideButtonHeight));
    wide(g.button_editMothership, wideContextAt(0, 1));
    wide(g.button_orderTransportMS, wideContextAt(1, 1));
    wide(g.button_moveMothership, wideContextAt(2, 1));
    wide(g.button_editMines, wideContextAt(0, 0));
    wide(g.button_editStation, wideContextAt(1, 0));
    wide(g.button_orderTransport, wideContextAt(2, 0));
    wide(g.button_buildStation, wideContextAt(1, 0, 720.0f));
    // The rows close up: a row without a shown button leaves no band, and sideways a row
    // takes the block's whole width.
    auto* block = canvas->add<ButtonBlock>();
    block->rows = {
        {g.button_editMines, g.button_editStation, g.button_orderTransport, g.button_buildStation},
        {g.button_editMothership, g.button_orderTransportMS, g.button_moveMothership}};
    block->uprightY = {kRowA - kReferenceHeight, kRowB - kReferenceHeight};
    block->wideY = {-105.0f, -105.0f - kWideStep};
    block->wideRight = -20.0f;
    block->wideGap = 20.0f;
    link(s, g.upgradeIndicator_Mines, G + "upgradeIndicator_Mines",
         indicator(s, g.button_editMines));
    link(s, g.upgradeIndicator_Station, G + "upgradeIndicator_Station",
         indicator(s, g.button_editStation));
    link(s, g.upgradeIndicator_Mothership, G + "upgradeIndicator_Mothership",
         indicator(s, g.button_editMothership));
    for (GameObject* b : {g.button_zoomOut, g.button_zoomShip, g.button_editMothership,
                          g.button_orderTransportMS, g.button_moveMothership, g.button_editMines,
                          g.button_editStation, g.button_orderTransport, g.button_buildStation})
        b->setActive(false);

    // ---- bottom bar: always there ----
    // Regular weight: "Forschung" in bold would not fit a quarter of the width.
    const LabelStyle bar{44.0f, kWhite, TextAlign::Center, false};
    struct BarButton {
        const char* name;
        const char* handlerName;
        void (GuiScript::*method)();
        cap::Caption caption;
    };
    const BarButton barButtons[] = {
        {"button_boost", "Click_Boost", &GuiScript::Click_Boost, cap::kBoost},
        {"button_list", "Click_List", &GuiScript::Click_List, cap::kList},
        {"button_research", "Click_Research", &GuiScript::Click_Research, cap::kResearch},
        {"button_options", "Click_Options", &GuiScript::Click_Options, cap::kOptions},
    };
    for (int i = 0; i < 4; ++i) {
        const BarButton& b = barButtons[i];
        button(s, b.name, canvas,
               Widget::at(0.5f, 1.0f, -402.0f + 268.0f * static_cast<float>(i),
                          -15.0f - kBarH * 0.5f, 262.0f, kBarH),
               handler(G + b.handlerName, on(b.method)), b.caption, bar,
               i == 0 ? Color{0.55f, 0.42f, 0.05f, 0.95f} : kButtonColor);
    }
    // Sideways the bar stands down the left edge, its last button at the bottom.
    for (int i = 0; i < 4; ++i)
        wide(canvas->findChild(barButtons[i].name),
             Widget::at(0.0f, 1.0f, 150.0f, -105.0f - kWideStep * static_cast<float>(3 - i), 260.0f,
                        kWideButtonHeight));

    FeedbackScript* feedback = buildFeedback(s, canvas, gui);
    // Under the dialogs: a dialog opened while the explanation is up covers it, so their
    // buttons never share a place.
    buildCargoHelp(s, canvas, feedback);
    buildDialogs(s, canvas, gui, world);

    for (auto& system : world.stations)
        for (StationScript* st : system) st->gui = gui;
    return gui;
}

}  // namespace vantorum
