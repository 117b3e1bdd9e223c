#include "scenes/BarStepBack.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum {

namespace {

bool meet(Rect a, Rect b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
           std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

}  // namespace

void BarStepBack::update(float) {
    if (!bar) return;
    const Platform& p = platform();
    const bool away = panelOnBar(p.screenWidth, p.screenHeight);
    if (bar->activeSelf() == away) bar->setActive(!away);
}

bool BarStepBack::panelOnBar(float w, float h) const {
    if (!bar || !backdrop || !backdrop->activeInHierarchy() || !backdrop->parent()) return false;
    // The bar's lines as they stand, shown or stepped back.
    std::vector<Rect> lines;
    for (const GameObject* line : bar->children())
        if (line->activeSelf()) {
            const TextLabel* l = line->get<TextLabel>();
            if (l && !l->text.empty()) lines.push_back(widgets::screenRect(*line, w, h));
        }
    bool after = false;
    for (const GameObject* o : backdrop->parent()->children()) {
        if (o == backdrop) {
            after = true;
            continue;
        }
        if (!after || !o->activeSelf() || !o->get<Image>()) continue;
        const Rect r = widgets::screenRect(*o, w, h);
        for (const Rect& line : lines)
            if (meet(r, line)) return true;
    }
    return false;
}

}  // namespace vantorum
