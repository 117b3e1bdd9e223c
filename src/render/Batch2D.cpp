#include "render/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "render/SpriteTones.h"

namespace vantorum {

namespace {
// A browser draws with a GPU, to which the cuts below (for a software rasteriser, which
// pays for every pixel of a shader) are worth less than their bytes in the page.
#if defined(__EMSCRIPTEN__)
constexpr bool kCutPixels = false;
#else
constexpr bool kCutPixels = true;
#endif

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
Rect square(Rect r, float fraction) {
    float s = std::min(r.w, r.h) * fraction;
    return {r.x + (r.w - s) * 0.5f, r.y + (r.h - s) * 0.5f, s, s};
}
// How far in from each side a letter's quad may start (screen pixels): the quad carries
// the distance field's padding round the glyph's box, and past what the shader's softening
// and the outline reach it covers nothing, while every pixel of a letter is a filtered
// texture read. The reach is bounded from above: the field falls by at most a step (and a
// step of rounding) per atlas pixel, so fwidth is at most two such steps per screen pixel.
float glyphTrim(const GlyphQuad& q, float outline) {
    if (!kCutPixels) return 0.0f;
    const float w = q.x1 - q.x0, h = q.y1 - q.y0;
    if (w <= 0.0f || h <= 0.0f) return 0.0f;
    const float atlasPerPixel =
        std::max((q.u1 - q.u0) * Font::kAtlasSize / w, (q.v1 - q.v0) * Font::kAtlasSize / h);
    const float step = Font::kDistPerPixel / 255.0f;  // per atlas pixel
    const float soft = std::max(0.7f * 2.0f * (step + 2.0f / 255.0f) * atlasPerPixel, 0.004f);
    const float above = (static_cast<float>(Font::kOnEdge) + 0.5f) / 255.0f - 0.5f;
    // Atlas pixels from the glyph's box where the cover may still be above nothing: one for
    // the filter's neighbours and two to spare (with one, llvmpipe still drew a few faint
    // pixels of an outline there).
    const float reach = 3.0f + (above + outline + soft) / step;
    const float trim = static_cast<float>(Font::kPadding) - reach;
    if (trim <= 0.0f || atlasPerPixel <= 0.0f) return 0.0f;
    return std::clamp(trim / atlasPerPixel, 0.0f, std::max(0.0f, 0.5f * std::min(w, h) - 0.5f));
}

}  // namespace

void Batch2D::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   float cx, float cy, float hx, float hy, float radius, float kind, float p1,
                   float p2, Color c) {
    std::uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    auto vert = [&](float x, float y, float u, float v) {
        vertices_.push_back({x, y, u, v, x - cx, y - cy, hx, hy, radius, kind, p1, p2, r, g, b, a});
    };
    vert(x0, y0, u0, v0);
    vert(x1, y0, u1, v0);
    vert(x1, y1, u1, v1);
    vert(x0, y1, u0, v1);
}

void Batch2D::shape(Rect r, Color c, UiKind kind, float radius, float p1, float p2, float pad) {
    if (c.a <= 0.002f || r.w <= 0.0f || r.h <= 0.0f) return;
    float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    quad(r.x - pad, r.y - pad, r.x + r.w + pad, r.y + r.h + pad, 0, 0, 0, 0, cx, cy, r.w * 0.5f,
         r.h * 0.5f, radius, static_cast<float>(kind), p1, p2, c);
}

Font::Layout Batch2D::text(const Font& font, std::string_view utf8, Rect box, Color c, float sizePx,
                           TextAlign align, bool bold, float outlinePx, bool wrap, bool fit) {
    Font::Layout lay = font.layout(utf8, box, sizePx, align, bold, wrap, fit);
    if (c.a <= 0.002f || lay.quads.empty()) return lay;
    float outline = 0.0f;
    if (outlinePx > 0.0f)
        outline = std::min(
            0.4f, outlinePx * (Font::kBaseSize / lay.sizePx) * (Font::kDistPerPixel / 255.0f));
    for (const GlyphQuad& q : lay.quads) {
        const float in = glyphTrim(q, outline);
        const float du = in * (q.u1 - q.u0) / (q.x1 - q.x0);
        const float dv = in * (q.v1 - q.v0) / (q.y1 - q.y0);
        quad(q.x0 + in, q.y0 + in, q.x1 - in, q.y1 - in, q.u0 + du, q.v0 + dv, q.u1 - du, q.v1 - dv,
             0, 0, 0, 0, 0, static_cast<float>(UiKind::Text), outline, 0, c);
    }
    return lay;
}

