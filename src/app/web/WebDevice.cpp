#include "app/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/Languages.h"
#include "platform/Log.h"

// clang-format off
EM_JS(char*, vt_browser_language, (), {
    var t = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});

// noopener: the new tab gets no handle on the game's page. A mail link goes to the mail
// program through a link of the page itself rather than an empty tab.
EM_JS(void, vt_open_url, (const char* url), {
    var u = UTF8ToString(url);
    try {
        if (/^mailto:/i.test(u)) {
            var a = document.createElement("a");
            a.href = u;
            a.rel = "noopener";
            a.click();
        } else {
            window.open(u, "_blank", "noopener,noreferrer");
        }
    } catch (e) {
        console.log("vantorum: could not open " + u + ": " + e);
    }
});

// Asks for the screen wake lock and asks again each time the page shows, as the browser
// lets it go whenever the page is hidden. 0 when the browser has no wake lock.
EM_JS(int, vt_keep_awake, (), {
    if (!("wakeLock" in navigator)) return 0;
    var ask = function() {
        if (document.visibilityState !== "visible") return;
        navigator.wakeLock.request("screen").then(function(s) { window.vantorumWakeLock = s; })
            .catch(function(e) { console.log("vantorum: the screen may dim: " + e.name); });
    };
    if (!window.vantorumWakeAsked) {
        window.vantorumWakeAsked = true;
        document.addEventListener("visibilitychange", ask);
    }
    ask();
    return 1;
});
// clang-format on

namespace vantorum {

WebDevice::WebDevice() {
    char* raw = vt_browser_language();
    language_ = languageFromTag(raw != nullptr ? raw : "");
    std::free(raw);
}

std::string WebDevice::languageFromTag(const std::string& tag) {
    std::string code;
    for (char c : tag) {
        if (c == '-' || c == '_') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string_view name = languageForCode(code);
    return name.empty() ? "English" : std::string(name);
}

void WebDevice::openUrl(const std::string& url) {
    linksOpened_.push_back(url);
    vt_open_url(url.c_str());
}

bool WebDevice::keepScreenAwake() {
    keepAwake_ = vt_keep_awake() == 1;
    return keepAwake_;
}

bool WebDevice::takeQuitRequest() {
    const bool q = quitRequested_;
    quitRequested_ = false;
    return q;
}

}  // namespace vantorum
