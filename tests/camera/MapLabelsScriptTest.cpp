// The names beside the map in the real game scene: what a locked star system says opens
// it and how that changes once it is met, planet names and station badges, tags that stay
// on the screen clear of the buttons and of one another, and finger-wide tap areas clear of
// the buttons and of each other, on phones upright and sideways and on desktop windows.

#include <optional>
#include <string>
#include <vector>

#include "../../tools/sim/LayoutCheck.h"
#include "camera/CamScript.h"
#include "camera/MapLabelsScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/TapArea.h"
#include "platform/Widgets.h"
#include "scenes/SceneFixture.h"
#include "world/StationScript.h"

namespace vantorum::testing {
namespace {

struct Screen {
    float w, h, density;
};
// Phones upright and sideways (the web's 915 x 412 at 2.625 too), a small phone, and desktop
// windows, whose pixel is a dp.
const Screen kScreens[] = {{1080, 1920, 2.625f}, {1920, 1080, 2.625f}, {640, 1136, 2.0f},
                           {2402, 1081, 2.625f}, {1280, 720, 1.0f},    {1024, 768, 1.0f}};

std::string nameOf(const Screen& s) {
    return std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
}

class MapLabelsTest : public SceneFixture {
  protected:
    Scene* scene = nullptr;

    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) runtime.frame(1.0f / 60.0f);
    }
    void press(const std::string& handler) {
        auto buttons = widgets::buttonsNamed(*scene, handler);
        ASSERT_FALSE(buttons.empty()) << handler;
        buttons.front()->onClick.call();
    }
    // A new game in the galaxy view with the hint closed, on this screen.
    void start(const std::string& language = "English", const Screen& screen = kScreens[0]) {
        hp.platform.screenWidth = screen.w;
        hp.platform.screenHeight = screen.h;
        hp.platform.screenDensity = screen.density;
        scene = &load(kGameSceneName, language);
        run(2.0f);
        press("GuiScript.Click_CloseHints");
        run(0.1f);
    }
    MapLabelsScript& labels() { return *all<MapLabelsScript>().front(); }
    GameObject* systemObject(int key) { return labels().systems[key - 1]->gameObject(); }
    StationScript* station(int key, int planet) { return labels().stations[key - 1][planet - 1]; }
    Vec2 screenPoint(GameObject* o) {
        const Vec3 s = runtime.worldToScreen(o->position());
        return {s.x, hp.platform.screenHeight - s.y};
    }
    void enterSystem(int key) {
        runtime.tap(screenPoint(systemObject(key)));
        run(1.5f);
        ASSERT_EQ(GalaxyState::of(*runtime.scene()).cam->currentSystem, labels().systems[key - 1]);
    }
    // The screen box of star system `key`'s sun and planets (their centres).
    Rect systemSpan(int key) {
        const Vec2 sun = screenPoint(systemObject(key));
        Vec2 lo = sun, hi = sun;
        for (int k = 1; k <= 4; ++k) {
            const Vec2 at = screenPoint(station(key, k)->gameObject());
            lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
            hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }
    static bool shown(const TextLabel* l) { return l && shown(l->gameObject()); }
    Rect rectOf(const GameObject* o) const {
        return widgets::screenRect(*o, hp.platform.screenWidth, hp.platform.screenHeight);
    }
    // Lays a tag over the screen rect `r`, as a faulty placement would.
    void moveTo(GameObject* tag, Rect r) const {
        const float scale = Canvas::scaleFor(hp.platform.screenWidth, hp.platform.screenHeight);
        const Rect parent = rectOf(tag->parent());
        Widget& w = *tag->get<Widget>();
        w.anchorMin = w.anchorMax = Vec2{0.0f};
        w.offsetMin = Vec2{(r.x - parent.x) / scale, (r.y - parent.y) / scale};
        w.offsetMax = Vec2{(r.x + r.w - parent.x) / scale, (r.y + r.h - parent.y) / scale};
    }
};

// A text with its line breaks as blanks: where it breaks depends on the room it finds.
std::string flat(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(MapLabelsTest, LockedSystemsSayWhichStationOpensThemUntilItIsBuilt) {
    // The galaxy's table: systems 2 to 6 open at the ranks 2, 6, 10, 14 and 18.
    const char* const openers[] = {"A-2", "B-2", "C-2", "D-2", "E-2"};
    struct Language {
        const char* name;
        const char* enter;
        std::string (*locked)(const std::string&);
    };
    const Language languages[] = {
        {"English", "Tap to enter",
         [](const std::string& p) { return "A station on " + p + " or beyond opens it"; }},
        {"German", "Zum Betreten tippen",
         [](const std::string& p) {
             return "Eine Station auf " + p + " oder weiter \u00F6ffnet es";
         }},
    };
    for (const Language& lang : languages) {
        SCOPED_TRACE(lang.name);
        start(lang.name);
        MapLabelsScript& m = labels();
        EXPECT_TRUE(shown(m.image_systemRing[0]));
        EXPECT_FALSE(shown(m.image_systemLock[0]));
        EXPECT_EQ(m.label_systemState[0]->text, lang.enter);
        for (int k = 2; k <= 6; ++k) {
            SCOPED_TRACE("star system " + std::to_string(k));
            ASSERT_TRUE(shown(m.tag_system[k - 1]));
            EXPECT_TRUE(shown(m.image_systemLock[k - 1]));
            EXPECT_FALSE(shown(m.image_systemRing[k - 1]));
            EXPECT_EQ(flat(m.label_systemState[k - 1]->text),
                      lang.locked(std::string("Planet  ") + openers[k - 2]));
            EXPECT_EQ(m.opener(k)->costmultiplier, GalaxyScript::OpensAbove(k) + 1);
        }
        EXPECT_EQ(m.opener(1), nullptr);

        // A station further out than the one named opens the system too; its
        // announcement hides the tags until it is closed.
        station(1, 3)->HasStation = true;
        run(0.1f);
        EXPECT_FALSE(shown(m.tag_system[1]));
        press("GuiScript.Click_CloseHints");
        run(0.1f);
        EXPECT_TRUE(systemObject(2)->activeSelf());
        EXPECT_TRUE(shown(m.image_systemRing[1]));
        EXPECT_FALSE(shown(m.image_systemLock[1]));
        EXPECT_EQ(m.label_systemState[1]->text, lang.enter);
        EXPECT_EQ(flat(m.label_systemState[2]->text), lang.locked("Planet  B-2"));
        EXPECT_TRUE(shown(m.image_systemLock[2]));
    }
}

TEST_F(MapLabelsTest, PlanetsShowTheirNamesAndABadgeWhereAStationStands) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        start(language);
        MapLabelsScript& m = labels();
        for (GameObject* tag : m.tag_planet) EXPECT_FALSE(shown(tag));
        enterSystem(1);
        // The galaxy's tags give way to the planets'.
        for (GameObject* tag : m.tag_system) EXPECT_FALSE(shown(tag));
        for (int p = 1; p <= 4; ++p) {
            SCOPED_TRACE("planet " + std::to_string(p));
            EXPECT_TRUE(shown(m.tag_planet[p - 1]));
            EXPECT_EQ(m.label_planetName[p - 1]->text, "Planet  A-" + std::to_string(p));
            EXPECT_FALSE(shown(m.badge_station[p - 1]));
        }
        station(1, 2)->HasStation = true;
        run(0.1f);
        // The new system's announcement covers the map: the tags wait until it is closed.
        for (GameObject* t : m.tag_planet) EXPECT_FALSE(shown(t));
        press("GuiScript.Click_CloseHints");
        run(0.1f);
        EXPECT_TRUE(shown(m.badge_station[1]));
        EXPECT_EQ(m.label_station[1]->text, "Station");
        EXPECT_FALSE(shown(m.badge_station[0]));
        // The badge sits inside its planet's tag.
        const Rect tag = rectOf(m.tag_planet[1]), badge = rectOf(m.badge_station[1]);
        EXPECT_GE(badge.x, tag.x);
        EXPECT_LE(badge.y + badge.h, tag.y + tag.h + 0.5f);

        // At the planet, and while a dialog is open, the tags step aside.
        runtime.tap(screenPoint(station(1, 2)->gameObject()));
        run(1.5f);
        ASSERT_NE(GalaxyState::of(*runtime.scene()).cam->currentStation, nullptr);
        for (GameObject* t : m.tag_planet) EXPECT_FALSE(shown(t));
        press("GuiScript.Click_ZoomOut");
        run(1.5f);
        EXPECT_TRUE(shown(m.tag_planet[0]));
        press("GuiScript.Click_Research");
        run(0.1f);
        for (GameObject* t : m.tag_planet) EXPECT_FALSE(shown(t));
    }
}

