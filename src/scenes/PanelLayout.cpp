// The smaller panels of the display: boost offer, idle revenue, random event, pirate
// attack, options, hint and the rating prompt with its three pages. Sideways they keep their
// shape with taller buttons; the options become a wide panel in two columns.

#include <iterator>
#include <string>

#include "events/PiratesScript.h"
#include "scenes/DialogStack.h"
#include "scenes/GameSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/FeedbackScript.h"
#include "ui/GuiScript.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

namespace {

// Prefix for the names given to link and handler: G + "panel_Boost" gives "GuiScript.panel_Boost".
// The names are plain text, so renaming a member of GuiScript does not change them.
const std::string G = "GuiScript.";

// Sideways, a panel of its upright size centred in the room below the top bar.
Widget underBar(float w, float h) {
    // The shift is half of a 245 tall strip at the top: the room below such a strip has its centre
    // 245 / 2 = 122.5 lower than the centre of the whole screen.
    return Widget::at(0.5f, 0.5f, 0.0f, 122.5f, w, h);
}

// Ties a button to a parameterless GuiScript method under a readable name. The compiler does not
// check that the text and the member pointer name the same method, so change both together. The
// handler keeps the raw gui pointer, which must stay valid for as long as the handler can be
// called.
Handler gh(GuiScript* gui, const std::string& method, void (GuiScript::*m)()) {
    return handler(G + method, [gui, m] { (gui->*m)(); });
}

// The paragraph under a panel's title. y runs from the panel's top edge to the middle of the text,
// not to its first line: y = 230 with h = 160 covers 150 to 310. The child is named "Text".
TextLabel* bodyText(Scene& s, GameObject* panel, float y, float h, const cap::Caption& c,
                    float font = 42.0f) {
    return label(s, "Text", panel, Widget::at(0.5f, 0.0f, 0.0f, y, 900.0f, h), c, {font, kWhite});
}

// The upright layout is tight: the text ends at 310 and the commit button, 165 tall around 410,
// starts at 327.5. Moving or enlarging one of them means moving the other.
void buildBoost(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p = dialogPanel(s, "panel_Boost", canvas, 760.0f, cap::kBoostTitle);
    bodyText(s, p, 230.0f, 160.0f, cap::kBoostText);
    button(s, "button_boostCommit", p,
           Widget::at(0.5f, 0.0f, 0.0f, 410.0f, 600.0f, kMinButtonHeight),
           gh(gui, "Click_BoostCommit", &GuiScript::Click_BoostCommit), cap::kBoostCommit,
           {44.0f, kMoney, TextAlign::Center, true});
    bottomButton(s, "button_close", p, gh(gui, "CloseDialogs", &GuiScript::CloseDialogs),
                 cap::kClose);
    // Sideways the panel is a little lower (720 instead of 760) while the button grows taller, so
    // the button's centre moves up by 10 to leave room for the close button below it.
    wide(p, underBar(1000.0f, 720.0f));
    wide(p->findChild("button_boostCommit"),
         Widget::at(0.5f, 0.0f, 0.0f, 400.0f, 600.0f, kWideButtonHeight));
    link(s, gui->panel_Boost, G + "panel_Boost", p);
}

// The amount is a value label without a caption: it has no text of its own here and is linked to
// gui, which can then fill it in. Both collect buttons hang from the panel's bottom edge, so
// changing the panel's height moves them along but not the text and the amount, which are measured
// from the top.
void buildIdle(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p = dialogPanel(s, "panel_idlepoints", canvas, 720.0f, cap::kIdleTitle);
    bodyText(s, p, 210.0f, 120.0f, cap::kIdleText);
    link(s, gui->label_pointsRevenue, G + "label_pointsRevenue",
         valueLabel(s, "label_pointsRevenue", p,
                    Widget::at(0.5f, 0.0f, 0.0f, 340.0f, 900.0f, 110.0f),
                    {80.0f, kMoney, TextAlign::Center, true}));
    const LabelStyle style{42.0f, kWhite, TextAlign::Center, true};
    // Two buttons 440 wide at -235 and +235 reach from -455 to -15 and from 15 to 455, which
    // leaves a gap of 30 in the middle. Their height of 170 around -110 keeps them 25 above the
    // panel's edge.
    button(s, "button_collect", p, Widget::at(0.5f, 1.0f, -235.0f, -110.0f, 440.0f, 170.0f),
           gh(gui, "Click_CollectIdle", &GuiScript::Click_CollectIdle), cap::kCollect, style);
    button(s, "button_collectX2", p, Widget::at(0.5f, 1.0f, 235.0f, -110.0f, 440.0f, 170.0f),
           gh(gui, "Click_CollectIdle_x2", &GuiScript::Click_CollectIdle_x2), cap::kCollectX2,
           {42.0f, kMoney, TextAlign::Center, true}, Color{0.30f, 0.22f, 0.02f, 0.97f});
    wide(p, underBar(kDialogWidth, 720.0f));
    wide(p->findChild("button_collect"),
         Widget::at(0.5f, 1.0f, -235.0f, -110.0f, 440.0f, kWideButtonHeight));
    wide(p->findChild("button_collectX2"),
         Widget::at(0.5f, 1.0f, 235.0f, -110.0f, 440.0f, kWideButtonHeight));
    link(s, gui->panel_idlepoints, G + "panel_idlepoints", p);
}

// Made from a plain image instead of dialogPanel, because the title changes with the event: it is
// created here so that it can be linked to gui along with the text. For the same reason the panel
// has to be given its sideways place and hidden by hand.
void buildEvent(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p =
        image(s, "panel_Event", canvas, Widget::at(0.5f, 0.5f, 0.0f, 40.0f, kDialogWidth, 640.0f),
              kDialogPanelColor);
    wide(p, underBar(kDialogWidth, 640.0f));
    p->setActive(false);
    link(s, gui->title_event, G + "title_event",
         label(s, "title_event", p, Widget::at(0.5f, 0.0f, 0.0f, 75.0f, 900.0f, 90.0f),
               cap::kEventTitle, {56.0f, kWhite, TextAlign::Center, true}));
    // The box covers 155 to 415 from the top of the panel. The title ends at 120, and the rest of
    // the 640 is left to the button at the bottom.
    TextLabel* eventText = valueLabel(
        s, "text_event", p, Widget::at(0.5f, 0.0f, 0.0f, 285.0f, 920.0f, 260.0f), {38.0f, kWhite});
    // Tall enough for five lines of a longer German sentence, and no taller: a short one
    // leaves no wide empty band above the button.
    eventText->maxLines = 5;
    link(s, gui->text_event, G + "text_event", eventText);
    bottomButton(s, "button_ok", p, gh(gui, "CloseDialogs", &GuiScript::CloseDialogs), cap::kOk);
    link(s, gui->panel_Event, G + "panel_Event", p);
}

// Call this after buildPirates, which sets world.pirates. The canvas must also carry its
// FeedbackScript by then: the line with the chance to win is created only if that component is
// found, and otherwise the panel is built without it.
void buildPiratesPanel(Scene& s, GameObject* canvas, GuiScript* gui, GameWorld& world) {
    GameObject* p = dialogPanel(s, "panel_Pirates", canvas, 700.0f, cap::kPiratesTitle);
    // Relies on dialogPanel naming its title child "Title" and giving it a TextLabel; the red sets
    // this warning apart from the ordinary dialogs.
    p->findChild("Title")->get<TextLabel>()->color = Color{1.0f, 0.35f, 0.3f, 1.0f};
    bodyText(s, p, 240.0f, 160.0f, cap::kPiratesText);
    // The chance to win, before the player chooses.
    if (auto* f = canvas->get<FeedbackScript>())
        link(s, f->label_piratesChance, "FeedbackScript.label_piratesChance",
             valueLabel(s, "label_piratesChance", p,
                        Widget::at(0.5f, 0.0f, 0.0f, 385.0f, 900.0f, 64.0f),
                        {44.0f, kMoney, TextAlign::Center, true}));
    // Pay and fight share the bottom row: 420 wide at -235 and +235, they leave 50 between them.
    // Paying goes through gui, while fighting calls the pirate controller directly.
    bottomButton(s, "button_pay", p, gh(gui, "Click_PiratesPay", &GuiScript::Click_PiratesPay),
                 cap::kPay, -235.0f, 420.0f);
    // Copied into a local so that the handler captures this pointer and not the world. A later
    // change of world.pirates would not reach the button.
    PiratesScript* pirates = world.pirates;
    bottomButton(s, "button_fight", p,
                 handler("PiratesScript.Fight", [pirates] { pirates->Fight(); }), cap::kFight,
                 235.0f, 420.0f);
    wide(p, underBar(kDialogWidth, 700.0f));
    link(s, gui->panel_Pirates, G + "panel_Pirates", p);
}

// A toggle row of the options: its caption on the left, the switch at the right end.
Toggle* optionsToggle(Scene& s, GameObject* panel, const std::string& name, float y,
                      const cap::Caption& caption) {
    GameObject* t = image(s, name, panel, Widget::at(0.5f, 0.0f, 0.0f, y, 860.0f, kMinButtonHeight),
                          kButtonColor, "toggle");
    // Starts 12 inside the row on all sides; the right side is then replaced. With a row height of
    // 165 the switch is 165 * 0.72 = 118.8 high. Its width of 1.85 and its margin of 0.25 add up
    // to 2.1 of that, 249.48, and 24 more of clearance ends the words 273.48 from the right edge.
    Widget room = Widget::fill(12.0f);
    // The switch takes the right end (1.85 x 0.72 of the height, a quarter of its height in
    // from the edge); the words keep clear of it.
    room.offsetMax.x = -(kMinButtonHeight * 0.72f * 2.1f + 24.0f);
    label(s, "Caption", t, room, caption, {40.0f, kWhite, TextAlign::Center, true});
    return t->add<Toggle>();
}

// Creates the rows at their upright places, then hands them to a DialogStack together with the
// spacing, since two of them, the undo button and the outcome line, are not shown all the time.
// The sideways layout uses the same objects in a different order. A new row therefore needs an
// entry in both lists, stack->rows and flow, and a larger panel if it no longer fits.
void buildOptions(Scene& s, GameObject* canvas, GuiScript* gui) {
    // 165 tall rows stacked 15 apart (the undo button only after an import), the outcome
    // line above the exit button.
    GameObject* p = dialogPanel(s, "panel_Options", canvas, 1720.0f, cap::kOptionsTitle);
    Toggle* toggle = optionsToggle(s, p, "toggle_music", 240.0f, cap::kMusic);
    toggle->isOn = true;
    toggle->onChanged = gh(gui, "Click_MusicToggle", &GuiScript::Click_MusicToggle);
    link(s, gui->toggle_music, G + "toggle_music", toggle);
    // The battery saver's row, below the music; the rows under it moved down by one.
    Toggle* saver = optionsToggle(s, p, "toggle_batterySaver", 420.0f, cap::kBatterySaver);
    saver->onChanged = gh(gui, "Click_BatterySaverToggle", &GuiScript::Click_BatterySaverToggle);
    link(s, gui->toggle_batterySaver, G + "toggle_batterySaver", saver);
    const LabelStyle style{44.0f, kWhite, TextAlign::Center, true};
    GameObject* more = button(
        s, "button_moreGames", p, Widget::at(0.5f, 0.0f, 0.0f, 600.0f, 600.0f, kMinButtonHeight),
        gh(gui, "ShowStore_Brasswick", &GuiScript::ShowStore_Brasswick), cap::kMoreGames, style);
    GameObject* exportSave = button(
        s, "button_exportSave", p, Widget::at(0.5f, 0.0f, 0.0f, 780.0f, 600.0f, kMinButtonHeight),
        gh(gui, "Click_ExportSave", &GuiScript::Click_ExportSave), cap::kExportSave, style);
    GameObject* importSave = button(
        s, "button_importSave", p, Widget::at(0.5f, 0.0f, 0.0f, 960.0f, 600.0f, kMinButtonHeight),
        gh(gui, "Click_ImportSave", &GuiScript::Click_ImportSave), cap::kImportSave, style);
    GameObject* undo = button(s, "button_undoImport", p,
                              Widget::at(0.5f, 0.0f, 0.0f, 1140.0f, 600.0f, kMinButtonHeight),
                              gh(gui, "Click_UndoImport", &GuiScript::Click_UndoImport),
                              cap::kUndoImport, {44.0f, kMoney, TextAlign::Center, true});
    link(s, gui->button_undoImport, G + "button_undoImport", undo);
    // Lower than the 165 tall rows, so it breaks their step of 180: 110 around 1280 covers 1225 to
    // 1335, between the undo button ending at 1222.5 and the exit button starting at 1342.5.
    TextLabel* outcome =
        valueLabel(s, "label_saveTransfer", p,
                   Widget::at(0.5f, 0.0f, 0.0f, 1280.0f, 980.0f, 110.0f), {42.0f, kSoft});
    link(s, gui->label_saveTransfer, G + "label_saveTransfer", outcome);
    GameObject* exitButton =
        button(s, "button_exit", p, Widget::at(0.5f, 0.0f, 0.0f, 1425.0f, 600.0f, kMinButtonHeight),
               gh(gui, "Click_Exit", &GuiScript::Click_Exit), cap::kExit, style,
               Color{0.45f, 0.15f, 0.15f, 0.95f});
    bottomButton(s, "button_close", p, gh(gui, "CloseDialogs", &GuiScript::CloseDialogs),
                 cap::kClose);
    auto* stack = p->add<DialogStack>();
    // Listed from top to bottom as they stand upright, with the outcome line before the exit
    // button. The close button is left out because it keeps its own place at the panel's bottom.
    stack->rows = {toggle->gameObject(),  saver->gameObject(), more, exportSave, importSave, undo,
                   outcome->gameObject(), exitButton};
    stack->top = 155.0f;
    stack->gap = 15.0f;
    // The space kept free for the close button: its height with 30 above and below, 30 + 165 + 30
    // = 225.
    stack->bottom = 30.0f + kMinButtonHeight + 30.0f;
    // Takes no arguments, so the rows and the spacing have to be set before this call.
    stack->arrange();
    undo->setActive(false);  // until an import
    // Sideways: two columns read left to right, then down; the shown rows fill the cells in
    // that order (the undo button only after an import, the outcome line only with words),
    // and the panel takes the rows in use.
    GameObject* flow[] = {toggle->gameObject(), saver->gameObject(),  more,
                          exportSave,           importSave,           undo,
                          exitButton,           outcome->gameObject()};
    // An odd index goes to the other half of the panel, and each pair moves one row down. For i =
    // 5, the undo button, i % 2 is 1 and i / 2 is 2, so its centre lies at 280 + 180 * 2 = 640.
    // The integer division is intended: it gives both cells of a pair the same height.
    for (std::size_t i = 0; i < std::size(flow); ++i) {
        Widget cell =
            wideHalf(i % 2 == 1, 280.0f + 180.0f * static_cast<float>(i / 2), kWideButtonHeight);
        // Takes 20 off each side, which makes a cell 40 narrower and keeps the two columns from
        // touching.
        cell.offsetMin.x += 20.0f;
        cell.offsetMax.x -= 20.0f;
        wide(flow[i], cell);
    }
    // Copied from flow so that the stack has the same order as the cells just assigned. Here the
    // exit button comes before the outcome line, the reverse of the upright list.
    stack->wideRows.assign(std::begin(flow), std::end(flow));
    // Only a margin is needed below the last row: sideways the close button moves to the corner
    // and no longer takes up the bottom.
    stack->wideBottom = 30.0f;
    wide(p, wideDialog(950.0f));
    wide(p->findChild("button_close"), wideCornerButton());
    link(s, gui->panel_Options, G + "panel_Options", p);
}

void buildHint(Scene& s, GameObject* canvas, GuiScript* gui) {
    // Not behind the backdrop: the hint comes and goes on its own. Opaque: nothing dims
    // what lies behind it.
    GameObject* p =
        image(s, "panel_Hint", canvas, Widget::at(0.5f, 0.5f, 0.0f, 80.0f, 1000.0f, 660.0f),
              Color{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f});
    p->setActive(false);
    link(s, gui->label_Hint, G + "label_Hint",
         label(s, "label_Hint", p, Widget::at(0.5f, 0.0f, 0.0f, 230.0f, 920.0f, 380.0f),
               cap::kHintDefault, {40.0f, kHintColor}));
    // Closes through its own method and not through CloseDialogs, in keeping with a hint that
    // comes and goes apart from the dialogs.
    bottomButton(s, "button_ok", p, gh(gui, "Click_CloseHints", &GuiScript::Click_CloseHints),
                 cap::kOk);
    link(s, gui->panel_Hint, G + "panel_Hint", p);
}

// Its button needs a method of its own, since CloseDialogs leaves this panel open. The message
// gets a box from 150 to 530, below a title that ends at 120, and is linked so that gui can supply
// the words.
void buildSaveNotice(Scene& s, GameObject* canvas, GuiScript* gui) {
    // Above every other panel and not behind the backdrop, so closing a dialog keeps it;
    // opaque, so the hint that opens beneath it does not show through.
    GameObject* p = image(s, "panel_SaveNotice", canvas,
                          Widget::at(0.5f, 0.5f, 0.0f, 40.0f, kDialogWidth, 800.0f),
                          Color{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f});
    wide(p, underBar(kDialogWidth, 800.0f));
    p->setActive(false);
    label(s, "Title", p, Widget::at(0.5f, 0.0f, 0.0f, 75.0f, 900.0f, 90.0f), cap::kSaveNoticeTitle,
          {56.0f, kHintColor, TextAlign::Center, true});
    link(s, gui->label_SaveNotice, G + "label_SaveNotice",
         valueLabel(s, "label_SaveNotice", p, Widget::at(0.5f, 0.0f, 0.0f, 340.0f, 920.0f, 380.0f),
                    {38.0f, kWhite}));
    bottomButton(s, "button_ok", p,
                 gh(gui, "Click_CloseSaveNotice", &GuiScript::Click_CloseSaveNotice), cap::kOk);
    link(s, gui->panel_SaveNotice, G + "panel_SaveNotice", p);
}

// One page of the rating prompt: a group that fills the panel and holds the page's text. It is
// returned still active, so the caller adds the buttons and hides the pages that should not show
// at first.
GameObject* ratePage(Scene& s, GameObject* panel, const std::string& name,
                     const cap::Caption& text) {
    GameObject* page = group(s, name, panel, Widget::fill());
    label(s, "Text", page, Widget::at(0.5f, 0.0f, 0.0f, 250.0f, 820.0f, 200.0f), text,
          {46.0f, kWhite});
    return page;
}

// The three pages lie on top of each other in one panel, so just one of them should be active at a
// time. Only the question is left active here; the rate and mail pages are hidden after their
// buttons are added. Each page is linked to gui separately, which lets it switch between them
// without touching the panel.
void buildRatePrompt(Scene& s, GameObject* canvas, GuiScript* gui) {
    GameObject* p =
        image(s, "panel_RateAndShare", canvas,
              Widget::at(0.5f, 0.5f, 0.0f, 40.0f, kDialogWidth, 900.0f), kDialogPanelColor);
    p->setActive(false);
    const LabelStyle style{44.0f, kWhite, TextAlign::Center, true};
    const LabelStyle accent{44.0f, kMoney, TextAlign::Center, true};

    GameObject* q = ratePage(s, p, "panel_RateAndShare_question", cap::kRateQuestion);
    // Centres at -220 and +220 with a width of 400 leave 40 between the two answers. The rate page
    // places its pair in the same way.
    button(s, "button_yes", q, Widget::at(0.5f, 0.0f, -220.0f, 470.0f, 400.0f, 170.0f),
           gh(gui, "Click_Rate_Yes", &GuiScript::Click_Rate_Yes), cap::kRateYes, accent);
    button(s, "button_no", q, Widget::at(0.5f, 0.0f, 220.0f, 470.0f, 400.0f, 170.0f),
           gh(gui, "Click_Rate_No", &GuiScript::Click_Rate_No), cap::kRateNo, style);
    button(s, "button_dontAsk", q, Widget::at(0.5f, 0.0f, 0.0f, 690.0f, 600.0f, kMinButtonHeight),
           gh(gui, "Click_Rate_DontAskAgain", &GuiScript::Click_Rate_DontAskAgain),
           cap::kRateDontAsk, {42.0f, kSoft, TextAlign::Center, false});

    GameObject* r = ratePage(s, p, "panel_RateAndShare_rate", cap::kRateRateText);
    button(s, "button_rate", r, Widget::at(0.5f, 0.0f, -220.0f, 520.0f, 400.0f, 170.0f),
           gh(gui, "Click_Rate_RatePlayStore", &GuiScript::Click_Rate_RatePlayStore),
           cap::kRateRate, accent);
    button(s, "button_share", r, Widget::at(0.5f, 0.0f, 220.0f, 520.0f, 400.0f, 170.0f),
           gh(gui, "Click_Rate_ShareFacebook", &GuiScript::Click_Rate_ShareFacebook),
           cap::kRateShare, style);
    r->setActive(false);

    GameObject* m = ratePage(s, p, "panel_RateAndShare_mail", cap::kRateMailText);
    button(s, "button_mail", m, Widget::at(0.5f, 0.0f, 0.0f, 520.0f, 600.0f, 170.0f),
           gh(gui, "Click_Rate_WriteMail", &GuiScript::Click_Rate_WriteMail), cap::kRateMail,
           accent);
    m->setActive(false);

    // Belongs to the panel and not to a page, so it stays whichever page is showing. As a square
    // of 165 centred 95 in from the top right corner, it keeps 12.5 from both edges.
    button(s, "button_close", p,
           Widget::at(1.0f, 0.0f, -95.0f, 95.0f, kMinButtonHeight, kMinButtonHeight),
           gh(gui, "CloseDialogs", &GuiScript::CloseDialogs), "\u2715", "", style);
    // Sideways every button is kWideButtonHeight tall.
    const float tall = kWideButtonHeight;
    // Each button is looked up in the page that holds it. The upper buttons move down by 10
    // because they grow around their centres and would otherwise come closer to the text above
    // them.
    wide(q->findChild("button_yes"), Widget::at(0.5f, 0.0f, -220.0f, 480.0f, 400.0f, tall));
    wide(q->findChild("button_no"), Widget::at(0.5f, 0.0f, 220.0f, 480.0f, 400.0f, tall));
    wide(q->findChild("button_dontAsk"), Widget::at(0.5f, 0.0f, 0.0f, 690.0f, 600.0f, tall));
    wide(r->findChild("button_rate"), Widget::at(0.5f, 0.0f, -220.0f, 530.0f, 400.0f, tall));
    wide(r->findChild("button_share"), Widget::at(0.5f, 0.0f, 220.0f, 530.0f, 400.0f, tall));
    wide(m->findChild("button_mail"), Widget::at(0.5f, 0.0f, 0.0f, 530.0f, 600.0f, tall));
    wide(p->findChild("button_close"), Widget::at(1.0f, 0.0f, -100.0f, 100.0f, tall, tall));

    link(s, gui->panel_RateAndShare, G + "panel_RateAndShare", p);
    link(s, gui->panel_RateAndShare_question, G + "panel_RateAndShare_question", q);
    link(s, gui->panel_RateAndShare_mail, G + "panel_RateAndShare_mail", m);
    link(s, gui->panel_RateAndShare_rate, G + "panel_RateAndShare_rate", r);
}

}  // namespace

// Run this after buildPirates, since the pirate panel reads world.pirates. The hint and then the
// save notice are built last, in keeping with the notice standing above every other panel, the
// hint included. Keep them at the end when adding a panel.
void buildPanels(Scene& s, GameObject* canvas, GuiScript* gui, GameWorld& world) {
    buildBoost(s, canvas, gui);
    buildIdle(s, canvas, gui);
    buildEvent(s, canvas, gui);
    buildPiratesPanel(s, canvas, gui, world);
    buildOptions(s, canvas, gui);
    buildRatePrompt(s, canvas, gui);
    buildHint(s, canvas, gui);
    buildSaveNotice(s, canvas, gui);
}

}  // namespace vantorum
