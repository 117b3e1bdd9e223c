/*
 * Carries the preference store between memory and the page's save code as one serialized text.
 * Loading takes the primary text, falls back to the secondary when the first does not parse, and
 * notes the outcome in the load report. Saving consults that report first, so a store that could
 * not be read is not written over. Texts from the page arrive as malloc'd strings, which are
 * copied and freed here.
 */
#include "app/web/WebPrefStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/Log.h"

// The page's save code (WebSave.js) is Module.vtSave; strings come back malloc'd.
// clang-format off
EM_JS(int, vt_save_status, (), { return Module["vtSave"].status(); });
// `which` is the name of a vtSave method, called by that name: "primary" runs s.primary().
EM_JS(char*, vt_save_text, (const char* which), {
    var s = Module["vtSave"];
    return s.cstr(s[UTF8ToString(which)]());
});
EM_JS(int, vt_save_write, (const char* text), {
    return Module["vtSave"].write(UTF8ToString(text));
});
EM_JS(char*, vt_save_keep_aside, (const char* text), {
    var s = Module["vtSave"];
    return s.cstr(s.keepAside(UTF8ToString(text)));
});
EM_JS(void, vt_save_stop_writing, (), { Module["vtSave"].stopWriting(); });
// clang-format on

namespace vantorum {

namespace {

// This one is an answer of status(); the four below are answers of write(). The numbers have to
// match the page's save code.
constexpr int kReadThrew = -1;
constexpr int kStored = 1, kMirrorRefused = 2, kRefused = 0, kNotOwner = 3;

// The text, or nothing when the page had none.
bool takeString(char* p, std::string& out) {
    // A null leaves `out` as it was, which is why pageText() gives an empty string for it.
    if (p == nullptr) return false;
    out.assign(p);
    std::free(p);
    return true;
}

std::string pageText(const char* which) {
    std::string s;
    takeString(vt_save_text(which), s);
    return s;
}

}  // namespace

bool WebPrefStore::load() {
    loadReport_ = LoadReport{};
    const int status = vt_save_status();
    std::string primary, secondary;
    const bool hasPrimary = takeString(vt_save_text("primary"), primary);
    const bool hasSecondary = takeString(vt_save_text("secondary"), secondary);
    // No return here: a text that did arrive is still loaded below, while the Unreadable mark
    // makes save() refuse to write.
    if (status == kReadThrew) {
        loadReport_.kind = LoadReport::Kind::Unreadable;
        logLine("vantorum: the saved game could not be read (" + pageText("why") +
                "); the game plays on in memory and leaves the stored one as it is");
    }
    // Nothing stored yet is a normal first start and counts as success.
    if (!hasPrimary) return status != kReadThrew;

    std::map<std::string, Value> parsed;
    if (prefsfile::parse(primary, parsed)) {
        replaceAll(std::move(parsed));
        return status != kReadThrew;
    }
    std::string kept;
    takeString(vt_save_keep_aside(primary.c_str()), kept);
    // Unreadable must survive a failed parse as well, since replacing it with Damaged would let
    // save() write again.
    if (loadReport_.kind == LoadReport::Kind::Fine) loadReport_.kind = LoadReport::Kind::Damaged;
    if (hasSecondary && prefsfile::parse(secondary, parsed)) {
        logLine("vantorum: the saved game in " + pageText("primaryFrom") + " is damaged; kept as " +
                kept + ", its previous copy is loaded");
        replaceAll(std::move(parsed));
        loadReport_.restoredCopy = loadReport_.kind == LoadReport::Kind::Damaged;
        return true;
    }
    std::string keptToo;
    if (hasSecondary) takeString(vt_save_keep_aside(secondary.c_str()), keptToo);
    logLine("vantorum: the saved game in the browser's storage is damaged; kept as " + kept +
            (keptToo.empty() ? "" : " and " + keptToo) + ", starting afresh");
    return false;
}

bool WebPrefStore::save() {
    if (stopped_ || loadReport_.kind == LoadReport::Kind::Unreadable) {
        stored_ = false;  // said once: when the store was read, or by the page when it let go
        return false;
    }
    const std::string text = prefsfile::serialize(values());
    const int got = vt_save_write(text.c_str());
    // A refused mirror still counts as stored, because IndexedDB keeps the text.
    stored_ = got == kStored || got == kMirrorRefused;
    if (got == kStored) {
        // A full success ends the run of failures, so the next one is logged again.
        failureReported_ = false;
        return true;
    }
    if (got == kNotOwner) return false;
    // One line per run of failures: saves come often and each would say the same.
    if (!failureReported_) {
        failureReported_ = true;
        const std::string reason = pageText("writeWhy");
        if (got == kMirrorRefused)
            logLine("vantorum: the browser refused to store the game in local storage (" + reason +
                    "); IndexedDB keeps it");
        else
            logLine("vantorum: the browser refused to store the game (" + reason +
                    "); it goes on in memory and is not kept after the page closes");
    }
    return got != kRefused;
}

void WebPrefStore::stopWriting() {
    // The flag stops save() before it serializes anything; the call below stops the page's side.
    stopped_ = true;
    vt_save_stop_writing();
}

}  // namespace vantorum
