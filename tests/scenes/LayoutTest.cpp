// The layout upright and sideways on phones, a tablet and desktop windows: every widget
// inside its parent and on the screen, and no two widgets side by side covering each other,
// so no caption hides another and no button steals another's taps.

#include <set>
#include <utility>

#include "SceneFixture.h"
#include "platform/Widgets.h"

namespace vantorum::testing {
namespace {

class LayoutTest : public SceneFixture {};

struct ScreenSize {
    float w, h;
};
// The reference phone, a taller one, a small one and a tablet; sideways the reference
// phone, a small and a long phone, a desktop window and a tablet.
const ScreenSize kScreens[] = {{1080.0f, 1920.0f}, {1080.0f, 2400.0f}, {720.0f, 1280.0f},
                               {1536.0f, 2048.0f}, {1920.0f, 1080.0f}, {1136.0f, 640.0f},
                               {2400.0f, 1080.0f}, {1280.0f, 720.0f},  {2048.0f, 1536.0f}};
ScreenSize gScreen = kScreens[0];

Rect rectOf(const GameObject& o) {
    return widgets::screenRect(o, gScreen.w, gScreen.h);
}

bool containsRect(const Rect& outer, const Rect& inner) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.w <= outer.x + outer.w + e && inner.y + inner.h <= outer.y + outer.h + e;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A caption or page laid over (nearly) its whole parent is a fill, not a neighbour.
bool fills(const Rect& c, const Rect& p) {
    const float m = 30.0f;
    return c.x - p.x <= m && c.y - p.y <= m && (p.x + p.w) - (c.x + c.w) <= m &&
           (p.y + p.h) - (c.y + c.h) <= m;
}

// Siblings that share a place on purpose: the lock picture lies over the data label it
// replaces, the build offer takes the place of the buttons of a built station, and the
// empty station list's word the place of its first star system's rows; the mothership's
// two buttons show only where it is parked, the one that calls it only elsewhere.
bool sharesOnPurpose(const std::string& a, const std::string& b) {
    static const std::set<std::pair<std::string, std::string>> pairs = {
        {"dataLabel", "lockImage"},
        {"Name", "dataLabel"},  // the data's lines are right-aligned beside the name
        {"button_buildStation", "button_editMines"},
        {"button_buildStation", "button_editStation"},
        {"button_buildStation", "button_orderTransport"},
        {"button_moveMothership", "button_editMothership"},
        {"button_moveMothership", "button_orderTransportMS"},
        {"label_empty", "button1"},
        {"label_empty", "button2"},
        {"label_empty", "button3"},
        {"label_empty", "button4"},
        {"label_none", "button1"},
        {"label_none", "button2"},
        {"label_none", "button3"},
        {"label_none", "button4"},
        {"label_empty", "SystemList1"},  // in place of star system A's rows
        {"label_empty", "SystemList2"},  // sideways across B's cell, never open without one
        // star systems of different pages, whose first ones the empty list's word replaces
        {"label_empty", "SystemList3"},
        {"label_empty", "SystemList4"},
        {"label_empty", "SystemList5"},
        {"label_empty", "SystemList6"},
        {"SystemList1", "SystemList3"},
        {"SystemList1", "SystemList5"},
        {"SystemList3", "SystemList5"},
        {"SystemList2", "SystemList4"},
        {"SystemList2", "SystemList6"},
        {"SystemList4", "SystemList6"},
    };
    return pairs.count({a, b}) || pairs.count({b, a});
}

TEST_F(LayoutTest, WidgetsStayInsideTheirParentsAndDoNotCoverTheirSiblings) {
    for (const char* sceneName : {kGameSceneName, kIntroSceneName})
        for (const ScreenSize& size : kScreens) {
            gScreen = size;
            Scene& s = load(sceneName);
            SCOPED_TRACE(std::string(sceneName) + " on " + std::to_string(int(size.w)) + "x" +
                         std::to_string(int(size.h)));
            const Rect screen{0.0f, 0.0f, size.w, size.h};
            for (GameObject* o : s.allObjects()) {
                if (!o->get<Widget>() && !o->get<Canvas>()) continue;
                Rect r = o->get<Canvas>() ? screen : rectOf(*o);
                if (!o->get<Canvas>()) {
                    const GameObject* p = o->parent();
                    while (p && !p->get<Widget>() && !p->get<Canvas>()) p = p->parent();
                    Rect parent = (p && p->get<Widget>()) ? rectOf(*p) : screen;
                    EXPECT_TRUE(containsRect(parent, r))
                        << o->name() << " leaves " << (p ? p->name() : "the screen");
                }

                std::vector<GameObject*> siblings;
                for (GameObject* c : o->children())
                    // Dialog panels lie over the display by design; the backdrop keeps taps off it.
                    if (c->get<Widget>() && !fills(rectOf(*c), r) &&
                        c->name().rfind("panel_", 0) != 0)
                        siblings.push_back(c);
                for (std::size_t i = 0; i < siblings.size(); ++i)
                    for (std::size_t j = i + 1; j < siblings.size(); ++j) {
                        const std::string& a = siblings[i]->name();
                        const std::string& b = siblings[j]->name();
                        if (sharesOnPurpose(a, b)) continue;
                        EXPECT_FALSE(overlap(rectOf(*siblings[i]), rectOf(*siblings[j])))
                            << a << " and " << b << " in " << o->name();
                    }
            }
        }
    gScreen = kScreens[0];
}

TEST_F(LayoutTest, LandscapeTargetsAreAFingerWide) {
    struct Device {
        float w, h, density;  // pixels, pixels per dp
    };
    // A landscape phone, a small one and a desktop window.
    const Device devices[] = {
        {1920.0f, 1080.0f, 2.625f}, {1136.0f, 640.0f, 2.0f}, {1280.0f, 720.0f, 1.0f}};
    for (const char* sceneName : {kGameSceneName, kIntroSceneName})
        for (const Device& d : devices) {
            gScreen = {d.w, d.h};
            Scene& s = load(sceneName);
            SCOPED_TRACE(std::string(sceneName) + " on " + std::to_string(int(d.w)) + "x" +
                         std::to_string(int(d.h)));
            const float least = 48.0f * d.density - 0.01f;
            for (GameObject* o : s.allObjects()) {
                if (!o->get<Button>() && !o->get<Toggle>()) continue;
                const Rect r = rectOf(*o);
                EXPECT_GE(r.w, least) << o->name() << " is too narrow";
                EXPECT_GE(r.h, least) << o->name() << " is too low";
            }
        }
    gScreen = kScreens[0];
}

TEST_F(LayoutTest, EveryWidgetKeepsClearOfTheSafeAreaInsets) {
    // A phone held sideways with its notch on the left and its home bar below, and upright
    // with the notch on top.
    struct Case {
        float w, h;
        Insets insets;
    };
    const Case cases[] = {{2400.0f, 1080.0f, Insets{120.0f, 0.0f, 0.0f, 55.0f}},
                          {1080.0f, 2400.0f, Insets{0.0f, 130.0f, 0.0f, 60.0f}}};
    for (const Case& c : cases) {
        gScreen = {c.w, c.h};
        hp.platform.safeArea = c.insets;
        Scene& s = load();
        const Rect safe{c.insets.left, c.insets.top, c.w - c.insets.left - c.insets.right,
                        c.h - c.insets.top - c.insets.bottom};
        for (GameObject* o : s.allObjects()) {
            if (!o->get<Widget>()) continue;
            EXPECT_TRUE(containsRect(safe, rectOf(*o))) << o->name() << " on " << c.w;
        }
    }
    hp.platform.safeArea = Insets{};
    gScreen = kScreens[0];
}

}  // namespace
}  // namespace vantorum::testing
