/*
 * Exports, imports and keeps saved games through the browser. An export goes out as a download
 * under a time-stamped name. An import is asynchronous: the request stores a callback and opens
 * the picker, and the page later calls an exported C function that finds the current instance
 * through a global pointer and runs the callback. The game from before an import sits in local
 * storage under a key derived from the store's own.
 */
#include "app/web/WebSaveFiles.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/Log.h"
#include "platform/SaveTransfer.h"

// clang-format off
// 1: the download was handed to the browser; 0: the page could not make it.
EM_JS(int, vt_download_text, (const char* name, const char* text), {
    try {
        var blob = new Blob([UTF8ToString(text)], { type: "application/json" });
        var url = URL.createObjectURL(blob);
        var a = document.createElement("a");
        a.href = url;
        a.download = UTF8ToString(name);
        a.style.display = "none";
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The URL stays valid for a minute, as the browser may still be reading the blob after
        // click() returns.
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return 1;
    } catch (e) {
        console.warn("vantorum: the download failed: " + e);
        return 0;
    }
});

// Opens the file picker; the chosen file's text (at most `limit` bytes and one more, so a
// larger file is seen as too large) goes to _vantorum_import_text. A cancel sends nothing.
EM_JS(void, vt_pick_file, (int limit), {
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json";
    input.style.display = "none";
    input.id = "vantorum-import";
    var old = document.getElementById("vantorum-import");
    if (old) old.remove();
    document.body.appendChild(input);
    input.addEventListener("change", function() {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        var reader = new FileReader();
        var hand = function(text) {
            // The text lives in this buffer only during the call, so the receiver has to copy it;
            // deliver() gets a std::string made from it.
            var n = lengthBytesUTF8(text) + 1;
            var p = _malloc(n);
            stringToUTF8(text, p, n);
            _vantorum_import_text(p);
            _free(p);
        };
        reader.onload = function() { hand(String(reader.result)); };
        // A failed read hands over an empty text, so the waiting callback still gets its answer.
        reader.onerror = function() { hand(""); };
        reader.readAsText(file.slice(0, limit + 1));
    });
    input.click();
});

// On 1, `*out` holds a malloc'd string the caller frees. On 0 it is untouched, whether the key is
// absent or the storage threw.
EM_JS(int, vt_kept_get, (const char* key, char** out), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        // HEAP32 is indexed in 4-byte words, so address 4096 is element 1024.
        HEAP32[out >> 2] = p;
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, vt_kept_set, (const char* key, const char* value), {
    try {
        // A null pointer arrives as 0 and removes the key; an empty string has a nonzero address
        // and is stored.
        if (value) window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        else window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        console.warn("vantorum: cannot keep the game before the import: " + e);
        return 0;
    }
});
// clang-format on

namespace {
vantorum::WebSaveFiles* gSaveFiles = nullptr;
}  // namespace

// The page's file picker answers here.
extern "C" EMSCRIPTEN_KEEPALIVE void vantorum_import_text(const char* text) {
    if (gSaveFiles != nullptr) gSaveFiles->deliver(text != nullptr ? text : "");
}

namespace vantorum {

WebSaveFiles::WebSaveFiles(std::string storeKey, std::function<DateTime()> now)
    : undoKey_(std::move(storeKey) + ".before-import"), now_(std::move(now)) {
    gSaveFiles = this;
}

WebSaveFiles::~WebSaveFiles() {
    // A newer instance may have registered itself since, and its registration must stay.
    if (gSaveFiles == this) gSaveFiles = nullptr;
}

WebSaveFiles* WebSaveFiles::current() {
    return gSaveFiles;
}

SaveFiles::Exported WebSaveFiles::exportSave(const std::string& text) {
    // "2026-12-23T14:05:09" -> "2026-12-23-140509"
    std::string stamp = now_().toStringSeconds();
    // The offsets below fit only this 19-character form; a stamp of another length goes into the
    // name unchanged.
    if (stamp.size() == 19)
        stamp = stamp.substr(0, 10) + "-" + stamp.substr(11, 2) + stamp.substr(14, 2) +
                stamp.substr(17, 2);
    Exported e;
    e.where = "vantorum-save-" + stamp + ".json";
    e.downloaded = true;
    // Success means the click was made without an exception, not that the file reached the disk.
    e.ok = vt_download_text(e.where.c_str(), text.c_str()) == 1;
    if (!e.ok) e.error = "the browser did not take the download";
    return e;
}

void WebSaveFiles::requestImport(std::function<void(const std::string& text)> picked) {
    // A cancelled picker sends no answer, so the callback stays here until the next request
    // replaces it.
    picked_ = std::move(picked);
    vt_pick_file(static_cast<int>(savetransfer::kMaxBytes));
}

void WebSaveFiles::deliver(const std::string& text) {
    if (!picked_) return;
    // The member is emptied before the call, so the callback can request another import without
    // its new callback being wiped afterwards.
    auto f = std::move(picked_);
    picked_ = nullptr;
    f(text);
}

bool WebSaveFiles::keepUndoCopy(const std::string& text) {
    return vt_kept_set(undoKey_.c_str(), text.c_str()) == 1;
}

std::string WebSaveFiles::undoCopy() const {
    char* raw = nullptr;
    // No copy and an unreadable storage both come back as an empty string.
    if (vt_kept_get(undoKey_.c_str(), &raw) != 1 || raw == nullptr) return {};
    std::string s(raw);
    std::free(raw);
    return s;
}

void WebSaveFiles::dropUndoCopy() {
    vt_kept_set(undoKey_.c_str(), nullptr);
}

}  // namespace vantorum
