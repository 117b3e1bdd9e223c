#include "app/web/WebState.h"

#include "app/web/WebFonts.h"
#include "state/LayoutFacts.h"

namespace vantorum {

nlohmann::ordered_json webState(const Scene* scene, const Platform& platform,
                                WebStateRecord& record) {
    // Texts are measured with the font the page draws with; handed over at the first ask.
    static const bool fontGiven = (state::useFont(webRegularFont(), webBoldFont()), true);
    (void)fontGiven;
    nlohmann::ordered_json state = state::gameState(scene, platform, record);
    record.sounds.clear();
    return state;
}

}  // namespace vantorum
