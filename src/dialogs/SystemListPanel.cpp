#include "dialogs/SystemListPanel.h"

#include "camera/StarSystemScript.h"
#include "dialogs/SystemListScript.h"
#include "platform/GameObject.h"
#include "world/StationScript.h"

namespace vantorum {

void SystemListPanel::update(float) {
    bool any = false;
    for (SystemListScript* list : lists) {
        if (!list || !list->gameObject() || !list->starSystem) continue;
        GameObject* system = list->starSystem->gameObject();
        list->gameObject()->setActive(system && system->activeSelf());
        for (const StationScript* st :
             {list->station1, list->station2, list->station3, list->station4})
            any = any || (st && st->HasStation);
    }
    if (label_empty) label_empty->setActive(!any);
}

}  // namespace vantorum
