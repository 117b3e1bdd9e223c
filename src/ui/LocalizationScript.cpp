/*
 * Picks an English or a German literal at the moment a text is asked for. The static text
 * functions all go through pick, which puts the language question to the platform it is given, so
 * they need no instance and follow a language change at the next call. The start step uses the
 * same test to overwrite a scene label, and nothing here does so again later. Texts with a "{0}"
 * are returned with the marker still in them.
 */
#include "ui/LocalizationScript.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum {

namespace {
// Both literals must be non-null. The chosen one is copied into a new string, so a caller can
// replace "{0}" in its result without affecting later calls.
std::string pick(const Platform& p, const char* english, const char* german) {
    return LocalizationScript::IsGerman(p) ? german : english;
}
}  // namespace

bool LocalizationScript::IsGerman(const Platform& p) {
    // A platform without a device counts as English. This test has to come first because the next
    // line dereferences the device.
    if (!LOCALIZATION_ENABLED || p.device == nullptr) return false;
    // The comparison is exact and case-sensitive: "german" or "de" would select English.
    return p.device->systemLanguage() == "German";
}

void LocalizationScript::start() {
    if (!IsGerman(platform())) return;
    // Without this test a label that has no German text would be blanked on a German device.
    if (german.empty()) return;
    if (auto* label = gameObject()->get<TextLabel>()) label->text = german;
}

std::string LocalizationScript::BuildStation(const Platform& p) {
    return pick(p, "Build Station", "Raumstation bauen");
}

std::string LocalizationScript::IdleRevenue(const Platform& p) {
    return pick(p, "Idle Revenue", "Idle-Einkommen");
}

std::string LocalizationScript::ChanceToDefeat(const Platform& p) {
    return pick(p, "Chance to defeat", "Erfolgs-Chance");
}

std::string LocalizationScript::Notifictation_HangarFull(const Platform& p) {
    return pick(p, "Captain, we have lots of \u2605 in our cargo bay!",
                "Captain, der Laderaum ist voll mit \u2605");
}

std::string LocalizationScript::Error_Ad(const Platform& p) {
    return pick(p,
                "The advertisement could not be displayed or was interrupted. We are very "
                "sorry! :(",
                "Die Werbung konnte leider nicht angezeigt werden oder wurde "
                "unterbrochen.\nWir bitten um Entschuldigung! :(");
}

std::string LocalizationScript::Info_StarSystemAvailable(const Platform& p) {
    return pick(p, "A new star system is available!", "Ein neues Sonnensystem ist verf\u00fcgbar!");
}

// "{0}" takes a planet's name, while the 50% is fixed wording in both languages and does not
// follow a changed effect by itself.
std::string LocalizationScript::Event_Party(const Platform& p) {
    return pick(p,
                "PARTY:\nThe workers on {0} celebrate your achievements with a party. "
                "Therefor, the productivity has fallen to 50%.",
                "PARTY:\nDie Arbeiter auf {0} feiern ein Fest, um deine Errungenschaften zu "
                "ehren.\nDie Produktivit\u00e4t ist dadurch auf 50% gefallen.");
}

std::string LocalizationScript::Event_Fire(const Platform& p) {
    return pick(p,
                "FIRE:\nA fire broke out on the space station at {0} and your \u2605 are "
                "burning.\nIt will take some time to extinguish it.",
                "FEUER:\nAuf der Raumstation beim {0} ist ein Feuer ausgebrochen und deine "
                "\u2605 verbrennen.\nEin wenig Geduld und es ist wieder gel\u00f6scht.");
}

// Here "{0}" is the amount received, not a name, so the caller has to format the number first.
std::string LocalizationScript::Event_Found(const Platform& p) {
    return pick(p, "SENSATION:\nWorkers have made a sensational find...\nYou received {0} \u2605!",
                "SENSATION:\nArbeiter haben einen sensationellen Fund gemacht...\nDu hast {0} "
                "\u2605 bekommen!");
}

std::string LocalizationScript::Hint_1(const Platform& p) {
    return pick(p, "Do research to increase the maximum possible level of mines or ships.",
                "Betreibe Forschung, um das maximal m\u00f6gliche Level von Minen oder Schiffen "
                "zu erh\u00f6hen.");
}

// Adjacent literals are joined with nothing between them, so the space before a break matters:
// "mine " and "levels." give "mine levels.".
std::string LocalizationScript::Hint_2(const Platform& p) {
    return pick(p,
                "Touch asteroids to collect \u2605.\nThe profit depends on the planet's mine "
                "levels.",
                "Tippe auf Asteroiden, um \u2605 zu sammeln.\nDer Gewinn richtet sich dabei nach "
                "den Minen-Levels des Planeten.");
}

}  // namespace vantorum
