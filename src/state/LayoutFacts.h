#pragma once
// What a shown widget looks like on the screen: its kind, rectangle, the size and lines its
// text is drawn at and whether a tap reaches it. The state's `fields` and the layout check
// read it; rectangles come from the widget model and text from the renderer's own layout,
// so the figures are the ones the front ends draw.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Widgets.h"

namespace vantorum {
class Font;
class GameObject;
class Scene;
class TextMeasure;
}  // namespace vantorum

namespace vantorum::state {

/// Hands over the font the front end draws with (DejaVu Sans), as bytes. Without it the
/// first measurement reads DejaVu Sans from $VANTORUM_FONT_DIR or the usual font folders
/// (not in the web build, which has no files: it measures nothing until it is given one).
void useFont(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold);
/// The font texts are measured with, or null when none could be read.
const Font* textFont();
/// That font's widths for the game (Platform::textMeasure); none while it has no font.
const TextMeasure& textMeasure();

enum class WidgetKind { Button, Text, Image, Toggle, Panel };
const std::string& kindName(WidgetKind kind);
/// A Toggle, a Button, the object's own label, a picture, or a panel (also a mere holder).
WidgetKind kindOf(const GameObject& object);

/// A text as the renderer lays it out in its box.
struct TextFacts {
    float fontPx = 0.0f;  // the em size drawn, after shrinking to fit
    int lines = 0;
    float width = 0.0f;  // the laid-out block
    float height = 0.0f;
};

/// The layout of one screen, for many questions about it.
class ScreenLayout {
  public:
    ScreenLayout(const Scene& scene, float screenW, float screenH);

    Rect rect(const GameObject& object) const;
    /// `label` laid out in its own rectangle; zero facts without a font or text.
    TextFacts text(const TextLabel& label) const;
    /// Whether a tap at the centre of the object's rectangle reaches the object now.
    bool reachable(const GameObject& object) const;
    /// Whether a tap reaches the object somewhere in its rectangle (a grid of points): a
    /// button half under another one is still there to be hit.
    bool reachableAnywhere(const GameObject& object) const;
    float scale() const { return scale_; }

  private:
    float w_, h_, scale_;
    std::vector<widgets::TapCandidate> candidates_;
};

}  // namespace vantorum::state
