#include "scenes/DialogStack.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace vantorum {

void DialogStack::update(float) {
    arrange();
}

void DialogStack::arrange() {
    float y = top;
    bool any = false;
    for (GameObject* row : rows) {
        if (!row || !row->activeSelf()) continue;
        Widget* w = row->get<Widget>();
        if (!w) continue;
        const float h = w->offsetMax.y - w->offsetMin.y;
        if (any) y += gap;
        w->offsetMin.y = y;
        w->offsetMax.y = y + h;
        y += h;
        any = true;
    }
    Widget* panel = gameObject() ? gameObject()->get<Widget>() : nullptr;
    if (!panel) return;
    const float centre = (panel->offsetMin.y + panel->offsetMax.y) * 0.5f;
    const float height = y + bottom;
    panel->offsetMin.y = centre - height * 0.5f;
    panel->offsetMax.y = centre + height * 0.5f;
}

}  // namespace vantorum