void Batch2D::toggleSwitch(Rect r, bool on, float dim) {
    float h = std::min(r.h * 0.72f, r.w / 1.9f);
    float w = h * 1.85f;
    // A wide toggle carries its caption on the left: put the switch at the right end.
    float x = r.w > w * 2.6f ? r.x + r.w - w - h * 0.25f : r.x + (r.w - w) * 0.5f;
    Rect track{x, r.y + (r.h - h) * 0.5f, w, h};
    Color tc = on ? kAccent : Color{0.26f, 0.29f, 0.36f, 1.0f};
    tc = {tc.r * dim, tc.g * dim, tc.b * dim, 0.95f};
    shape({track.x, track.y + h * 0.06f, w, h}, {0, 0, 0, 0.35f}, UiKind::Shadow, h * 0.5f,
          h * 0.25f, 0, h * 0.25f);
    roundRect(track, tc, h * 0.5f, std::max(1.0f, h * 0.04f), 0.25f);
    float kr = h * 0.4f;
    float kx = on ? track.x + w - h * 0.5f : track.x + h * 0.5f;
    Color knob{0.97f * dim, 0.97f * dim, 0.99f * dim, 1.0f};
    circle({kx, track.y + h * 0.5f}, kr, knob);
}

namespace {

struct Area {
    float x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

int kindOf(const UiVertex& v) {
    return static_cast<int>(v.kind + 0.5f);
}

// Where the shape of quad `q` (four vertices) is flat, see the shader's kinds: past the
// corners' radius, the rim, the blur and half a pixel of smoothing. Empty where that is
// not worth the extra quads.
Area flatInside(const UiVertex* q) {
    constexpr float kLeast = 16.0f;  // smaller insides are not worth the extra quads
    const UiVertex& a = q[0];
    const int kind = kindOf(a);
    const float r = std::min(a.radius, std::min(a.hx, a.hy));
    float margin = -1.0f;
    if (kind == static_cast<int>(UiKind::RoundRect) || kind == static_cast<int>(UiKind::Outline))
        margin = std::max(r, std::max(a.p1, 0.0f)) + 1.0f;
    else if (kind == static_cast<int>(UiKind::Shadow))
        margin = std::max(r, 0.6f * std::max(a.p1, 1.0f)) + 1.0f;
    const float cx = a.x - a.lx, cy = a.y - a.ly;
    const Area in{cx - a.hx + margin, cy - a.hy + margin, cx + a.hx - margin, cy + a.hy - margin};
    if (margin < 0.0f || in.x1 - in.x0 < kLeast || in.y1 - in.y0 < kLeast) return {0, 0, 0, 0};
    return in;
}

// A piece of the shape `like` (its centre, size and parameters) covering `r`.
void piece(std::vector<UiVertex>& out, const UiVertex& like, Area r, int kind) {
    if (r.empty()) return;
    const float cx = like.x - like.lx, cy = like.y - like.ly;
    for (auto [x, y] : {std::pair{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}) {
        UiVertex v = like;
        v.x = x;
        v.y = y;
        v.lx = x - cx;
        v.ly = y - cy;
        v.kind = static_cast<float>(kind);
        out.push_back(v);
    }
}

// `r` less `hole`, in up to four pieces.
template <class Emit>
void without(Area r, Area hole, Emit&& emit) {
    if (hole.empty() || hole.x0 >= r.x1 || r.x0 >= hole.x1 || hole.y0 >= r.y1 || r.y0 >= hole.y1) {
        emit(r);
        return;
    }
    const float y0 = std::max(r.y0, hole.y0), y1 = std::min(r.y1, hole.y1);
    emit(Area{r.x0, r.y0, r.x1, y0});
    emit(Area{r.x0, y1, r.x1, r.y1});
    emit(Area{r.x0, y0, std::max(r.x0, hole.x0), y1});
    emit(Area{std::min(r.x1, hole.x1), y0, r.x1, y1});
}

// One shape's pieces: the edges with the shape's own kind around its flat inside, drawn
// as a Fill unless `fill` is false (an outline's inside draws nothing). Each piece less
// `hole`.
void splitShape(const UiVertex* q, Area hole, std::vector<UiVertex>& out, bool fill = true) {
    const UiVertex& a = q[0];
    const UiVertex& c = q[2];
    const int kind = kindOf(a);
    const Area whole{a.x, a.y, c.x, c.y};
    const Area in = flatInside(q);
    auto cut = [&](Area r, int pieceKind) {
        without(r, hole, [&](Area p) { piece(out, a, p, pieceKind); });
    };
    if (in.empty()) {
        if (hole.empty()) {
            out.insert(out.end(), q, q + 4);  // as it came, to the bit
        } else {
            cut(whole, kind);
        }
        return;
    }
    // Away from the corners a rounded rectangle's or shadow's distance is that to one
    // side, worked out without a square root (RoundRectSide, ShadowSide).
    int side = kind;
    if (kCutPixels && kind == static_cast<int>(UiKind::RoundRect))
        side = static_cast<int>(UiKind::RoundRectSide);
    if (kCutPixels && kind == static_cast<int>(UiKind::Shadow))
        side = static_cast<int>(UiKind::ShadowSide);
    const float r = std::min(a.radius, std::min(a.hx, a.hy));
    const float cx = a.x - a.lx;
    const float left = std::max(whole.x0, cx - a.hx + r), right = std::min(whole.x1, cx + a.hx - r);
    for (const auto& [y0, y1] : {std::pair{whole.y0, in.y0}, {in.y1, whole.y1}}) {
        if (side == kind || right <= left) {
            cut({whole.x0, y0, whole.x1, y1}, kind);
            continue;
        }
        cut({whole.x0, y0, left, y1}, kind);
        cut({left, y0, right, y1}, side);
        cut({right, y0, whole.x1, y1}, kind);
    }
    // The flat inside lies a pixel past the corners' radius, so its rows have no corner.
    cut({whole.x0, in.y0, in.x0, in.y1}, side);
    cut({in.x1, in.y0, whole.x1, in.y1}, side);
    if (fill && kind != static_cast<int>(UiKind::Outline)) cut(in, static_cast<int>(UiKind::Fill));
}

// A shadow (black) with the rounded rectangle it belongs to right after it: the same size,
// moved up by the shadow's offset, as Batch2D's panels, buttons and switches draw them.
bool panelOverShadow(const UiVertex& shadow, const UiVertex& panel) {
    return kindOf(shadow) == static_cast<int>(UiKind::Shadow) &&
           kindOf(panel) == static_cast<int>(UiKind::RoundRect) && shadow.r == 0 && shadow.g == 0 &&
           shadow.b == 0 && shadow.hx == panel.hx && shadow.hy == panel.hy &&
           std::abs((shadow.x - shadow.lx) - (panel.x - panel.lx)) < 1e-3f;
}

// The panel's flat inside is blended once, with the shadow under it worked into its
// colour: where the shadow is flat too as a Fill whose `v` is the shadow's opacity, where
// the shadow's edge runs under it as a FillOverShadow. The rest of both as splitShape.
void splitPanelOverShadow(const UiVertex* shadow, const UiVertex* panel,
                          std::vector<UiVertex>& out) {
    const Area in = flatInside(panel);
    splitShape(shadow, in, out);
    splitShape(panel, Area{0, 0, 0, 0}, out, false);
    if (in.empty()) return;
    const float opacity = static_cast<float>(shadow->a) / 255.0f;
    const Area shadowFlat = flatInside(shadow);
    Area both{std::max(in.x0, shadowFlat.x0), std::max(in.y0, shadowFlat.y0),
              std::min(in.x1, shadowFlat.x1), std::min(in.y1, shadowFlat.y1)};
    if (shadowFlat.empty()) both = Area{0, 0, 0, 0};
    UiVertex fill = panel[0];
    fill.v = opacity;
    piece(out, fill, both, static_cast<int>(UiKind::Fill));
    // The shadow's shape with the panel's colour and shading; `u` is how far the panel's
    // centre is above the shadow's.
    UiVertex over = shadow[0];
    over.r = panel->r;
    over.g = panel->g;
    over.b = panel->b;
    over.a = panel->a;
    over.p2 = panel->p2;
    over.u = (shadow->y - shadow->ly) - (panel->y - panel->ly);
    over.v = opacity;
    without(in, both,
            [&](Area p) { piece(out, over, p, static_cast<int>(UiKind::FillOverShadow)); });
}

}  // namespace

void splitFlatInsides(const std::vector<UiVertex>& in, std::vector<UiVertex>& out) {
    out.clear();
    out.reserve(in.size() * 2);
    for (std::size_t q = 0; q + 3 < in.size(); q += 4) {
        if (kCutPixels && q + 7 < in.size() && panelOverShadow(in[q], in[q + 4])) {
            splitPanelOverShadow(&in[q], &in[q + 4], out);
            q += 4;
            continue;
        }
        splitShape(&in[q], Area{0, 0, 0, 0}, out);
    }
}

void KindGrouping::apply(std::vector<UiVertex>& quads) {
    const std::size_t count = quads.size() / 4;
    runs_.clear();
    boxes_.clear();
    next_.assign(count, -1);
    // Strictly inside: quads that only share an edge share no pixel.
    auto overlap = [](const Box& a, const Box& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    // How far back a quad looks for its kind: enough for a screen's panels and labels,
    // and a bound on the work.
    constexpr int kLookBack = 24;
    for (std::size_t q = 0; q < count; ++q) {
        const UiVertex& a = quads[q * 4];  // top left, then clockwise (Batch2D::quad)
        const UiVertex& c = quads[q * 4 + 2];
        const Box box{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x),
                      std::max(a.y, c.y)};
        boxes_.push_back(box);
        const int kind = static_cast<int>(a.kind + 0.5f);
        int join = -1;
        const int last = static_cast<int>(runs_.size()) - 1;
        for (int r = last; r >= 0 && r >= last - kLookBack; --r) {
            const Run& run = runs_[static_cast<std::size_t>(r)];
            if (run.kind == kind) {
                join = r;
                break;
            }
            // Passing this run's quads is allowed only when the quad covers none of them.
            bool blocked = false;
            if (overlap(run.box, box))
                for (int i = run.first; i >= 0 && !blocked; i = next_[static_cast<std::size_t>(i)])
                    blocked = overlap(boxes_[static_cast<std::size_t>(i)], box);
            if (blocked) break;
        }
        const int index = static_cast<int>(q);
        if (join < 0) {
            runs_.push_back({kind, box, index, index});
            continue;
        }
        Run& run = runs_[static_cast<std::size_t>(join)];
        next_[static_cast<std::size_t>(run.last)] = index;
        run.last = index;
        run.box = {std::min(run.box.x0, box.x0), std::min(run.box.y0, box.y0),
                   std::max(run.box.x1, box.x1), std::max(run.box.y1, box.y1)};
    }
    if (runs_.size() == count) return;  // nothing moved
    out_.clear();
    out_.reserve(quads.size());
    for (const Run& run : runs_)
        for (int i = run.first; i >= 0; i = next_[static_cast<std::size_t>(i)])
            out_.insert(out_.end(), quads.begin() + static_cast<std::ptrdiff_t>(i) * 4,
                        quads.begin() + static_cast<std::ptrdiff_t>(i) * 4 + 4);
    quads.swap(out_);
}

void Batch2D::sprite(std::string_view name, Rect r, Color c, float radius) {
    if (c.a <= 0.002f) return;
    float s = std::min(r.w, r.h);
    if (name == "panel") {
        float blur = std::clamp(s * 0.06f, 6.0f, 28.0f);
        shape({r.x, r.y + blur * 0.3f, r.w, r.h}, {0, 0, 0, 0.4f * c.a}, UiKind::Shadow, radius,
              blur, 0, blur);
        roundRect(r, c, radius, std::clamp(radius * 0.06f, 1.0f, 2.5f), 0.12f);
    } else if (name == "stone") {
        // A cut gem: a crown over a pointed base, with a glint.
        Rect q = square(r, 0.9f);
        float u = q.w;
        circle({q.x + u * 0.5f, q.y + u * 0.5f}, r.w * 0.56f, spritetones::stonePlate(c));
        Color dark{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        roundRect({q.x + u * 0.08f, q.y + u * 0.12f, u * 0.84f, u * 0.3f}, c, u * 0.06f, 0.0f,
                  0.4f);
        shape({q.x + u * 0.08f, q.y + u * 0.42f, u * 0.84f, u * 0.5f}, dark, UiKind::Triangle);
        shape({q.x + u * 0.3f, q.y + u * 0.42f, u * 0.4f, u * 0.5f}, c, UiKind::Triangle);
        circle({q.x + u * 0.3f, q.y + u * 0.24f}, u * 0.06f, {1.0f, 1.0f, 1.0f, 0.7f * c.a});
    } else if (name == "button" || name == "toggle") {
        float blur = std::clamp(s * 0.1f, 4.0f, 16.0f);
        shape({r.x, r.y + blur * 0.35f, r.w, r.h}, {0, 0, 0, 0.35f * c.a}, UiKind::Shadow, radius,
              blur, 0, blur);
        roundRect(r, c, radius, std::clamp(s * 0.03f, 1.0f, 3.0f), 0.35f);
    } else if (name == "lock") {
        Rect q = square(r, 0.82f);
        Color tone = c;
        if (r.w > r.h * 1.6f) {
            // A wide lock covers what it locks: a plate with the padlock at its left end,
            // leaving the middle to a caption.
            roundRect(r, c, radius, std::clamp(radius * 0.06f, 1.0f, 2.0f));
            q = {r.x + r.h * 0.12f, r.y + r.h * 0.2f, r.h * 0.6f, r.h * 0.6f};
            tone = spritetones::padlockOnPlate(c);
        }
        c = tone;
        float u = q.w;
        Rect shackle{q.x + u * 0.24f, q.y + u * 0.02f, u * 0.52f, u * 0.62f};
        shape(shackle, c, UiKind::Outline, u * 0.26f, u * 0.1f);
        Rect body{q.x + u * 0.1f, q.y + u * 0.4f, u * 0.8f, u * 0.56f};
        roundRect(body, c, u * 0.1f, std::max(1.0f, u * 0.025f), 0.3f);
        Color hole{c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, c.a};
        circle({q.x + u * 0.5f, q.y + u * 0.62f}, u * 0.075f, hole);
        roundRect({q.x + u * 0.47f, q.y + u * 0.64f, u * 0.06f, u * 0.16f}, hole, u * 0.03f);
    } else if (name == "star") {
        Rect q = square(r, 1.0f);
        shape(q, c, UiKind::Star, 0, 0.45f);
    } else if (name == "indicator") {
        Rect q = square(r, 1.0f);
        shape({q.x - q.w * 0.4f, q.y - q.h * 0.4f, q.w * 1.8f, q.h * 1.8f}, withAlpha(c, 0.5f),
              UiKind::Glow);
        Vec2 centre{q.x + q.w * 0.5f, q.y + q.h * 0.5f};
        circle(centre, q.w * 0.36f, c);
        circle({centre.x - q.w * 0.1f, centre.y - q.w * 0.1f}, q.w * 0.1f,
               {1.0f, 1.0f, 1.0f, 0.45f * c.a});
    } else if (name == "ring") {
        // The outline of a round tap area over a dark edge, so it shows on a bright sun too.
        Rect q = square(r, 1.0f);
        float t = std::max(2.0f, q.w * 0.035f);
        shape(q, {0, 0, 0, 0.5f * c.a}, UiKind::Outline, q.w * 0.5f, t * 2.0f);
        shape(q, c, UiKind::Outline, q.w * 0.5f, t);
    } else if (name == "icon") {
        Rect q = square(r, 1.0f);
        roundRect(q, c, q.w * 0.24f, std::max(1.0f, q.w * 0.04f), 0.3f);
    } else if (name == "circle") {
        Rect q = square(r, 1.0f);
        roundRect(q, c, q.w * 0.5f);
    } else if (name == "glow") {
        shape(r, c, UiKind::Glow);
    } else if (name == "marker_mothership" || name == "marker_collector") {
        bool mother = name == "marker_mothership";
        Color base = mother ? kAccent : Color{0.45f, 0.85f, 1.0f, 1.0f};
        base = {base.r * c.r, base.g * c.g, base.b * c.b, c.a};
        Rect q = square(r, 1.0f);
        float u = q.w;
        // A ring above a pointer whose tip is the lower edge: the object's screen point.
        Vec2 ring{q.x + u * 0.5f, q.y + u * 0.36f};
        float rr = u * (mother ? 0.3f : 0.24f);
        shape({ring.x - rr * 1.7f, ring.y - rr * 1.7f, rr * 3.4f, rr * 3.4f},
              withAlpha(base, 0.35f), UiKind::Glow);
        shape({ring.x - rr, ring.y - rr, rr * 2, rr * 2}, {0, 0, 0, 0.45f * c.a}, UiKind::RoundRect,
              rr);
        shape({ring.x - rr, ring.y - rr, rr * 2, rr * 2}, base, UiKind::Outline, rr, u * 0.07f);
        if (mother)
            circle(ring, rr * 0.42f, base);
        else
            shape({ring.x - rr * 0.45f, ring.y - rr * 0.45f, rr * 0.9f, rr * 0.9f}, base,
                  UiKind::Star, 0, 0.5f);
        shape({q.x + u * 0.36f, q.y + u * 0.7f, u * 0.28f, u * 0.3f}, base, UiKind::Triangle);
    } else {
        roundRect(r, c, radius);
    }
}

}  // namespace vantorum
