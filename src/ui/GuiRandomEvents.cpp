// Random events rolled at each raid check, and the pirates dialog.

#include <cmath>
#include <string>

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

// Puts value in place of each "{0}". The search goes on behind the inserted text, so a value that
// itself contains "{0}" is not expanded again and the loop ends.
std::string replacePlaceholder(std::string text, const std::string& value) {
    const std::string key = "{0}";
    for (auto pos = text.find(key); pos != std::string::npos;
         pos = text.find(key, pos + value.size()))
        text.replace(pos, key.size(), value);
    return text;
}

// Nearest integer, a half going to the even neighbour.
double roundHalfEven(double x) {
    const double r = std::round(x);
    // std::round takes a half away from zero, so an exact half is rounded at half its size and
    // doubled: 2.5 gives 1.25, then 1, then 2, while 3.5 gives 1.75, then 2, then 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return r;
}

}  // namespace

// Picks among the built stations below the galaxy's object, each equally likely as far as the draw
// is even. Returns null, after a log line, when there is no galaxy or nothing is built, so callers
// must test the result.
StationScript* GuiScript::getRandomStation() {
    GalaxyScript* g = galaxy ? galaxy : GalaxyState::of(*this).galaxy;
    if (!g) {
        logLine("GuiScript: no galaxy to pick a station from");
        return nullptr;
    }
    std::vector<StationScript*> built;
    for (StationScript* s : g->gameObject()->getInChildren<StationScript>())
        if (s->HasStation) built.push_back(s);
    if (built.empty()) {
        logLine("GuiScript: no built station for a station event");
        return nullptr;
    }
    // The index is valid because range leaves out its upper end and the empty list has already
    // returned.
    const int i = platform().random->range(0, static_cast<int>(built.size()));
    return built[static_cast<std::size_t>(i)];
}

void GuiScript::ShowPirates() {
    // Closing has to come first: it hides the pirates panel and the common dialog parent too, and
    // would undo the opening.
    CloseDialogs();
    OpenDialog(panel_Pirates);
}

double GuiScript::pointsAfterPaying(double points) {
    return roundHalfEven(points * PIRATES_KEEP);
}

void GuiScript::Click_PiratesPay() {
    CloseDialogs();
    if (audio_click) audio_click->play();
    GalaxyState& g = GalaxyState::of(*this);
    g.points = pointsAfterPaying(g.points);
}

// Rolls 1 to 3 each stand for one event; 0 and whatever lies above 3 mean pirates, so a larger
// RANDOM_EVENT_ROLLS makes pirates more likely.
GuiScript::RandomEvent GuiScript::randomEventOf(int roll) {
    switch (roll) {
        case 1:
            return RandomEvent::Fire;
        case 2:
            return RandomEvent::Party;
        case 3:
            return RandomEvent::Found;
        default:
            return RandomEvent::Pirates;
    }
}

void GuiScript::showRandomEvent() {
    GalaxyState& g = GalaxyState::of(*this);
    // While the number of conquered planets does not yet allow random events, pirates come without
    // a draw.
    if (!rollsRandomEvent(g.conqueredPlanets)) {
        ShowPirates();
        return;
    }
    const Platform& p = platform();
    const RandomEvent e = randomEventOf(p.random->range(0, RANDOM_EVENT_ROLLS));
    if (e == RandomEvent::Found) {
        // Worth 1000 seconds of idle revenue, credited at once and not on closing the dialog: a
        // rate of 5 gives 5000 points.
        const double amount = g.idlerate * 1000.0;
        g.points += amount;
        if (text_event)
            text_event->text = replacePlaceholder(LocalizationScript::Event_Found(p),
                                                  numtext::general(amount, p.culture()));
        if (title_event) title_event->color = MONEYCOLOR;
        CloseDialogs();
        OpenDialog(panel_Event);
        return;
    }
    if (e == RandomEvent::Fire || e == RandomEvent::Party) {
        StationScript* s = getRandomStation();
        // With no built station the event is dropped: no dialog opens and no pirates take its
        // place.
        if (!s) return;
        const bool party = e == RandomEvent::Party;
        if (party)
            s->EnableParty();
        else
            s->EnableFire();
        if (text_event)
            text_event->text = replacePlaceholder(
                party ? LocalizationScript::Event_Party(p) : LocalizationScript::Event_Fire(p),
                s->UniqueName);
        if (title_event) title_event->color = party ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1};
        CloseDialogs();
        OpenDialog(panel_Event);
        if (g.cam) g.cam->MoveTo(s->camaraSlot);
        return;
    }
    ShowPirates();
}

}  // namespace vantorum
