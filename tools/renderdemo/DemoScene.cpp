/*
 * Fills a scene with one fixed display of models, a particle burst, a 3D label and a canvas of
 * widgets. The small helpers each create an object or add a component and hand back a pointer,
 * which the caller uses to set further fields or passes on as the parent of the next piece.
 * buildDemoScene runs once from top to bottom, so a parent has to be built before its children.
 * Afterwards only the marker behaviour does work here: on each GUI pass it projects two ships
 * through the main camera and draws a texture over each.
 */
#include "DemoScene.h"

#include <string>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

using namespace vantorum;

namespace {

// Draws the two screen markers over the ships, as the game's ships do on the GUI pass.
class MarkerDemo : public Behaviour {
  public:
    // Both pointers are filled in by buildDemoScene after the component is added. onGUI reads
    // their positions without a null check, so they must be set before the first GUI pass and the
    // ships must outlive this behaviour.
    GameObject* mother = nullptr;
    GameObject* collector = nullptr;
    void onGUI() override {
        GameObject* cam = view::mainCamera(scene());
        if (!cam) return;
        // The view matrix applies first, then the projection. One product serves both ships, as
        // the camera doesn't change between the two marks.
        auto& p = platform();
        glm::mat4 vp = view::projection(*cam->get<Camera>(), p.screenWidth, p.screenHeight) *
                       view::viewMatrix(*cam);
        auto mark = [&](GameObject* o, const char* tex, float size) {
            glm::vec4 c = vp * glm::vec4(o->position(), 1.0f);
            // A w of zero or less means the ship is level with or behind the camera. Dividing by
            // it would fail or put a mirrored marker on the screen.
            if (c.w <= 0.0f) return;
            // After the divide x runs from -1 to 1, mapped here to 0 to the screen's width: 0
            // gives the middle, and 0.5 gives 0.75 of the width.
            float x = (c.x / c.w * 0.5f + 0.5f) * p.screenWidth;
            // The sign is turned because clip space grows upwards and the screen downwards: 1
            // gives 0, the top edge, and -1 gives the full height.
            float y = (0.5f - c.y / c.w * 0.5f) * p.screenHeight;
            // Centred across the point with its lower edge on it, so the marker stands above the
            // ship's origin. Its size is the same at any distance.
            p.drawTexture(Rect{x - size / 2, y - size, size, size}, tex);
        };
        mark(mother, "marker_mothership", 64.0f);
        mark(collector, "marker_collector", 48.0f);
    }
};

GameObject* model(Scene& s, const char* name, const char* mesh, Vec3 pos, float scale, Color c,
                  float glow = 0.0f, GameObject* parent = nullptr) {
    GameObject* o = s.create(name, parent);
    o->setPosition(pos);
    o->setLocalScale(scale);
    o->add<Model>(mesh, c, glow);
    return o;
}

// The layout is copied over the component's defaults as a whole, so what the caller's Widget
// leaves unset takes that Widget's own values.
GameObject* widget(Scene& s, const char* name, GameObject* parent, Widget w) {
    GameObject* o = s.create(name, parent);
    *o->add<Widget>() = w;
    return o;
}

Image* image(GameObject* o, Color c, const char* sprite, float radius = 24.0f) {
    auto* img = o->add<Image>();
    img->color = c;
    img->sprite = sprite;
    img->cornerRadius = radius;
    return img;
}

TextLabel* label(Scene& s, GameObject* parent, Widget w, const std::string& text, float size,
                 Color c = {1, 1, 1, 1}, TextAlign align = TextAlign::Center, bool bold = false) {
    GameObject* o = widget(s, "Label", parent, w);
    auto* l = o->add<TextLabel>();
    l->text = text;
    l->fontSize = size;
    l->color = c;
    l->align = align;
    l->bold = bold;
    return l;
}

}  // namespace

