/*
 * Both lookups scan one table from the top and return the first match. The views they return point
 * at string literals, so they stay valid for the whole run.
 */
#include "platform/Languages.h"

#include <cctype>

namespace vantorum {

namespace {

// Codes are unique but names are not: nb, nn and no all give Norwegian.
struct Known {
    std::string_view code;
    std::string_view name;
};

// The language names the game's texts are keyed by.
constexpr Known kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
    {"da", "Danish"},     {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// Ignores case byte by byte. The cast matters because std::tolower is undefined for negative char
// values other than EOF.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The match is exact, so "DE" or "de-AT" gives an empty view.
std::string_view languageForCode(std::string_view code) {
    for (const auto& k : kLanguages)
        if (code == k.code) return k.name;
    return {};
}

// Repeated names do no harm, as each such row returns the same spelling.
std::string_view languageForName(std::string_view name) {
    for (const auto& k : kLanguages)
        if (sameLetters(name, k.name)) return k.name;
    return {};
}

}  // namespace vantorum
