/*
 * Passes a tap on to the parent's planet handler; without a parent it is dropped.
 */
#include "world/PlanetScript.h"

#include "world/StationScript.h"

namespace vantorum {

void PlanetScript::onTap() {
    if (parent) parent->OnMouseDown_Planet();
}

}  // namespace vantorum
