/*
 * Runs a timed film as a small state machine: show() starts it, update() advances its clock, and
 * update(), tap() or back() bring it to its end through end(). Outcomes go into a queue that
 * deliverResults() empties, so no callback runs inside the call that caused it.
 */
#include "app/native/InGameVideo.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace vantorum {

InGameVideo::InGameVideo(bool available, std::string language)
    : available_(available), german_(language == "German") {}

bool InGameVideo::isReady(const std::string& placement) {
    (void)placement;  // one film serves every placement
    return available_ && !showing_;
}

void InGameVideo::show(const std::string& placement, std::function<void(ShowResult)> done) {
    (void)placement;
    // A refused request still gets an answer, queued as Failed, and leaves a running film and its
    // callback untouched.
    if (!isReady(placement)) {
        results_.emplace_back(std::move(done), ShowResult::Failed);
        return;
    }
    showing_ = true;
    elapsed_ = 0.0f;
    done_ = std::move(done);
}

void InGameVideo::update(float dt) {
    if (!showing_) return;
    // A negative step counts as zero, so the film never runs backwards.
    elapsed_ += std::max(0.0f, dt);
    if (elapsed_ >= kLength) end(ShowResult::Finished);
}

bool InGameVideo::tap(Vec2 point, int fbWidth, int fbHeight) {
    if (!showing_) return false;
    if (skipButton(fbWidth, fbHeight).contains(point)) end(ShowResult::Skipped);
    return true;
}

bool InGameVideo::back() {
    if (!showing_) return false;
    end(ShowResult::Skipped);
    return true;
}

void InGameVideo::end(ShowResult result) {
    showing_ = false;
    results_.emplace_back(std::move(done_), result);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    done_ = nullptr;
}

void InGameVideo::deliverResults() {
    // A callback may ask for the next film at once; take the list first.
    auto ready = std::move(results_);
    results_.clear();
    for (auto& [done, result] : ready)
        if (done) done(result);
}

Rect InGameVideo::skipButton(int fbWidth, int fbHeight) {
    // The smaller ratio keeps the button in proportion: 540 x 1920 gives 0.5, so a 150 x 55 button
    // at x = 540 - 150 - 20 = 370, y = 20.
    const float s =
        std::min(static_cast<float>(fbWidth) / 1080.0f, static_cast<float>(fbHeight) / 1920.0f);
    const float w = 300.0f * s, h = 110.0f * s, margin = 40.0f * s;
    return Rect{static_cast<float>(fbWidth) - w - margin, margin, w, h};
}

}  // namespace vantorum
