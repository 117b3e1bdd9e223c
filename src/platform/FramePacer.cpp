#include "platform/FramePacer.h"

#include <algorithm>

namespace vantorum {

bool FramePacer::due(double nowMs, int framesPerSecond) {
    const double periodMs = 1000.0 / std::max(1, framesPerSecond);
    if (started_ && nowMs < nextMs_ - periodMs * kTolerance) return false;
    // Due a period on, but never later than a period from now (frames that come a little
    // early must not add up to a skipped one) and not much sooner either (a pause or a slow
    // stretch is not made up for with a burst of frames). Six tenths of a period still
    // lets a 90 Hz screen draw two frames of three.
    nextMs_ = started_
                  ? std::clamp(nextMs_ + periodMs, nowMs + periodMs * kShortest, nowMs + periodMs)
                  : nowMs + periodMs;
    started_ = true;
    return true;
}

}  // namespace vantorum
