#include "scenes/DialogStack.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "scenes/SceneKit.h"

namespace vantorum {

void DialogStack::update(float) {
    arrange();
    flowWide();
}

std::vector<GameObject*> DialogStack::flowing() const {
    if (!wideRows.empty()) return wideRows;
    return {rows.begin(),
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(wideFlow, rows.size()))};
}

void DialogStack::flowWide() {
    const std::vector<GameObject*> flow = flowing();
    if (flow.empty()) return;
    // The cells are the rows' placements as built: taken at the first frame, after the
    // builder has stated them.
    if (cells_.empty())
        for (GameObject* row : flow) {
            const Widget* w = row ? row->get<Widget>() : nullptr;
            cells_.push_back(w ? w->wide : std::nullopt);
        }
    std::size_t cell = 0;
    float bottom = 0.0f;
    for (GameObject* row : flow) {
        Widget* w = row ? row->get<Widget>() : nullptr;
        if (!w || !row->activeSelf()) continue;
        // A line without words takes no cell: it would read as a hole.
        const TextLabel* words = row->get<TextLabel>();
        if (words && words->text.empty()) continue;
        w->wide = cells_[cell++];
        if (w->wide) bottom = std::max(bottom, w->wide->offsetMax.y);
    }
    Widget* panel = gameObject() ? gameObject()->get<Widget>() : nullptr;
    if (panel && wideBottom >= 0.0f && cell > 0)
        panel->wide = scenekit::wideDialog(bottom + wideBottom).placement();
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
