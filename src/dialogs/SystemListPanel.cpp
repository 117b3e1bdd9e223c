#include "dialogs/SystemListPanel.h"

#include "camera/StarSystemScript.h"
#include "dialogs/SystemListScript.h"
#include "platform/GameObject.h"
#include "world/StationScript.h"

namespace vantorum {

void SystemListPanel::update(float) {
    bool any = false;
    std::vector<bool> has(lists.size(), false);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SystemListScript* list = lists[i];
        if (!list || !list->gameObject() || !list->starSystem) continue;
        GameObject* system = list->starSystem->gameObject();
        list->gameObject()->setActive(system && system->activeSelf());
        for (const StationScript* st :
             {list->station1, list->station2, list->station3, list->station4})
            has[i] = has[i] || (st && st->HasStation);
        any = any || has[i];
    }
    if (label_empty) label_empty->setActive(!any);
    for (std::size_t i = 0; i < noStation.size() && i < has.size(); ++i)
        if (noStation[i]) noStation[i]->setActive(any && !has[i]);
}

}  // namespace vantorum
