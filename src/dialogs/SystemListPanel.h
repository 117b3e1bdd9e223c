#pragma once
// Sits on the station-list panel: each star system's list is shown exactly while its star
// system is available (the galaxy shows a star system's object once it unlocks), and a
// word stands in for the rows while there is no station at all. The open star systems are
// shown a page at a time, `perPage` to a page, so a late game's figures keep their room;
// the page row (previous, "2 / 3", next) shows while there is more than one page.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class SystemListScript;
class TextLabel;

class SystemListPanel : public Behaviour {
  public:
    std::vector<SystemListScript*> lists;  // one per star system, set in the scene
    GameObject* label_empty = nullptr;     // a word for the list while no station exists
    std::vector<GameObject*> noStation;    // per list: a word while its system has none
    std::size_t perPage = 2;               // open star systems on one page (at least 1)
    GameObject* pager = nullptr;           // the page row, shown while there are pages
    TextLabel* label_page = nullptr;       // "page / pages"
    /// Upright heights of a list's block (reference pixels) with both lines of rows (planets
    /// 1 and 2, then 3 and 4), with the first line only, and with only the word for a star
    /// system without a station; 0 leaves the blocks as built.
    float rowsHeight = 0.0f;
    float firstLineHeight = 0.0f;
    float noStationHeight = 0.0f;
    /// Told every update whether the page row shows and whether every shown star system
    /// needs only its first line (or its word), so the panel can fit them.
    std::function<void(bool paged, bool oneLine)> onPaged;

    /// Every frame while the panel is shown, before the lists below it refresh; shows
    /// label_empty exactly while none of the listed planets has a station, and otherwise
    /// each open star system's noStation word while it has none; shows the open star
    /// systems of the current page only.
    void update(float dt) override;

    /// The next page, after the last the first again.
    void Click_NextPage();
    /// The previous page, before the first the last.
    void Click_PreviousPage();

    /// The page shown (from 0) and how many there are, as of the last update.
    std::size_t page() const { return page_; }
    std::size_t pages() const { return pages_; }

  private:
    std::size_t page_ = 0;
    std::size_t pages_ = 1;
};

}  // namespace vantorum