TEST_F(MapLabelsTest, TagsStayOnTheScreenClearOfTheButtonsAndOfOneAnother) {
    for (const Screen& screen : kScreens)
        for (const char* language : {"English", "German"}) {
            SCOPED_TRACE(nameOf(screen) + " " + language);
            start(language, screen);
            // Two systems open, four locked; two planets with a station.
            station(1, 1)->HasStation = true;
            station(1, 2)->HasStation = true;
            run(0.1f);
            press("GuiScript.Click_CloseHints");  // the new system's announcement
            run(0.1f);
            for (int view = 0; view < 2; ++view) {
                SCOPED_TRACE(view == 0 ? "galaxy" : "star system");
                if (view == 1) enterSystem(1);
                MapLabelsScript& m = labels();
                std::vector<GameObject*> tags;
                for (GameObject* t : m.tag_system)
                    if (shown(t)) tags.push_back(t);
                for (GameObject* t : m.tag_planet)
                    if (shown(t)) tags.push_back(t);
                ASSERT_EQ(tags.size(), view == 0 ? 6u : 4u);
                const float scale = Canvas::scaleFor(screen.w, screen.h);
                for (std::size_t i = 0; i < tags.size(); ++i) {
                    const Rect r = rectOf(tags[i]);
                    EXPECT_GE(r.x, 0.0f) << tags[i]->name();
                    EXPECT_GE(r.y, 0.0f) << tags[i]->name();
                    EXPECT_LE(r.x + r.w, screen.w) << tags[i]->name();
                    EXPECT_LE(r.y + r.h, screen.h) << tags[i]->name();
                    for (std::size_t j = i + 1; j < tags.size(); ++j)
                        EXPECT_FALSE(overlap(r, rectOf(tags[j])))
                            << tags[i]->name() << " and " << tags[j]->name();
                    for (const Button* b : scene->findAll<Button>())
                        EXPECT_FALSE(overlap(r, rectOf(b->gameObject())))
                            << tags[i]->name() << " and " << b->gameObject()->name();
                    for (const TextLabel* l : tags[i]->getInChildren<TextLabel>()) {
                        if (l->text.empty()) continue;
                        EXPECT_GE(l->fontSize * scale, 12.0f * screen.density) << l->text;
                        const Rect lr = rectOf(l->gameObject());
                        EXPECT_GE(lr.x, r.x - 0.5f) << l->text;
                        EXPECT_LE(lr.x + lr.w, r.x + r.w + 0.5f) << l->text;
                        EXPECT_LE(lr.y + lr.h, r.y + r.h + 0.5f) << l->text;
                    }
                }
                // Rings sit on the open systems and leave the tags alone.
                if (view == 0) {
                    for (GameObject* ring : m.image_systemRing) {
                        if (!shown(ring)) continue;
                        for (GameObject* t : tags)
                            EXPECT_FALSE(overlap(rectOf(ring), rectOf(t))) << t->name();
                    }
                }
            }
        }
}

