#include "dialogs/SystemListPanel.h"

#include "camera/StarSystemScript.h"
#include "dialogs/SystemListScript.h"
#include "platform/GameObject.h"

namespace vantorum {

void SystemListPanel::update(float) {
    for (SystemListScript* list : lists) {
        if (!list || !list->gameObject() || !list->starSystem) continue;
        GameObject* system = list->starSystem->gameObject();
        list->gameObject()->setActive(system && system->activeSelf());
    }
}

}  // namespace vantorum
