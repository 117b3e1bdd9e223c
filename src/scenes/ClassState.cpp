/*
 * Resets shared game state by calling three classes' own ResetStatics one after another.
 */
#include "scenes/ClassState.h"

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "ui/GuiScript.h"

namespace vantorum {

void resetClassState() {
    GalaxyScript::ResetStatics();
    CamScript::ResetStatics();
    GuiScript::ResetStatics();
}

}  // namespace vantorum