TEST_F(MapLabelsTest, StarSystemsAndPlanetsAreFingerWideTargetsOnEveryScreen) {
    const Vec2 dirs[] = {{1, 0},         {-1, 0},         {0, 1},          {0, -1},
                         {0.71f, 0.71f}, {-0.71f, 0.71f}, {0.71f, -0.71f}, {-0.71f, -0.71f}};
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(nameOf(screen));
        start("English", screen);
        const float reach = kMinTapRadiusDp * screen.density - 1.0f;
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE("star system " + std::to_string(k));
            GameObject* sys = systemObject(k);
            sys->setActive(true);  // a locked system's place counts as well
            const Vec2 c = screenPoint(sys);
            for (Vec2 d : dirs) {
                // The system, or one of its own planets (or a station's model) drawn there: all
                // lead into it.
                GameObject* hit = runtime.pick(c + d * reach);
                ASSERT_NE(hit, nullptr) << d.x << "," << d.y;
                bool inSystem = false;
                for (const GameObject* o = hit; o; o = o->parent()) inSystem |= o == sys;
                EXPECT_TRUE(inSystem) << hit->name();
            }
            EXPECT_NE(runtime.pick(c + Vec2{reach + 2.0f, 0.0f}), sys);
            sys->setActive(k == 1);
        }
        run(0.1f);
        enterSystem(1);
        for (int p = 1; p <= 4; ++p) {
            SCOPED_TRACE("planet " + std::to_string(p));
            GameObject* slot = station(1, p)->gameObject();
            const Vec2 c = screenPoint(slot);
            // The framing keeps the planets' areas apart: all of each is its own.
            for (Vec2 d : dirs) EXPECT_EQ(runtime.pick(c + d * reach), slot) << d.x << "," << d.y;
        }
        // Back in the galaxy view a planet is its own dot again, not a finger-wide target.
        press("GuiScript.Click_ZoomOut");
        run(1.5f);
        GameObject* planet4 = station(1, 4)->gameObject();
        EXPECT_NE(runtime.pick(screenPoint(planet4) + Vec2{reach, 0.0f}), planet4);
    }
}

