/*
 * Recomputes button placements from a saved copy of the built ones, so repeated changes never add
 * up. Each frame update calls arrange, which saves the placements once, returns if the shown set
 * is the same as last time, and otherwise measures the widest row before writing new offsets into
 * the widgets. Rows changed after that first save are not picked up, and the saved object pointers
 * must stay valid.
 */
#include "scenes/ButtonBlock.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace vantorum {

void ButtonBlock::update(float) {
    arrange();
}

void ButtonBlock::arrange() {
    // The builder's placements, taken at the first frame after it stated them.
    if (built_.empty())
        for (const std::vector<GameObject*>& row : rows) {
            std::vector<Built>& out = built_.emplace_back();
            for (GameObject* o : row)
                if (const Widget* w = o ? o->get<Widget>() : nullptr)
                    out.push_back({o, w->placement(), w->wide});
        }
    // The places follow only from which buttons are shown: the same set, the same places.
    std::vector<bool>& shown = shownScratch_;
    shown.clear();
    for (const std::vector<Built>& row : built_)
        for (const Built& b : row) shown.push_back(b.object->activeSelf());
    if (arranged_ && shown == shown_) return;
    shown_.swap(shown);
    arranged_ = true;
    auto height = [](const Placement& p) { return p.offsetMax.y - p.offsetMin.y; };
    auto width = [](const Placement& p) { return p.offsetMax.x - p.offsetMin.x; };
    // The widest shown row, by the buttons' own sideways widths.
    float widest = 0.0f;
    for (const std::vector<Built>& row : built_) {
        float w = 0.0f;
        int n = 0;
        for (const Built& b : row)
            if (b.object->activeSelf() && b.wide) {
                w += width(*b.wide);
                ++n;
            }
        if (n > 0) widest = std::max(widest, w + wideGap * static_cast<float>(n - 1));
    }
    std::size_t place = 0;
    for (const std::vector<Built>& row : built_) {
        int n = 0;
        for (const Built& b : row) n += b.object->activeSelf() ? 1 : 0;
        if (n == 0) continue;
        // Rows beyond the listed places share the last one. With an empty list size() - 1 wraps to
        // a huge value, and the empty() checks below keep the index unused.
        const std::size_t at = std::min(place, uprightY.size() - 1);
        const std::size_t wideAt = std::min(place, wideY.size() - 1);
        ++place;
        // With a widest row of 420 and a gap of 20, two buttons get 200 each and a single one all
        // 420.
        const float share = (widest - wideGap * static_cast<float>(n - 1)) / static_cast<float>(n);
        float left = wideRight - widest;
        for (const Built& b : row) {
            if (!b.object->activeSelf()) continue;
            Widget* w = b.object->get<Widget>();
            if (!w) continue;
            if (!uprightY.empty()) {
                // The height comes from the saved placement; only the centre moves.
                const float h = height(b.upright);
                w->offsetMin.y = uprightY[at] - h * 0.5f;
                w->offsetMax.y = uprightY[at] + h * 0.5f;
            }
            if (b.wide && !wideY.empty()) {
                Placement p = *b.wide;
                const float h = height(p);
                p.offsetMin = {left, wideY[wideAt] - h * 0.5f};
                p.offsetMax = {left + share, wideY[wideAt] + h * 0.5f};
                left += share + wideGap;
                w->wide = p;
            }
        }
    }
}

}  // namespace vantorum
