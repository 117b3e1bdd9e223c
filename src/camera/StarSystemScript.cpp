#include "camera/StarSystemScript.h"

#include "camera/CamScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"

namespace vantorum {

namespace {
// The rig on the main camera; the scene's one when the camera carries none.
CamScript* mainRig(Scene& scene) {
    if (GameObject* cam = CamScript::mainCameraObject(scene))
        if (auto* rig = cam->get<CamScript>()) return rig;
    return GalaxyState::of(scene).cam;
}
}  // namespace

void StarSystemScript::onTap() {
    Platform& p = platform();
    if (widgets::isPointOverWidget(scene(), p.pointer, p.screenWidth, p.screenHeight)) return;
    CamScript* rig = mainRig(scene());
    if (!rig) return;
    // Star systems are targets of the galaxy view only.
    if (rig->currentSystem) return;
    if (GameObject* guiObject = scene().findWithTag("Gui"))
        if (auto* gui = guiObject->get<GuiScript>(); gui && gui->audio_move)
            gui->audio_move->play();
    rig->MoveTo(camaraSlot);
}

void StarSystemScript::onTriggerEnter(GameObject& other) {
    if (other.tag() != "MainCamera") return;
    if (CamScript* rig = mainRig(scene())) rig->currentSystem = this;
}

void StarSystemScript::onTriggerExit(GameObject& other) {
    if (other.tag() != "MainCamera") return;
    // Cleared whichever system the rig held.
    if (CamScript* rig = mainRig(scene())) rig->currentSystem = nullptr;
}

}  // namespace vantorum