// The layout check's rules for the map on this screen as it stands: tags, and the 3D
// targets' areas.
std::vector<sim::LayoutViolation> mapFaults(const Scene& scene, const Platform& p) {
    std::vector<sim::LayoutViolation> out;
    for (sim::LayoutViolation& v : sim::checkLayout(scene, p))
        if (v.rule.rfind("tag-", 0) == 0 || v.rule.rfind("target-", 0) == 0)
            out.push_back(std::move(v));
    return out;
}

std::string listed(const std::vector<sim::LayoutViolation>& v) {
    std::string s;
    for (const auto& x : v) s += x.where + " " + x.rule + ": " + x.figures + "\n";
    return s;
}

TEST_F(MapLabelsTest, FramedViewsKeepTargetsClearOfTheButtonsAndOfEachOther) {
    for (const Screen& screen : kScreens)
        for (const char* language : {"English", "German"}) {
            SCOPED_TRACE(nameOf(screen) + " " + language);
            start(language, screen);
            const Camera& cam = *view::mainCamera(*scene)->get<Camera>();
            EXPECT_EQ(listed(mapFaults(*scene, hp.platform)), "") << "galaxy";
            // Upright the galaxy is clear as composed, and stays so.
            if (screen.w < screen.h) {
                EXPECT_EQ(cam.lensZoom, 1.0f);
                EXPECT_EQ(cam.lensShift, Vec2(0.0f));
            }
            enterSystem(1);
            EXPECT_EQ(listed(mapFaults(*scene, hp.platform)), "") << "star system";
            // Sideways the planets spread over the free screen.
            if (screen.w > screen.h) {
                EXPECT_GT(cam.lensZoom, 1.0f);
            }
            // At a planet its own view has no lens.
            runtime.tap(screenPoint(station(1, 1)->gameObject()));
            run(1.5f);
            EXPECT_EQ(cam.lensZoom, 1.0f);
            EXPECT_EQ(cam.lensShift, Vec2(0.0f));
        }
}

