#pragma once
// The widget model: rectangles anchored to their parent, laid out in reference pixels and
// scaled to the real screen; panels and images, text labels, toggles and buttons bound to
// handlers. Widgets are components on scene objects, so showing and hiding is the object's
// active flag, and draw order is scene order (later is on top).
//
// The canvas follows the screen's shape. Upright, a 1080-wide column of at least 1920
// reference pixels fits the screen: scale = min(w / 1080, h / 1920). Held sideways (wider
// than tall), at least 1600 x 1080 reference pixels fit: scale = min(h / 1080, w / 1600).
// The canvas covers the whole screen less its safe-area insets, so the reference area is
// (safe width / scale) x (safe height / scale): a taller phone has more height, a wider one
// more width, and anchors spread the widgets over it. A widget that needs another place on
// a landscape canvas carries a second placement, `wide`, stated next to its first one when
// the scene is built; the canvas picks one of the two on every layout, so a resize or a
// rotation needs nothing but the new screen size.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantorum {

class GameObject;
class Scene;

/// A screen rectangle in pixels, origin at the top left, y downwards.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

/// Screen pixels along each edge that a notch, rounded corners or a system bar may cover.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

/// The short side of the reference area upright (its width) and sideways (its height).
inline constexpr float kReferenceWidth = 1080.0f;
/// The least height of the reference area upright.
inline constexpr float kReferenceHeight = 1920.0f;
/// The least width of the reference area sideways.
inline constexpr float kReferenceWideWidth = 1600.0f;

/// How a canvas lies on a screen.
struct CanvasLayout {
    float scale = 1.0f;      // screen pixels per reference pixel
    Rect area;               // the canvas rectangle in screen pixels (inside the insets)
    bool landscape = false;  // wider than tall: widgets use their `wide` placement
    float referenceWidth() const { return area.w / scale; }
    float referenceHeight() const { return area.h / scale; }
};

/// Marks the root of a widget tree; its rectangle is the screen less the platform's
/// safe-area insets.
class Canvas : public Component {
  public:
    /// The rule above for a screen of this size with these insets (screen pixels).
    static CanvasLayout layoutFor(float screenW, float screenH, Insets insets = {});
    /// Screen pixels per reference pixel on a screen of this size without insets.
    static float scaleFor(float screenW, float screenH);
    /// This canvas on a screen of this size, with its scene's safe-area insets.
    CanvasLayout layout(float screenW, float screenH) const;
};

/// Where a widget lies inside its parent widget: anchors are fractions of the parent
/// rectangle (0,0 top left; 1,1 bottom right), offsets are reference pixels added to the
/// anchored corners.
struct Placement {
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};
};

/// A widget's placement (the fields, used upright and wherever `wide` is empty) and its
/// optional landscape placement.
class Widget : public Component {
  public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};
    /// Used instead of the fields while the canvas is landscape.
    std::optional<Placement> wide;
    /// Whether the widget counts for the hit test ("is this point over a widget").
    bool blocksTaps = true;

    /// Convenience: anchored at one point of the parent (ax, ay in 0..1), centred there,
    /// moved by (dx, dy) reference pixels, of size w x h reference pixels.
    static Widget at(float ax, float ay, float dx, float dy, float w, float h);
    /// Convenience: stretched over the parent with a margin in reference pixels.
    static Widget fill(float margin = 0.0f);
    /// A copy of this widget that takes `landscape`'s placement on a landscape canvas:
    /// `Widget::at(...).orWide(Widget::at(...))`.
    Widget orWide(const Widget& landscape) const;

    /// The placement of the fields.
    Placement placement() const { return {anchorMin, anchorMax, offsetMin, offsetMax}; }
    /// The widget's rectangle on a screen of this size (see widgets::screenRect).
    Rect screenRect(float screenW, float screenH) const;
    /// This widget's placement inside a parent rectangle: `wide` when `landscape` and set.
    Rect placeIn(Rect parent, float scale, bool landscape = false) const;
};

/// A coloured rectangle (panel backdrop, icon, lock picture); `sprite` names a picture
/// the renderer draws in code ("panel", "button", "lock", "star", "indicator", ...).
class Image : public Component {
  public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sprite = "panel";
    float cornerRadius = 24.0f;  // reference pixels
};

enum class TextAlign { Left, Center, Right };

/// Text on the screen. Lines break at '\n'; the font size is in reference pixels.
class TextLabel : public Component {
  public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 44.0f;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    /// Lines the text may wrap to in its box; 0: no more than its '\n'-separated lines.
    int maxLines = 0;
};

/// A handler bound to a widget by the scene, named "Class.Method" for tools.
struct Handler {
    std::string name;
    std::function<void()> call;
};

/// A tappable button. Its caption is the first TextLabel on it or below it.
class Button : public Component {
  public:
    Handler onClick;
    bool pressed = false;  // held down right now (front ends draw the pressed state)
    bool inert = false;    // shown but taking no tap (faded out under a panel)
};

/// An on/off switch; flipping it by a tap sets isOn and then runs onChanged.
class Toggle : public Component {
  public:
    bool isOn = false;
    Handler onChanged;
};

/// Widget queries over a scene.
namespace widgets {
/// The rectangle of `object` on a screen of this size: its Widget placed inside the
/// rectangle of the nearest ancestor with a Widget, or the Canvas's area. An object without
/// a Widget has its parent's rectangle.
Rect screenRect(const GameObject& object, float screenW, float screenH);
/// Moves `object`'s Widget (if it has one) so that it covers the screen rectangle `r`
/// (pixels) on a screen of this size, anchored at its parent's top-left corner.
void placeAt(GameObject& object, Rect r, float screenW, float screenH);
/// The first TextLabel on `object` or below it that is active in the hierarchy, or null.
TextLabel* firstLabel(GameObject* object);
/// Whether the screen point (pixels, top-left origin) lies over any shown widget.
bool isPointOverWidget(const Scene& scene, Vec2 point, float screenW, float screenH);
/// The object of the shown Button or Toggle that takes a tap at this point, or null. The
/// topmost shown widget under the point decides: it or one of its ancestors must carry the
/// Button or Toggle, so a panel drawn over a button swallows the tap.
GameObject* topInteractiveAt(const Scene& scene, Vec2 point, float screenW, float screenH);
/// A shown widget that can take a tap, with its rectangle.
struct TapCandidate {
    GameObject* object;
    Rect rect;
};
/// The shown widgets topInteractiveAt considers, in scene order: for asking about many
/// points of one screen at once.
std::vector<TapCandidate> tapCandidates(const Scene& scene, float screenW, float screenH);
/// topInteractiveAt over candidates found before.
GameObject* topInteractiveAmong(const std::vector<TapCandidate>& candidates, Vec2 point);
/// Shown buttons whose handler has this name.
std::vector<Button*> buttonsNamed(const Scene& scene, const std::string& handler);
}  // namespace widgets

}  // namespace vantorum
