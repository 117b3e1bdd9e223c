/*
 * Decides on every update which star system lists are visible and how tall each block is. A first
 * pass binds the lists and records which systems are open and which have stations; the page count
 * follows from that, and later passes apply visibility, words and heights. The click handlers only
 * move the page index, so their effect appears at the next update.
 */
#include "dialogs/SystemListPanel.h"

#include <algorithm>
#include <string>

#include "camera/StarSystemScript.h"
#include "dialogs/SystemListScript.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "world/StationScript.h"

namespace vantorum {

void SystemListPanel::update(float) {
    bool any = false;
    std::vector<bool> has(lists.size(), false);
    std::vector<bool> secondLine(lists.size(), false);
    std::vector<SystemListScript*> open;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SystemListScript* list = lists[i];
        // A list skipped here never enters `open`, so the next pass hides it if it has an object.
        if (!list || !list->gameObject() || !list->starSystem) continue;
        list->bind();
        GameObject* system = list->starSystem->gameObject();
        if (system && system->activeSelf()) open.push_back(list);
        for (const StationScript* st :
             {list->station1, list->station2, list->station3, list->station4})
            has[i] = has[i] || (st && st->HasStation);
        any = any || has[i];
        secondLine[i] = (list->station3 && list->station3->HasStation) ||
                        (list->station4 && list->station4->HasStation);
    }
    // At least 1, because it is a divisor below.
    const std::size_t per = std::max<std::size_t>(perPage, 1);
    // Rounds up: 5 open systems at 2 a page give (5 + 1) / 2 = 3 pages. The minimum of 1 keeps the
    // unsigned pages_ - 1 from wrapping when nothing is open.
    pages_ = std::max<std::size_t>((open.size() + per - 1) / per, 1);
    // A page that no longer exists falls back to the last one.
    page_ = std::min(page_, pages_ - 1);
    bool oneLine = any;  // the list's sentence needs both lines
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SystemListScript* list = lists[i];
        if (!list || !list->gameObject()) continue;
        const auto at = std::find(open.begin(), open.end(), list);
        const bool shown =
            at != open.end() && static_cast<std::size_t>(at - open.begin()) / per == page_;
        list->gameObject()->setActive(shown);
        // Only lists on the current page count; a second line on another page does not matter.
        if (shown && secondLine[i]) oneLine = false;
    }
    if (label_empty) label_empty->setActive(!any);
    for (std::size_t i = 0; i < noStation.size() && i < has.size(); ++i)
        if (noStation[i]) noStation[i]->setActive(any && !has[i]);
    // A star system takes no more room than its rows or its word need; while the list has
    // no station at all, its sentence stands over star system A's rows.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        Widget* w =
            lists[i] && lists[i]->gameObject() ? lists[i]->gameObject()->get<Widget>() : nullptr;
        float h = rowsHeight;
        if (any && !has[i])
            h = noStationHeight;
        else if (any && !secondLine[i])
            h = firstLineHeight;
        // The lower edge stays put and the upper one moves: offsetMin.y of -200 with h 60 gives
        // offsetMax.y of -140.
        if (w && h > 0.0f) w->offsetMax.y = w->offsetMin.y + h;
    }
    const bool paged = pages_ > 1;
    if (pager) pager->setActive(paged);
    if (label_page) label_page->text = std::to_string(page_ + 1) + " / " + std::to_string(pages_);
    if (onPaged) onPaged(paged, oneLine);
}

// With 3 pages, index 1 goes to 2 and index 2 back to 0.
void SystemListPanel::Click_NextPage() {
    page_ = page_ + 1 < pages_ ? page_ + 1 : 0;
}

void SystemListPanel::Click_PreviousPage() {
    page_ = page_ > 0 ? page_ - 1 : pages_ - 1;
}

}  // namespace vantorum