TEST_F(MapLabelsTest, TagsMakeWayForAButtonShownLaterAndComeBackFromAPlanet) {
    for (const Screen& screen : {kScreens[0], kScreens[1]}) {
        SCOPED_TRACE(nameOf(screen));
        start("English", screen);
        enterSystem(1);
        MapLabelsScript& m = labels();
        const Camera& cam = *view::mainCamera(*scene)->get<Camera>();
        GameObject* tag = m.tag_planet[0];
        ASSERT_TRUE(shown(tag));
        const Rect before = rectOf(tag);
        const float zoom = cam.lensZoom;
        const Vec2 shift = cam.lensShift;

        // Away at a planet the tags are hidden; back in the system, as they were.
        CamScript& rig = *GalaxyState::of(*scene).cam;
        runtime.tap(screenPoint(station(1, 1)->gameObject()));
        run(1.5f);
        ASSERT_TRUE(rig.currentStation);
        EXPECT_FALSE(shown(tag));
        rig.MoveTo(m.systems[0]->camaraSlot);
        run(1.5f);
        ASSERT_TRUE(shown(tag));
        const Rect after = rectOf(tag);
        EXPECT_NEAR(after.x, before.x, 0.5f);
        EXPECT_NEAR(after.y, before.y, 0.5f);
        EXPECT_NEAR(after.w, before.w, 0.5f);
        EXPECT_NEAR(after.h, before.h, 0.5f);
        EXPECT_NEAR(cam.lensZoom, zoom, 1e-3f);
        EXPECT_NEAR(cam.lensShift.x, shift.x, 1e-3f);
        EXPECT_NEAR(cam.lensShift.y, shift.y, 1e-3f);

        // A button that appears over a tag later pushes it aside.
        GameObject* canvas = m.root->parent();
        ASSERT_TRUE(canvas);
        const Rect parent = rectOf(canvas);
        const float scale = Canvas::scaleFor(screen.w, screen.h);
        GameObject* blocker = scene->create("blocker", canvas);
        auto* w = blocker->add<Widget>();
        w->anchorMin = w->anchorMax = Vec2{0.0f, 0.0f};
        w->offsetMin = Vec2{before.x - parent.x, before.y - parent.y} / scale;
        w->offsetMax = Vec2{before.x + before.w - parent.x, before.y + before.h - parent.y} / scale;
        run(0.1f);
        ASSERT_TRUE(shown(tag));
        EXPECT_FALSE(overlap(rectOf(tag), rectOf(blocker)));
    }
}

TEST_F(MapLabelsTest, TheLayoutCheckFindsCrowdedTargetsAndOverlappingTags) {
    start("English");
    enterSystem(1);
    ASSERT_EQ(listed(mapFaults(*scene, hp.platform)), "");
    auto has = [](const std::vector<sim::LayoutViolation>& v, const std::string& rule) {
        for (const auto& x : v)
            if (x.rule == rule) return true;
        return false;
    };
    // The view shrunk and pushed up to the top left, as it stands before the lens comes
    // back: planets under the Back button and close together.
    Camera& cam = *view::mainCamera(*scene)->get<Camera>();
    cam.lensZoom = 0.3f;
    cam.lensShift = Vec2{-0.74f, 0.64f};
    const auto faults = mapFaults(*scene, hp.platform);
    EXPECT_TRUE(has(faults, "target-crowded")) << listed(faults);
    EXPECT_TRUE(has(faults, "target-covered")) << listed(faults);
    cam.lensZoom = 1.0f;
    cam.lensShift = Vec2{0.0f};
    run(0.5f);
    // One tag laid over another, and one over the Back button.
    MapLabelsScript& m = labels();
    moveTo(m.tag_planet[1], rectOf(m.tag_planet[0]));
    GameObject* back =
        widgets::buttonsNamed(*scene, "GuiScript.Click_ZoomOut").front()->gameObject();
    const Rect b = rectOf(back);
    moveTo(m.tag_planet[2], Rect{b.x + 10.0f, b.y + 10.0f, 100.0f, 60.0f});
    const auto tags = mapFaults(*scene, hp.platform);
    EXPECT_NE(listed(tags).find("PlanetTag1 tag-overlap: with PlanetTag2"), std::string::npos)
        << listed(tags);
    EXPECT_NE(listed(tags).find("tag-overlap: with button_zoomOut"), std::string::npos)
        << listed(tags);
}