void buildDemoScene(Scene& s, bool withDialog) {
    const Color money{1.0f, 0.784f, 0.0f, 1.0f};
    GameObject* cam = s.create("Camera", nullptr, "MainCamera");
    cam->add<Camera>();
    cam->setPosition({0.0f, 5.0f, 16.0f});
    // Position comes before lookAt, here and for the ships below, because the direction to the
    // target depends on where the object stands.
    cam->lookAt({0.0f, 0.0f, 0.0f});

    model(s, "Sun", "sun", {-6.0f, 3.5f, -12.0f}, 4.0f, {1.0f, 0.75f, 0.35f, 1}, 1.0f);
    // One colour for each planet. The loop below counts to four by itself, so the two must change
    // together.
    const Color ranks[] = {{0.35f, 0.6f, 1.0f, 1},
                           {0.4f, 0.85f, 0.5f, 1},
                           {0.9f, 0.45f, 0.3f, 1},
                           {0.75f, 0.5f, 0.95f, 1}};
    for (int i = 0; i < 4; ++i) {
        // The planets stand at x = -6, -2, 2 and 6, with scales 1.2, 1.5, 1.8 and 2.1.
        float x = -6.0f + 4.0f * static_cast<float>(i);
        // The name is a temporary string that lives only until this call ends, so nothing called
        // here may keep the bare pointer.
        model(s, ("Planet" + std::to_string(i + 1)).c_str(), "planet", {x, -1.0f, 0.0f},
              1.2f + 0.3f * static_cast<float>(i), ranks[i]);
    }
    // Shares x = -2 with the second planet. The glow and the cargo label further down use the same
    // x and z at greater heights, so they stack above the station.
    model(s, "Station", "station", {-2.0f, 1.4f, 1.0f}, 1.6f, {0.8f, 0.85f, 0.95f, 1});
    model(s, "Shuttle", "shuttle", {-3.2f, 0.6f, 2.0f}, 0.5f, {0.9f, 0.9f, 1.0f, 1}, 0.3f);
    GameObject* mother =
        model(s, "Mothership", "mothership", {3.5f, 2.5f, 3.0f}, 3.0f, {0.8f, 0.84f, 0.92f, 1});
    mother->lookAt({-4.0f, 2.5f, 5.0f});
    GameObject* collector =
        model(s, "Collector", "collector", {1.0f, 3.0f, 5.0f}, 1.2f, {0.95f, 0.8f, 0.35f, 1}, 0.3f);
    collector->lookAt({6.0f, 3.0f, 6.0f});
    GameObject* pirate =
        model(s, "Pirate", "pirate", {5.5f, -3.0f, 5.0f}, 1.8f, {0.55f, 0.2f, 0.2f, 1}, 0.2f);
    pirate->lookAt({0.0f, -3.0f, 10.0f});
    model(s, "Cannon", "cannon", {-4.5f, -3.5f, 6.0f}, 1.2f, {0.6f, 0.65f, 0.7f, 1});
    model(s, "Dock", "dock", {0.0f, -4.0f, 4.0f}, 1.6f, {0.5f, 0.7f, 0.9f, 1});
    model(s, "Rock1", "asteroid", {-1.0f, 3.5f, 8.0f}, 0.7f, {0.55f, 0.5f, 0.45f, 1});
    model(s, "Rock2", "asteroid", {2.0f, -2.0f, 9.0f}, 0.5f, {0.55f, 0.5f, 0.45f, 1});
    model(s, "Glow", "glow", {-2.0f, 2.2f, 1.0f}, 1.0f, {0.4f, 0.8f, 1.0f, 1});
    model(s, "Mystery", "no_such_mesh", {6.0f, 0.5f, 2.0f}, 0.6f, {0.9f, 0.3f, 0.9f, 1});

    GameObject* fx = s.create("Burst");
    // The same point as Rock2, so the burst surrounds that asteroid.
    fx->setPosition({2.0f, -2.0f, 9.0f});
    auto* p = fx->add<ParticleEffect>();
    p->looping = true;
    p->rate = 60.0f;
    p->speed = 1.5f;
    p->lifetime = 1.2f;
    p->size = 0.15f;

    GameObject* cargo = s.create("CargoLabel");
    cargo->setPosition({-2.0f, 2.8f, 1.0f});
    auto* l3 = cargo->add<TextLabel3D>();
    l3->text = "\u2605 12,500";
    l3->color = {0.55f, 0.8f, 1.0f, 1};
    l3->size = 0.6f;

    auto* markers = s.create("Markers")->add<MarkerDemo>();
    markers->mother = mother;
    markers->collector = collector;

    // The display.
    GameObject* canvas = s.create("Canvas", nullptr, "Gui");
    canvas->add<Canvas>();
    GameObject* top =
        widget(s, "TopBar", canvas, Widget::at(0.5f, 0.0f, 0.0f, 90.0f, 1040.0f, 150.0f));
    image(top, {0.05f, 0.07f, 0.12f, 0.85f}, "panel", 36.0f);
    GameObject* starIcon =
        widget(s, "Star", top, Widget::at(0.0f, 0.5f, 70.0f, 0.0f, 70.0f, 70.0f));
    image(starIcon, money, "star");
    label(s, top, Widget::fill(10.0f), "\u2605 1,234,567", 64.0f, money, TextAlign::Center, true);
    label(s, top, Widget::at(1.0f, 0.5f, -130.0f, 0.0f, 220.0f, 100.0f), "+42 \u2605/s", 40.0f,
          {0.75f, 0.8f, 0.9f, 1}, TextAlign::Right);

    GameObject* dlg =
        widget(s, "Dialog", canvas, Widget::at(0.5f, 0.62f, 0.0f, 0.0f, 960.0f, 900.0f));
    image(dlg, {0.05f, 0.07f, 0.12f, 0.88f}, "panel", 40.0f);
    // The dialog's children are still built below when it is inactive, so the scene holds the same
    // objects either way and activating this one object is enough to show them.
    dlg->setActive(withDialog);
    label(s, dlg, Widget::at(0.5f, 0.0f, 0.0f, 70.0f, 900.0f, 90.0f), "Planet 3 \u2013 Mines",
          56.0f, {1, 1, 1, 1}, TextAlign::Center, true);
    const char* rows[] = {"Mine 1  Level 12\n\u2605 4,500/s", "Mine 2  Level 3\nFörderung läuft",
                          "Mine 3  gesperrt"};
    // The rows show three states: the first has a price, the second a pressed button marked MAX,
    // the third a grey button with a lock in place of text. They start at 220 and step by 190; at
    // 170 high, that leaves a gap of 20.
    for (int i = 0; i < 3; ++i) {
        GameObject* row = widget(
            s, "Row", dlg,
            Widget::at(0.5f, 0.0f, 0.0f, 220.0f + 190.0f * static_cast<float>(i), 900.0f, 170.0f));
        image(row, {0.10f, 0.13f, 0.20f, 0.9f}, "panel", 26.0f);
        label(s, row, Widget::at(0.0f, 0.5f, 260.0f, 0.0f, 460.0f, 150.0f), rows[i], 40.0f,
              {1, 1, 1, 1}, TextAlign::Left);
        GameObject* btn =
            widget(s, "Buy", row, Widget::at(1.0f, 0.5f, -170.0f, 0.0f, 300.0f, 130.0f));
        image(btn, i == 2 ? Color{0.3f, 0.3f, 0.35f, 0.95f} : Color{0.16f, 0.22f, 0.34f, 0.95f},
              "button", 30.0f);
        auto* b = btn->add<Button>();
        b->pressed = (i == 1);
        if (i == 2) {
            GameObject* lock =
                widget(s, "Lock", btn, Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 90.0f, 90.0f));
            image(lock, {0.8f, 0.8f, 0.85f, 1}, "lock");
        } else {
            label(s, btn, Widget::fill(8.0f), i == 0 ? "\u2605 12,000" : "MAX", 42.0f,
                  i == 0 ? money : Color{1, 1, 1, 1}, TextAlign::Center, true);
        }
        GameObject* ind = widget(s, "Ind", row, Widget::at(0.0f, 0.5f, 40.0f, 0.0f, 36.0f, 36.0f));
        // Only the first row's indicator is green; the other two are red.
        image(ind, i == 0 ? Color{0.3f, 1.0f, 0.4f, 1} : Color{1.0f, 0.3f, 0.2f, 1}, "indicator");
    }
    GameObject* tgl =
        widget(s, "Music", dlg, Widget::at(0.5f, 1.0f, 0.0f, -150.0f, 900.0f, 120.0f));
    image(tgl, {0.10f, 0.13f, 0.20f, 0.9f}, "panel", 26.0f);
    tgl->add<Toggle>()->isOn = true;
    label(s, tgl, Widget::at(0.0f, 0.5f, 260.0f, 0.0f, 460.0f, 100.0f), "Musik", 44.0f,
          {1, 1, 1, 1}, TextAlign::Left);
    GameObject* tgl2 = widget(s, "Off", dlg, Widget::at(0.85f, 1.0f, 0.0f, -300.0f, 160.0f, 90.0f));
    tgl2->add<Toggle>()->isOn = false;
    GameObject* icon =
        widget(s, "Icon", dlg, Widget::at(0.12f, 1.0f, 0.0f, -300.0f, 100.0f, 100.0f));
    image(icon, {0.3f, 0.6f, 1.0f, 1}, "icon");
    GameObject* circ =
        widget(s, "Circle", dlg, Widget::at(0.28f, 1.0f, 0.0f, -300.0f, 90.0f, 90.0f));
    image(circ, money, "circle");
    GameObject* unk =
        widget(s, "Unknown", dlg, Widget::at(0.45f, 1.0f, 0.0f, -300.0f, 140.0f, 90.0f));
    image(unk, {0.6f, 0.3f, 0.7f, 1}, "what", 12.0f);

    GameObject* bottom =
        widget(s, "Zoom", canvas, Widget::at(0.5f, 1.0f, 0.0f, -110.0f, 420.0f, 140.0f));
    image(bottom, money, "button", 70.0f);
    bottom->add<Button>();
    label(s, bottom, Widget::fill(0.0f), "ZOOM OUT", 50.0f, {0.1f, 0.08f, 0.02f, 1},
          TextAlign::Center, true);
}
