/*
 * Serves the game's device requests on the desktop by running helper programs and reading locale
 * variables. The constructor settles the language once, from the override or the environment, and
 * later calls only return it. The screen saver request is kept in two flags: the first
 * keepScreenAwake call decides for the object's life, and the destructor takes back a request that
 * was started. The window id must therefore be set before that first call.
 */
#include "app/native/NativeDevice.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/native/ChildProcess.h"
#include "platform/Languages.h"
#include "platform/Log.h"

namespace vantorum {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

NativeDevice::NativeDevice(std::string language, std::function<void()> quitter)
    : quitter_(std::move(quitter)) {
    if (!language.empty()) {
        // An override is final: an unknown one falls back to English, and the environment is not
        // consulted.
        language_ = languageName(language);
        if (language_.empty()) {
            logLine("unknown language \"" + language + "\"; playing in English");
            language_ = "English";
        }
    } else {
        language_ = languageFromEnvironment([](const char* k) { return std::getenv(k); });
    }
}

NativeDevice::~NativeDevice() {
    if (awakeHeld_ && windowId_ != 0) {
        char id[32];
        // The same hexadecimal form as in keepScreenAwake, so that resume names the window that
        // was suspended; id 41943041 becomes "0x2800001".
        std::snprintf(id, sizeof id, "0x%lx", windowId_);
        ChildProcess::run({"xdg-screensaver", "resume", id}, 2.0);
    }
    ChildProcess::reap();
}

std::string NativeDevice::languageName(const std::string& localeOrName) {
    if (auto name = languageForName(localeOrName); !name.empty()) return std::string(name);
    const std::string l = lower(localeOrName);
    // A locale: language code, then optional _TERRITORY, .CODESET and @MODIFIER.
    std::string code;
    for (char c : l) {
        if (c < 'a' || c > 'z') break;
        code += c;
    }
    // Longer runs of letters are refused rather than cut, so a mistyped "Germn" does not pass for
    // a code, while "de_DE.UTF-8" has stopped at "de".
    if (code.size() < 2 || code.size() > 3) return {};
    if (code.size() == 3 && l.size() > 3 && std::isalpha(static_cast<unsigned char>(l[3])))
        return {};
    return std::string(languageForCode(code));
}

std::string NativeDevice::languageFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
    for (const char* key : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(key);
        if (v == nullptr || *v == '\0') continue;
        std::string value = v;
        // LANGUAGE may be a list: "de:fr" gives "de". Without a colon, find returns npos and the
        // whole value stays.
        if (std::string(key) == "LANGUAGE") value = value.substr(0, value.find(':'));
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "English";
        const std::string name = languageName(value);
        // The first variable that is set decides, even when its language is unknown; later ones
        // are not tried.
        return name.empty() ? "English" : name;
    }
    return "English";
}

void NativeDevice::openUrl(const std::string& url) {
    // Only addresses: nothing the opener could read as one of its options.
    if (url.empty() || url[0] == '-') {
        logLine("not opening \"" + url + "\": not an address");
        return;
    }
    if (!ChildProcess::startDetached({"xdg-open", url}))
        logLine("could not start xdg-open for " + url);
}

bool NativeDevice::keepScreenAwake() {
    // Every load of the game scene asks again; one request holds for the window's life.
    if (awakeAsked_) return awakeHeld_;
    // Set before the checks, so a refusal is remembered just like a success.
    awakeAsked_ = true;
    if (windowId_ == 0 || !ChildProcess::inPath("xdg-screensaver")) return false;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", windowId_);
    awakeHeld_ = ChildProcess::startDetached({"xdg-screensaver", "suspend", id});
    return awakeHeld_;
}

void NativeDevice::quit() {
    if (quitter_) quitter_();
}

}  // namespace vantorum