// The rules on whose tag is whose and on the room around tags, with the planets' spheres
// projected as the headless game does.
std::vector<sim::LayoutViolation> ownerFaults(const Scene& scene, const Platform& p,
                                              const Runtime& runtime) {
    const sim::Projector project = [&](Vec3 world) -> std::optional<Vec2> {
        const Vec3 s = runtime.worldToScreen(world);
        const Vec2 point{s.x, p.screenHeight - s.y};
        if (s.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x >= p.screenWidth ||
            point.y >= p.screenHeight)
            return std::nullopt;
        return point;
    };
    std::vector<sim::LayoutViolation> out;
    for (sim::LayoutViolation& v : sim::checkLayout(scene, p, {}, project))
        if (v.rule == "tag-owner" || v.rule == "tag-gap") out.push_back(std::move(v));
    return out;
}

TEST_F(MapLabelsTest, EachPlanetsTagStandsByItsOwnPlanetClearOfTheButtons) {
    // Small phones put the planets close together; a station's badge makes a tag taller.
    for (const Screen& screen : kScreens)
        for (const char* language : {"English", "German"})
            for (const bool built : {false, true}) {
                SCOPED_TRACE(nameOf(screen) + " " + language + (built ? " stations" : ""));
                start(language, screen);
                if (built) {
                    station(1, 1)->HasStation = true;
                    station(1, 3)->HasStation = true;
                    run(0.1f);
                    press("GuiScript.Click_CloseHints");  // the new system's announcement
                    run(0.1f);
                }
                EXPECT_EQ(listed(ownerFaults(*scene, hp.platform, runtime)), "") << "galaxy";
                enterSystem(1);
                for (GameObject* t : labels().tag_planet) ASSERT_TRUE(shown(t));
                EXPECT_EQ(listed(ownerFaults(*scene, hp.platform, runtime)), "");
            }
    // A common small phone, 360 x 640 dp at 2 pixels a dp.
    start("English", Screen{720, 1280, 2.0f});
    enterSystem(1);
    EXPECT_EQ(listed(ownerFaults(*scene, hp.platform, runtime)), "");
}

TEST_F(MapLabelsTest, TheLayoutCheckFindsATagByAnotherPlanetOrTouchingAButton) {
    start("English");
    enterSystem(1);
    ASSERT_EQ(listed(ownerFaults(*scene, hp.platform, runtime)), "");
    MapLabelsScript& m = labels();
    auto found = [&](const std::string& what) {
        return listed(ownerFaults(*scene, hp.platform, runtime)).find(what) != std::string::npos;
    };
    const Vec2 a2 = screenPoint(station(1, 2)->gameObject());
    const Vec2 a4 = screenPoint(station(1, 4)->gameObject());
    const Rect tag4 = rectOf(m.tag_planet[3]);
    // A-4's tag just beside A-2, still clear of its sphere: nearer to the wrong planet.
    moveTo(m.tag_planet[3], Rect{a2.x + 70.0f, a2.y - tag4.h * 0.5f, tag4.w, tag4.h});
    EXPECT_TRUE(found("tag-owner: nearer to Planet  A-2"))
        << listed(ownerFaults(*scene, hp.platform, runtime));
    // Laid over A-2's middle: it covers that planet.
    moveTo(m.tag_planet[3], Rect{a2.x - 10.0f, a2.y - 10.0f, tag4.w, tag4.h});
    EXPECT_TRUE(found("tag-owner: covers Planet  A-2"));
    // Back beside its own planet: nothing to report.
    moveTo(m.tag_planet[3], Rect{a4.x - tag4.w * 0.5f, a4.y - 50.0f - tag4.h, tag4.w, tag4.h});
    EXPECT_FALSE(found("tag-owner")) << listed(ownerFaults(*scene, hp.platform, runtime));
    // A tag ending one pixel short of the Back button, and one touching it.
    GameObject* back =
        widgets::buttonsNamed(*scene, "GuiScript.Click_ZoomOut").front()->gameObject();
    const Rect b = rectOf(back);
    moveTo(m.tag_planet[2], Rect{b.x + b.w + 1.0f, b.y, 100.0f, 60.0f});
    EXPECT_TRUE(found("tag-gap: to button_zoomOut"));
    moveTo(m.tag_planet[2], Rect{b.x + b.w, b.y, 100.0f, 60.0f});
    EXPECT_TRUE(found("tag-gap: touches button_zoomOut"));
}

