#include "ui/FrameRate.h"

#include <string>

#include "platform/PrefStore.h"

namespace vantorum::framerate {

namespace {

// A static key: asked every frame, the look-up makes no string.
const std::string& key() {
    static const std::string k = "BATTERY_SAVER";
    return k;
}

}  // namespace

bool batterySaver(const PrefStore& prefs) {
    return prefs.getInt(key(), 0) != 0;
}

void setBatterySaver(PrefStore& prefs, bool on) {
    prefs.setInt(key(), on ? 1 : 0);
}

int wanted(const PrefStore& prefs) {
    return batterySaver(prefs) ? kBatterySaver : kNormal;
}

}  // namespace vantorum::framerate
