/*
 * Stands in for the outside services: public fields choose each fake's answer, and calls leave
 * their traces in other fields for the caller to inspect. Callbacks run inside the call itself,
 * except for a deferred import, which waits for answerImport(). SystemClock alone reads the real
 * device.
 */
#include "platform/Headless.h"

#include <sys/time.h>

#include <ctime>

namespace vantorum {

DateTime SystemClock::now() const {
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    struct tm local {};
    time_t secs = ts.tv_sec;
    ::localtime_r(&secs, &local);
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    DateTime t = DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec);
    // A tick is 100 nanoseconds: 1500 ns add 15.
    t.ticks += ts.tv_nsec / 100;
    return t;
}

bool FakeVideo::isReady(const std::string& placement) {
    (void)placement;
    return mode != Mode::Unavailable;
}

void FakeVideo::show(const std::string& placement, std::function<void(ShowResult)> done) {
    (void)placement;
    // Counted in every mode, even without a callback.
    ++shown;
    if (!done) return;
    switch (mode) {
        case Mode::Finished:
            done(ShowResult::Finished);
            break;
        case Mode::Skipped:
            done(ShowResult::Skipped);
            break;
        case Mode::Failed:
        case Mode::Unavailable:
            done(ShowResult::Failed);
            break;
    }
}

bool FakeNotifications::schedule(int id, const std::string& title, const std::string& text,
                                 DateTime due, int repeatSeconds) {
    if (!available) return false;
    Entry e{id, title, text, due, repeatSeconds};
    // A known id is overwritten in place and keeps its position in the list.
    for (auto& s : scheduled) {
        if (s.id == id) {
            s = e;
            return true;
        }
    }
    scheduled.push_back(e);
    return true;
}

bool FakeDevice::keepScreenAwake() {
    if (keepAwakeFails) return false;
    keepAwake = true;
    return true;
}

SaveFiles::Exported FakeSaveFiles::exportSave(const std::string& text) {
    Exported e;
    if (exportFails) {
        e.error = "the export folder is not writable";
        return e;
    }
    exports.push_back(text);
    e.ok = true;
    // The size is read after the push, so the first export is number 1 and failed ones use up no
    // number.
    e.where = "/fake/vantorum-save-" + std::to_string(exports.size()) + ".json";
    return e;
}

void FakeSaveFiles::requestImport(std::function<void(const std::string& text)> picked) {
    ++importRequests;
    // A cancelled request is counted, but its callback is never called.
    if (cancelImport || !picked) return;
    if (deferred) {
        waiting_ = std::move(picked);
        return;
    }
    picked(nextImport);
}

bool FakeSaveFiles::answerImport(const std::string& text) {
    if (!waiting_) return false;
    auto f = std::move(waiting_);
    // Emptied before the call, so that a callback asking for another import can leave a new one
    // waiting.
    waiting_ = nullptr;
    f(text);
    return true;
}

bool FakeSaveFiles::keepUndoCopy(const std::string& text) {
    if (keepFails) return false;
    kept = text;
    return true;
}

HeadlessPlatform::HeadlessPlatform(PrefStore* prefs) {
    clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    // These pointers lead to this object's own members, which is why copying is deleted.
    platform.clock = &clock;
    platform.prefs = prefs ? prefs : &memoryPrefs;
    platform.random = &random;
    platform.video = &video;
    platform.notifications = &notifications;
    platform.device = &device;
    platform.saveFiles = &saveFiles;
}

}  // namespace vantorum