TEST_F(MapLabelsTest, SidewaysAStarSystemFillsTheRoomBesideTheButtonsWithItsSunInView) {
    for (const Screen& screen : kScreens) {
        if (screen.w <= screen.h) continue;
        SCOPED_TRACE(nameOf(screen));
        start("German", screen);
        enterSystem(1);
        // The free part: right of the column of buttons on the left.
        const Rect boost =
            rectOf(widgets::buttonsNamed(*scene, "GuiScript.Click_Boost").front()->gameObject());
        const float freeMiddle = (boost.x + boost.w + screen.w) * 0.5f;
        const Vec2 sun = screenPoint(systemObject(1));
        const Rect span = systemSpan(1);
        const float left = span.x, right = span.x + span.w;
        // On a 4:3 window the tags' room beside the outermost planets decides instead.
        if (screen.w >= 1.6f * screen.h) {
            EXPECT_NEAR((left + right) * 0.5f, freeMiddle, 0.04f * screen.w);
        }
        // The sun's disc with the bright part of its glow: half again its radius.
        const GameObject* disc = systemObject(1)->findChild("Sun");
        ASSERT_NE(disc, nullptr);
        const Vec3 rim =
            disc->position() + view::mainCamera(*scene)->right() * (0.75f * disc->worldScale());
        auto toScreen = [&](Vec3 world) {
            const Vec3 at = runtime.worldToScreen(world);
            return Vec2{at.x, screen.h - at.y};
        };
        const float glow = glm::distance(toScreen(disc->position()), toScreen(rim));
        EXPECT_LE(sun.y + glow, screen.h + 1.0f);
        EXPECT_GE(sun.y - glow, -1.0f);
    }
}

TEST_F(MapLabelsTest, UprightAStarSystemStandsInTheMiddleOfTheRoomTheDisplayLeaves) {
    for (const Screen& screen : kScreens) {
        if (screen.w >= screen.h) continue;
        for (const char* language : {"English", "German"}) {
            SCOPED_TRACE(nameOf(screen) + " " + language);
            start(language, screen);
            enterSystem(1);
            // The room: below the balance's bar, above the bottom row of buttons.
            const Rect bar = rectOf(scene->findWithTag("Gui")->findChild("TopBar"));
            const Rect boost = rectOf(
                widgets::buttonsNamed(*scene, "GuiScript.Click_Boost").front()->gameObject());
            const float top = bar.y + bar.h, bottom = boost.y;
            const Rect span = systemSpan(1);
            const float high = span.y, low = span.y + span.h;
            EXPECT_NEAR((high + low) * 0.5f, (top + bottom) * 0.5f, 0.05f * (bottom - top));
            // Spread over a good part of it, not kept small in its middle.
            EXPECT_GT(low - high, 0.4f * (bottom - top));
            // Every planet and its tag still clear of the buttons and of each other.
            EXPECT_EQ(listed(mapFaults(*scene, hp.platform)), "");
            for (int k = 0; k < 4; ++k) EXPECT_TRUE(shown(labels().tag_planet[k])) << k;
        }
    }
}
}  // namespace
}  // namespace vantorum::testing
