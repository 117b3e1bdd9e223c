#pragma once
// The widget model: rectangles anchored to their parent, laid out on a reference screen of
// 1080 x 1920 and scaled to the real one; panels and images, text labels, toggles and
// buttons bound to handlers. Widgets are components on scene objects, so showing and
// hiding is the object's active flag, and draw order is scene order (later is on top).

#include <functional>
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

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

/// Marks the root of a widget tree; its rectangle is the whole screen.
class Canvas : public Component {
  public:
    /// Screen pixels per reference pixel for a screen of this size: the reference screen
    /// is fitted inside the real one.
    static float scaleFor(float screenW, float screenH);
};

/// Placement of a widget inside its parent widget: anchors are fractions of the parent
/// rectangle (0,0 top left; 1,1 bottom right), offsets are reference pixels added to the
/// anchored corners.
class Widget : public Component {
  public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};
    /// Whether the widget counts for the hit test ("is this point over a widget").
    bool blocksTaps = true;

    /// Convenience: anchored at one point of the parent (ax, ay in 0..1), centred there,
    /// moved by (dx, dy) reference pixels, of size w x h reference pixels.
    static Widget at(float ax, float ay, float dx, float dy, float w, float h);
    /// Convenience: stretched over the parent with a margin in reference pixels.
    static Widget fill(float margin = 0.0f);

    /// The widget's rectangle on a screen of this size (see widgets::screenRect).
    Rect screenRect(float screenW, float screenH) const;
    /// This widget's placement inside a parent rectangle.
    Rect placeIn(Rect parent, float scale) const;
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
/// rectangle of the nearest ancestor with a Widget, or the whole screen at the Canvas. An
/// object without a Widget has its parent's rectangle.
Rect screenRect(const GameObject& object, float screenW, float screenH);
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
