/*
 * Builds the parts of a scene out of small steps: a builder creates an object under the given
 * parent, hangs a widget, picture, label, model or button on it and hands back a pointer for the
 * caller to adjust. Larger builders stack on smaller ones, so a dialog's bottom button passes
 * through button, then image and label. Landscape placement is added to a finished widget by wide.
 */
#include "scenes/SceneKit.h"

#include <algorithm>

#include "ui/LocalizationScript.h"

namespace vantorum::scenekit {

GameObject* object(Scene& s, const std::string& name, GameObject* parent, Vec3 local,
                   const std::string& tag) {
    GameObject* o = s.create(name, parent, tag);
    o->setLocalPosition(local);
    return o;
}

GameObject* model(Scene& s, const std::string& name, GameObject* parent, Vec3 local,
                  const std::string& mesh, Color color, float scale, float glow) {
    GameObject* o = object(s, name, parent, local);
    o->add<Model>(mesh, color, glow);
    o->setLocalScale(scale);
    return o;
}

GameObject* cameraSlot(Scene& s, GameObject* parent, Vec3 position, Vec3 target, Vec3 up) {
    GameObject* o = s.create("CameraSlot", parent);
    o->setPosition(position);
    o->setRotation(lookRotation(target - position, up));
    return o;
}

GameObject* group(Scene& s, const std::string& name, GameObject* parent, const Widget& w) {
    GameObject* o = s.create(name, parent);
    Widget* placed = o->add<Widget>(w);
    // Set on the added widget, as `w` is const, so a group ignores whatever blocksTaps the caller
    // put in `w`.
    placed->blocksTaps = false;
    return o;
}

GameObject* image(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                  Color color, const std::string& sprite, bool blocksTaps) {
    GameObject* o = s.create(name, parent);
    Widget* placed = o->add<Widget>(w);
    placed->blocksTaps = blocksTaps;
    Image* img = o->add<Image>();
    img->color = color;
    img->sprite = sprite;
    return o;
}

namespace {
TextLabel* addLabel(GameObject* o, const std::string& text, const LabelStyle& style) {
    TextLabel* l = o->add<TextLabel>();
    l->text = text;
    // A style asking for 30 is raised to 42, while 56 stays 56.
    l->fontSize = std::max(style.fontSize, kMinFontSize);
    l->color = style.color;
    l->align = style.align;
    l->bold = style.bold;
    return l;
}
}  // namespace

TextLabel* label(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                 const std::string& english, const std::string& german, const LabelStyle& style) {
    GameObject* o = s.create(name, parent);
    Widget* placed = o->add<Widget>(w);
    placed->blocksTaps = false;
    TextLabel* l = addLabel(o, english, style);
    // Without German text no script is added, so valueLabel, which passes two empty strings, makes
    // a label with none.
    if (!german.empty()) o->add<LocalizationScript>()->german = german;
    return l;
}

TextLabel* valueLabel(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                      const LabelStyle& style) {
    return label(s, name, parent, w, {}, {}, style);
}

GameObject* button(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                   Handler h, const std::string& english, const std::string& german,
                   const LabelStyle& style, Color color) {
    GameObject* o = image(s, name, parent, w, color, "button");
    o->add<Button>()->onClick = std::move(h);
    // The caption sits on a child object, and label turns its blocksTaps off, leaving taps to the
    // button's own picture.
    label(s, "Caption", o, Widget::fill(12.0f), english, german, style);
    return o;
}

void wide(GameObject* object, const Widget& landscape) {
    // Only the landscape placement is taken over; the widget's portrait placement and blocksTaps
    // stay. A null object, or one without a widget, is skipped.
    if (Widget* w = object ? object->get<Widget>() : nullptr) w->wide = landscape.placement();
}

TextLabel* captionOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* l = object->get<TextLabel>()) return l;
    // Searches depth first, the object itself before its children. Nothing tests whether a child
    // is active, so a hidden caption is found too.
    for (auto* child : object->children())
        if (auto* l = captionOf(child)) return l;
    return nullptr;
}

GameObject* dialogPanel(Scene& s, const std::string& name, GameObject* parent, float height,
                        const captions::Caption& title) {
    GameObject* panel =
        image(s, name, parent, Widget::at(0.5f, 0.5f, 0.0f, 40.0f, kDialogWidth, height),
              kDialogPanelColor);
    label(s, "Title", panel, Widget::at(0.5f, 0.0f, 0.0f, 75.0f, 900.0f, 90.0f), title,
          {56.0f, kMoney, TextAlign::Center, true});
    // Panels start hidden, so whoever opens the dialog has to activate the panel.
    panel->setActive(false);
    return panel;
}

GameObject* bottomButton(Scene& s, const std::string& name, GameObject* panel, Handler h,
                         const captions::Caption& c, float dx, float width) {
    GameObject* b =
        button(s, name, panel, Widget::at(0.5f, 1.0f, dx, -110.0f, width, kMinButtonHeight),
               std::move(h), c, {44.0f, kWhite, TextAlign::Center, true});
    // The landscape placement keeps `dx` and `width` and changes only the vertical offset and the
    // height, from 165 to 170.
    wide(b, Widget::at(0.5f, 1.0f, dx, -105.0f, width, kWideButtonHeight));
    return b;
}

Handler handler(std::string name, std::function<void()> f) {
    return Handler{std::move(name), std::move(f)};
}

}  // namespace vantorum::scenekit
