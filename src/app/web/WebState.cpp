#include "app/web/WebState.h"

namespace vantorum {

nlohmann::ordered_json webState(const Scene* scene, const Platform& platform,
                                WebStateRecord& record) {
    nlohmann::ordered_json state = state::gameState(scene, platform, record);
    record.sounds.clear();
    return state;
}

}  // namespace vantorum
