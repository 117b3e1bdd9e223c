/*
 * Checks how the desktop device settles on a language and what it does about its window. A locale,
 * code or name is turned into an English language name, with an empty text for no match. The
 * environment reader builds on such names and falls back to English, while a language given to the
 * constructor is used instead of the environment.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/native/NativeDevice.h"

namespace vantorum {
namespace {

TEST(NativeDevice, LanguageNamesFromLocalesCodesAndNames) {
    const std::map<std::string, std::string> cases = {
        {"de_DE.UTF-8", "German"},
        {"de", "German"},
        {"de_AT@euro", "German"},
        {"German", "German"},
        {"german", "German"},
        {"en_US.UTF-8", "English"},
        {"en_GB", "English"},
        {"fr_CA", "French"},
        {"pt_BR.utf8", "Portuguese"},
        {"nb_NO", "Norwegian"},
        {"zh_CN", "Chinese"},
        {"xx_YY", ""},
        {"", ""},
        {"d", ""},
        {"deutsch", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NativeDevice::languageName(in), out) << in;
}

TEST(NativeDevice, EnvironmentPrecedenceAndFallbacks) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string language;
    };
    // LANGUAGE, LC_ALL and LC_MESSAGES each win over LANG. An empty LANGUAGE counts as unset, but
    // LC_ALL=C is an answer of its own: it gives English and LANG is not asked. In a list such as
    // de:en the first entry decides.
    const std::vector<Case> cases = {
        {{}, "English"},
        {{{"LANG", "de_DE.UTF-8"}}, "German"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "German"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "French"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:en"}}, "German"},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, "German"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "English"},
        {{{"LANG", "C.UTF-8"}}, "English"},
        {{{"LANG", "tlh_XX"}}, "English"},
    };
    for (const auto& c : cases) {
        // Behaves like getenv, with null for an unset name. The pointer belongs to the case's map,
        // which outlives the call.
        auto get = [&](const char* k) -> const char* {
            auto it = c.env.find(k);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(NativeDevice::languageFromEnvironment(get), c.language)
            << (c.env.empty() ? "(empty)" : c.env.begin()->first + "=" + c.env.begin()->second);
    }
}

TEST(NativeDevice, OverrideWinsAndUnknownOverrideIsEnglish) {
    EXPECT_EQ(NativeDevice("de", {}).systemLanguage(), "German");
    EXPECT_EQ(NativeDevice("English", {}).systemLanguage(), "English");
    EXPECT_EQ(NativeDevice("Klingon", {}).systemLanguage(), "English");
}

TEST(NativeDevice, QuitAsksTheWindowToClose) {
    int closes = 0;
    NativeDevice d("en", [&] { ++closes; });
    d.quit();
    EXPECT_EQ(closes, 1);
}

TEST(NativeDevice, ScreenStaysAwakeOnlyWithAWindow) {
    NativeDevice d("en", {});
    EXPECT_FALSE(d.keepScreenAwake());  // no window id: nothing to hold the saver off for
}

}  // namespace
}  // namespace vantorum
