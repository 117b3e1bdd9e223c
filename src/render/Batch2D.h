#pragma once
// The 2D batch: every panel, picture and letter of a frame as quads of one vertex format,
// drawn with one program and one texture (the glyph atlas) in a single draw call. Shapes
// are signed distances evaluated per pixel, so corners and edges stay smooth at any size.
// Pure CPU; Renderer uploads and draws it. Coordinates are pixels, top-left origin.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"
#include "render/Font.h"

namespace vantorum {

/// Shape kinds of the 2D batch (the fragment shader's switch).
enum class UiKind : int {
    RoundRect = 0,  // p1: rim width (a lighter edge), p2: vertical shading
    Text = 1,       // p1: outline width in distance units
    Outline = 2,    // rounded rectangle's edge only; p1: thickness
    Shadow = 3,     // soft blurred rounded rectangle; p1: blur in pixels
    Star = 4,       // five-pointed star; p1: inner radius as a fraction
    Triangle = 5,   // pointing down
    Glow = 6,       // soft round glow
    Fill = 7,       // the inside of a RoundRect or Shadow (see splitFlatInsides); p2 as theirs;
                    // v: the opacity of a shadow under it, blended in the same pass
    FillOverShadow = 8,  // a RoundRect's inside over its Shadow's edge: the shadow's shape and
                         // blur, the panel's colour and p2; u: how far the panel's centre is
                         // above the shadow's, v: the shadow's opacity
    RoundRectSide = 9,   // a piece of a RoundRect along one side, clear of its corners
    ShadowSide = 10,     // the same of a Shadow
};

struct UiVertex {
    float x, y;
    float u, v;
    float lx, ly;  // point relative to the shape's centre
    float hx, hy;  // the shape's half size
    float radius, kind, p1, p2;
    std::uint8_t r, g, b, a;
};

class Batch2D {
  public:
    void clear() { vertices_.clear(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

    /// A shape filling `r` (see UiKind); `pad` widens the quad for soft edges.
    void shape(Rect r, Color c, UiKind kind, float radius = 0.0f, float p1 = 0.0f, float p2 = 0.0f,
               float pad = 1.0f);
    void roundRect(Rect r, Color c, float radius, float rim = 0.0f, float shade = 0.0f) {
        shape(r, c, UiKind::RoundRect, radius, rim, shade);
    }
    void circle(Vec2 centre, float radius, Color c) {
        roundRect({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, c, radius);
    }

    /// Text laid out by `font` in `box`; outlinePx > 0 draws a dark edge around the letters.
    /// Returns the layout used.
    Font::Layout text(const Font& font, std::string_view utf8, Rect box, Color c, float sizePx,
                      TextAlign align, bool bold, float outlinePx = 0.0f, bool wrap = true,
                      bool fit = true);

    /// A picture drawn in code by name: "panel", "button", "toggle" (a button's backdrop),
    /// "lock", "star", "stone" (a gem), "indicator", "icon", "circle", "ring" (an outline),
    /// "marker_mothership", "marker_collector", "glow"; any other name is a rounded
    /// rectangle. `radius` is the corner radius in pixels where one applies.
    void sprite(std::string_view name, Rect r, Color c, float radius);

    /// An on/off switch in `r` (a track with a knob), `on` in the accent colour.
    void toggleSwitch(Rect r, bool on, float dim = 1.0f);

  private:
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              float cx, float cy, float hx, float hy, float radius, float kind, float p1, float p2,
              Color c);
    std::vector<UiVertex> vertices_;
};

/// The batch's quads with the flat inside of every large rounded rectangle and shadow cut
/// out as a Fill quad, and that of an outline left out, so that the distance to the edge is
/// worked out only near the edges, and with a square root only at the corners (the Side
/// kinds): a software rasteriser pays for every pixel of a shader.
/// The pieces of a shape tile its quad and keep its attributes (its centre, half size,
/// radius), so every pixel comes out as before. A shadow followed by its panel (the same
/// size, moved) has the panel's flat inside blended once, the shadow under it worked into
/// the colour (Fill's v, FillOverShadow), and the shadow left out there: the same picture
/// but for the rounding of one blend. `out` is overwritten.
void splitFlatInsides(const std::vector<UiVertex>& in, std::vector<UiVertex>& out);

/// Puts quads of one kind next to each other where that changes no pixel, so the batch
/// draws in fewer calls (one per run of a kind): a quad moves back to the last run of its
/// kind only if it overlaps none of the quads it passes. Blending depends on the order only
/// where quads overlap, so the picture is the same. The storage is kept between frames.
class KindGrouping {
  public:
    /// `quads` (four vertices each) reordered in place.
    void apply(std::vector<UiVertex>& quads);

  private:
    struct Box {
        float x0, y0, x1, y1;
    };
    struct Run {
        int kind;
        Box box;  // around every quad of the run
        int first, last;
    };
    std::vector<Run> runs_;
    std::vector<Box> boxes_;  // per quad
    std::vector<int> next_;   // the next quad of the same run, or -1
    std::vector<UiVertex> out_;
};

/// The accent colour of the interface (the money colour).
inline constexpr Color kAccent{1.0f, 0.78431374f, 0.0f, 1.0f};

}  // namespace vantorum
