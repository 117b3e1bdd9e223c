#include "scenes/BarStepBack.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum {

namespace {

bool meet(Rect a, Rect b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
           std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

// What of `o` would show: its words and pictures, itself included.
void shapes(const GameObject& o, float w, float h, std::vector<Rect>& out) {
    const TextLabel* l = o.get<TextLabel>();
    if ((l && !l->text.empty()) || o.get<Image>()) out.push_back(widgets::screenRect(o, w, h));
    for (const GameObject* c : o.children())
        if (c->activeSelf()) shapes(*c, w, h, out);
}

}  // namespace

void BarStepBack::update(float) {
    const Platform& p = platform();
    for (GameObject* part : parts) {
        if (!part) continue;
        const bool away = panelOn(*part, p.screenWidth, p.screenHeight);
        if (part->activeSelf() == away) part->setActive(!away);
    }
}

bool BarStepBack::panelOn(const GameObject& part, float w, float h) const {
    if (!backdrop || !backdrop->activeInHierarchy() || !backdrop->parent()) return false;
    std::vector<Rect> lines;
    shapes(part, w, h, lines);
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
