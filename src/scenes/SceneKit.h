#pragma once
// Small building blocks shared by the scene builders: objects with models, widgets with
// captions in both languages, buttons bound to handlers, and `link`, which sets a display
// field and registers it under its "Class.field" key so tools can read it.

#include <functional>
#include <string>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "scenes/Captions.h"

namespace vantorum::scenekit {

// ---- look ----
inline constexpr Color kPanelColor{0.05f, 0.07f, 0.12f, 0.85f};
/// Dialog panels: near opaque, so labels of the world and the display behind them do not
/// read through.
inline constexpr Color kDialogPanelColor{0.05f, 0.07f, 0.12f, 0.97f};
inline constexpr Color kRowColor{0.10f, 0.13f, 0.20f, 0.90f};
inline constexpr Color kButtonColor{0.16f, 0.22f, 0.34f, 0.95f};
inline constexpr Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Color kMoney{1.0f, 0.78431374f, 0.0f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kSoft{0.75f, 0.80f, 0.90f, 1.0f};
inline constexpr Color kHintColor{1.0f, 0.86f, 0.55f, 1.0f};
inline constexpr Color kCargoBlue{0.55f, 0.80f, 1.0f, 1.0f};
/// Buttons that show a price: dark enough that a red price reads at 4.5:1 (4.8:1), a gold
/// one at 12:1.
inline constexpr Color kPriceButtonColor{0.03f, 0.05f, 0.13f, 0.97f};

// The reference column shrinks to 0.59 on a 640 x 1136 phone at 2 pixels per dp, the
// smallest portrait phone we lay out for; these keep it at 48 dp targets and 12 dp text.
/// Buttons are at least this tall and wide on the reference screen.
inline constexpr float kMinButtonHeight = 165.0f;
/// Dialog panels are this wide on the reference screen.
inline constexpr float kDialogWidth = 1060.0f;
/// No label is drawn smaller than this (reference pixels).
inline constexpr float kMinFontSize = 42.0f;
/// Buttons on a landscape canvas are this tall: 48 dp where the 1080 reference pixels of
/// height are a small phone's 320 dp.
inline constexpr float kWideButtonHeight = 170.0f;

/// A plain object at a local position.
GameObject* object(Scene& s, const std::string& name, GameObject* parent, Vec3 local = Vec3{0.0f},
                   const std::string& tag = {});
/// An object carrying a model.
GameObject* model(Scene& s, const std::string& name, GameObject* parent, Vec3 local,
                  const std::string& mesh, Color color, float scale = 1.0f, float glow = 0.0f);
/// A camera slot at `position` (world) looking at `target` (world).
GameObject* cameraSlot(Scene& s, GameObject* parent, Vec3 position, Vec3 target,
                       Vec3 up = kWorldUp);

// ---- widgets ----
/// A widget group without a picture; it does not take taps.
GameObject* group(Scene& s, const std::string& name, GameObject* parent, const Widget& w);
/// A rounded picture: panel backdrops, row backgrounds, icons, lock pictures.
GameObject* image(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                  Color color = kPanelColor, const std::string& sprite = "panel",
                  bool blocksTaps = true);

struct LabelStyle {
    float fontSize = 44.0f;
    Color color = kWhite;
    TextAlign align = TextAlign::Center;
    bool bold = false;
};
/// A text label. With a non-empty `german` it carries a LocalizationScript that gives it
/// its German text on a German device.
TextLabel* label(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                 const std::string& english, const std::string& german = {},
                 const LabelStyle& style = {});
/// A label that only shows text code writes; it takes no taps of its own.
TextLabel* valueLabel(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                      const LabelStyle& style = {});

/// A button bound to `handler`, with its caption as the first label below it.
GameObject* button(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                   Handler handler, const std::string& english, const std::string& german,
                   const LabelStyle& style = {}, Color color = kButtonColor);
inline TextLabel* label(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                        const captions::Caption& c, const LabelStyle& style = {}) {
    return label(s, name, parent, w, c.en, c.de, style);
}
inline GameObject* button(Scene& s, const std::string& name, GameObject* parent, const Widget& w,
                          Handler h, const captions::Caption& c, const LabelStyle& style = {},
                          Color color = kButtonColor) {
    return button(s, name, parent, w, std::move(h), c.en, c.de, style, color);
}
/// The caption label of a button built by `button` (its first label, shown or not).
TextLabel* captionOf(GameObject* object);

/// A handler named "Class.Method" calling `f`.
Handler handler(std::string name, std::function<void()> f);

/// Gives the widget of `object` (or of the label's object) a landscape placement.
void wide(GameObject* object, const Widget& landscape);
inline void wide(TextLabel* label, const Widget& landscape) {
    if (label) wide(label->gameObject(), landscape);
}

// ---- dialogs ----
/// A placement across the parent from fraction x0 to x1 of its width, `left` and `right`
/// reference pixels in from those lines, vertically centred on `dy` below fraction `ay` of
/// its height and `h` tall.
inline Widget spanning(float x0, float x1, float left, float right, float ay, float dy, float h) {
    Widget w;
    w.anchorMin = Vec2{x0, ay};
    w.anchorMax = Vec2{x1, ay};
    w.offsetMin = Vec2{left, dy - h / 2.0f};
    w.offsetMax = Vec2{-right, dy + h / 2.0f};
    return w;
}
/// Sideways, the top bar (balance, idle rate, boost time) takes this much of the canvas's
/// least height (1080); a dialog up to kWideUnderBar tall fits below it.
inline constexpr float kWideBarBottom = 240.0f;
/// The balance's two lines (gold balance and idle rate), which the backdrop keeps readable
/// over the dimmed display, end this far below the canvas's top; no dialog reaches them.
inline constexpr float kBalanceLinesBottom = 190.0f;
inline constexpr float kWideUnderBar = 825.0f;
/// Sideways, a dialog is a wide panel `height` reference pixels tall: 1560 wide on the
/// narrowest landscape canvas (1600), three quarters of every further reference pixel wider,
/// so rows in two columns have room on a phone's 1920. One that fits goes below the top bar;
/// a taller one stays below the backdrop's balance and the bar steps back while it is open.
inline Widget wideDialog(float height) {
    const float dy = height <= kWideUnderBar ? 122.5f : 60.0f;
    return spanning(0.125f, 0.875f, -180.0f, -180.0f, 0.5f, dy, height);
}
/// Sideways, the left or right half of a dialog, `y` below its top, `h` tall.
inline Widget wideHalf(bool right, float y, float h) {
    return right ? spanning(0.5f, 1.0f, 10.0f, 20.0f, 0.0f, y, h)
                 : spanning(0.0f, 0.5f, 20.0f, 10.0f, 0.0f, y, h);
}
/// Sideways, a dialog's close button stands in the title's line at the right end.
inline Widget wideCornerButton() {
    return Widget::at(1.0f, 0.0f, -170.0f, 100.0f, 300.0f, kWideButtonHeight);
}
/// A dialog panel centred on the screen, `height` reference pixels tall, with its title.
GameObject* dialogPanel(Scene& s, const std::string& name, GameObject* parent, float height,
                        const captions::Caption& title);
/// A wide button at the bottom of a dialog panel.
GameObject* bottomButton(Scene& s, const std::string& name, GameObject* panel, Handler h,
                         const captions::Caption& c, float dx = 0.0f, float width = 440.0f);

// ---- field registry ----
/// Sets `field` to `value` and registers it under `key`.
/// A button's caption, or the text of a label object, is registered with it; panels and
/// pictures are registered bare.
inline void link(Scene& s, GameObject*& field, const std::string& key, GameObject* value) {
    field = value;
    TextLabel* caption =
        value && (value->get<Button>() || value->get<TextLabel>()) ? captionOf(value) : nullptr;
    s.registerField({key, value, caption, nullptr, nullptr});
}
inline void link(Scene& s, TextLabel*& field, const std::string& key, TextLabel* value) {
    field = value;
    s.registerField({key, nullptr, value, nullptr, nullptr});
}
inline void link(Scene& s, Toggle*& field, const std::string& key, Toggle* value) {
    field = value;
    s.registerField({key, value ? value->gameObject() : nullptr,
                     captionOf(value ? value->gameObject() : nullptr), nullptr, value});
}
/// Registers an object whose colour matters (rank icons).
inline void registerImageObject(Scene& s, const std::string& key, GameObject* value) {
    s.registerField({key, value, nullptr, value ? value->get<Image>() : nullptr, nullptr});
}

}  // namespace vantorum::scenekit
