#include "scenes/DialogStack.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace vantorum {

void DialogStack::update(float) {
    arrange();
    flowWide();
}

void DialogStack::flowWide() {
    const std::size_t n = std::min(wideFlow, rows.size());
    if (n == 0) return;
    // The cells are the rows' placements as built: taken at the first frame, after the
    // builder has stated them.
    if (cells_.empty())
        for (std::size_t i = 0; i < n; ++i) {
            const Widget* w = rows[i] ? rows[i]->get<Widget>() : nullptr;
            cells_.push_back(w ? w->wide : std::nullopt);
        }
    std::size_t cell = 0;
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* row = rows[i];
        Widget* w = row ? row->get<Widget>() : nullptr;
        if (!w || !row->activeSelf()) continue;
        w->wide = cells_[cell++];
    }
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
