#include "scenes/DialogStack.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"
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
    Widget* last = nullptr;
    for (GameObject* row : flow) {
        Widget* w = row ? row->get<Widget>() : nullptr;
        if (!w || !row->activeSelf()) continue;
        // A line without words takes no cell: it would read as a hole.
        const TextLabel* words = row->get<TextLabel>();
        if (words && words->text.empty()) continue;
        w->wide = cells_[cell++];
        if (w->wide) bottom = std::max(bottom, w->wide->offsetMax.y);
        last = w;
    }
    // An odd count leaves the last alone in the left half of its line: it takes the line.
    if (wideSpanLast && cell % 2 == 1 && last && last->wide) {
        last->wide->anchorMin.x = 0.0f;
        last->wide->anchorMax.x = 1.0f;
        last->wide->offsetMax.x = -last->wide->offsetMin.x;
    }
    Widget* panel = gameObject() ? gameObject()->get<Widget>() : nullptr;
    if (panel && wideBottom >= 0.0f && cell > 0)
        panel->wide = scenekit::wideDialog(bottom + wideBottom).placement();
}

void DialogStack::arrange() {
    heights_.resize(rows.size(), 0.0f);
    float y = top;
    bool any = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i];
        if (!row || !row->activeSelf()) continue;
        Widget* w = row->get<Widget>();
        if (!w) continue;
        float h = w->offsetMax.y - w->offsetMin.y;
        // A line without words takes no room (it would read as a missing row) and keeps
        // its height for when it has some.
        if (const TextLabel* words = row->get<TextLabel>(); words && words->text.empty()) {
            if (h > 0.0f) heights_[i] = h;
            w->offsetMin.y = y;
            w->offsetMax.y = y;
            continue;
        }
        if (h <= 0.0f) h = heights_[i];
        if (any) y += gap;
        w->offsetMin.y = y;
        w->offsetMax.y = y + h;
        y += h;
        any = true;
    }
    Widget* panel = gameObject() ? gameObject()->get<Widget>() : nullptr;
    if (!panel) return;
    if (!centre_) centre_ = (panel->offsetMin.y + panel->offsetMax.y) * 0.5f;
    float centre = *centre_;
    const float height = y + bottom;
    if (minTop > 0.0f) centre = std::max(centre, lowestCentre(height));
    panel->offsetMin.y = centre - height * 0.5f;
    panel->offsetMax.y = centre + height * 0.5f;
}

float DialogStack::lowestCentre(float height) const {
    // The panel is centred on the canvas: its top lies half the canvas above its centre.
    const GameObject* root = gameObject();
    while (root && !root->get<Canvas>()) root = root->parent();
    const Platform& p = platform();
    if (!root || p.screenWidth <= 0.0f || p.screenHeight <= 0.0f) return -1.0e9f;
    const CanvasLayout layout = root->get<Canvas>()->layout(p.screenWidth, p.screenHeight);
    if (layout.landscape) return -1.0e9f;
    return minTop + height * 0.5f - layout.referenceHeight() * 0.5f;
}

}  // namespace vantorum
