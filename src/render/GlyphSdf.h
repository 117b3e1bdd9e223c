#pragma once
// Signed distance fields of glyph outlines, as Font bakes them into its atlas. The values are
// those of stb_truetype's stbtt_GetGlyphSDF byte for byte (the same sums in the same order),
// made in a fraction of its time: distances past the field's reach all clamp to 0 or 255, so
// only the edges within that reach of a pixel are measured, and only the edges spanning a
// row are crossed to tell inside from outside.

#include <cstdint>
#include <vector>

namespace vantorum::sdf {

/// One point of an outline in font units, as stbtt_GetGlyphShape gives them: a move starts
/// a contour, a line or a curve ends at (x, y), a curve bends towards (cx, cy).
struct Vertex {
    enum Type : std::uint8_t { kMove = 1, kLine = 2, kCurve = 3 };
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint8_t type = kMove;
};

/// The field's box in pixels at the glyph's scale (y down), padding included.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// The field of `outline` at `scale` (font units to pixels) over `box`, one byte per pixel,
/// row by row: onEdge on the outline, distScale more per pixel inside, less outside, clamped
/// to 0..255. Empty when the box is.
std::vector<std::uint8_t> field(const std::vector<Vertex>& outline, float scale, Box box,
                                std::uint8_t onEdge, float distScale);

}  // namespace vantorum::sdf
