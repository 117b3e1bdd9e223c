#include "app/web/WebPrefStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/Log.h"

// clang-format off
// 1: found (*out is a malloc'd UTF-8 copy), 0: nothing stored, -1: storage unusable.
EM_JS(int, vt_storage_get, (const char* key, char** out), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        HEAP32[out >> 2] = p;
        return 1;
    } catch (e) {
        return -1;
    }
});

// 1: stored; 0: refused (the reason is written to *why, malloc'd).
EM_JS(int, vt_storage_set, (const char* key, const char* value, char** why), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        var t = String((e && e.name) || e);
        var n = lengthBytesUTF8(t) + 1;
        var p = _malloc(n);
        stringToUTF8(t, p, n);
        HEAP32[why >> 2] = p;
        return 0;
    }
});
// clang-format on

namespace vantorum {

namespace {

std::string takeString(char* p) {
    if (p == nullptr) return {};
    std::string s(p);
    std::free(p);
    return s;
}

}  // namespace

WebPrefStore::WebPrefStore(std::string key) : key_(std::move(key)) {}

bool WebPrefStore::load() {
    char* raw = nullptr;
    const int got = vt_storage_get(key_.c_str(), &raw);
    if (got < 0) {
        logLine("vantorum: the browser's local storage cannot be read; the game starts afresh");
        return false;
    }
    if (got == 0) return true;
    const std::string text = takeString(raw);
    std::map<std::string, Value> parsed;
    if (!prefsfile::parse(text, parsed)) {
        logLine("vantorum: the saved game in local storage is damaged; kept as " + key_ +
                ".damaged, starting afresh");
        char* why = nullptr;
        if (vt_storage_set((key_ + ".damaged").c_str(), text.c_str(), &why) == 0) takeString(why);
        return false;
    }
    replaceAll(std::move(parsed));
    return true;
}

bool WebPrefStore::save() {
    const std::string text = prefsfile::serialize(values());
    char* why = nullptr;
    stored_ = vt_storage_set(key_.c_str(), text.c_str(), &why) == 1;
    if (stored_) {
        failureReported_ = false;
        return true;
    }
    const std::string reason = takeString(why);
    // One line per run of failures: saves come often and each would say the same.
    if (!failureReported_) {
        failureReported_ = true;
        logLine("vantorum: the browser refused to store the game (" + reason +
                "); it goes on in memory and is not kept after the page closes");
    }
    return false;
}

}  // namespace vantorum
