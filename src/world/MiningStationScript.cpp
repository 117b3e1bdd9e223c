/*
 * Passes a tap on to the parent's station handler; without a parent it is dropped.
 */
#include "world/MiningStationScript.h"

#include "world/StationScript.h"

namespace vantorum {

void MiningStationScript::onTap() {
    if (parent) parent->OnMouseDown_Station();
}

}  // namespace vantorum
