#pragma once
// Text from TrueType fonts through stb_truetype: UTF-8 decoding, a glyph atlas of signed
// distances (one base size, drawn at any size) filled on demand, and line layout with
// '\n' breaks, word wrapping and alignment. Pure CPU; Renderer uploads the atlas.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Widgets.h"

namespace vantorum {

/// Code points of a UTF-8 text; a malformed sequence gives one U+FFFD and decoding goes on.
std::vector<char32_t> decodeUtf8(std::string_view text);

/// One glyph placed by a layout, in pixels (top-left origin) with its atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Font {
  public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBaseSize = 48.0f;  // em size in atlas pixels
    static constexpr int kPadding = 6;         // distance field reach in atlas pixels

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Takes the font files' bytes. Bold may be empty: bold text is then the regular face's
    /// letters grown by kBoldGrow on every side, which saves the web page a second font.
    /// False with a diagnostic line when the regular font cannot be read.
    bool load(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold);
    bool loaded() const { return loaded_; }

    /// Distance value at which the glyph's edge lies (0..255 scale in the atlas).
    static constexpr int kOnEdge = 128;
    /// Atlas distance units per atlas pixel.
    static constexpr float kDistPerPixel = 128.0f / static_cast<float>(kPadding);
    /// Atlas pixels a bold letter drawn from the regular face gains on each side (its edge
    /// baked that far outside the outline). DejaVu Sans Bold's stems are about 2 pixels a
    /// side thicker at the base size; 1.5 keeps the counters of small letters open.
    static constexpr float kBoldGrow = 1.5f;
    /// What such a letter's advance gains at the base size (its two sides and a little
    /// room), and a blank's: DejaVu Sans Bold's letters are 3.5 pixels wider on average and
    /// its blank 1.5, so bold texts keep their width within a few percent.
    static constexpr float kBoldAdvance = 3.5f;
    static constexpr float kBoldBlankAdvance = 1.5f;

    /// Line height and baseline offset in pixels for an em size.
    float lineHeight(float sizePx) const;
    float ascent(float sizePx, bool bold) const;

    /// Width of the widest line of the text (split at '\n' only).
    float measure(std::string_view utf8, float sizePx, bool bold) const;

    struct Layout {
        std::vector<GlyphQuad> quads;
        float sizePx = 0.0f;  // the size used (smaller than asked when it had to fit)
        int lines = 0;
        float width = 0.0f;  // widest line
        float height = 0.0f;
    };
    /// Lays the text out in `box`: lines break at '\n' and, when `wrap`, between words that
    /// would pass the box's width; the block is aligned horizontally and centred vertically.
    /// When `fit`, the size shrinks (to half at most) until the block fits the box.
    Layout layout(std::string_view utf8, Rect box, float sizePx, TextAlign align, bool bold,
                  bool wrap = true, bool fit = true) const;

    // The atlas: one byte per pixel, kAtlasSize squared, distances with the edge at kOnEdge
    /// (null before load()).
    const std::uint8_t* atlas() const { return atlas_.get(); }
    /// True when glyphs were added since the last clearDirty().
    bool dirty() const { return dirty_; }
    /// The atlas rows [first, last) that changed since the last clearDirty().
    int dirtyFirstRow() const { return dirtyY0_; }
    int dirtyLastRow() const { return dirtyY1_; }
    void clearDirty() {
        dirty_ = false;
        dirtyY0_ = kAtlasSize;
        dirtyY1_ = 0;
    }
    /// Glyphs baked so far (both faces).
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

    /// Bakes these characters of one face ahead of their first use, on `threads` threads;
    /// they are placed in the atlas in the order given, so the atlas does not depend on the
    /// threads. Characters already baked are skipped. Not to be called while another thread
    /// uses the font.
    void bake(const std::vector<char32_t>& chars, bool bold, int threads) const;
    /// The characters the game's texts use (printable ASCII, the German letters, the star
    /// and the few signs of the interface).
    static std::vector<char32_t> commonCharacters();

  private:
    struct Glyph {
        float advance = 0;  // at the base size
        float xoff = 0, yoff = 0;
        int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle; w == 0 for blank glyphs
    };
    struct Face;
    struct Bitmap;                              // a glyph made but not yet placed in the atlas
    Bitmap make(bool bold, char32_t cp) const;  // reads the faces only: safe on any thread
    const Glyph& place(std::uint64_t key, Bitmap& made) const;
    static std::uint64_t keyOf(bool bold, char32_t cp) {
        return (static_cast<std::uint64_t>(bold ? 1 : 0) << 32) | cp;
    }
    const Glyph& glyph(bool bold, char32_t cp) const;
    float kern(bool bold, char32_t a, char32_t b) const;
    const Face& face(bool bold) const;
    // Line breaking in base-size units.
    std::vector<std::vector<char32_t>> breakLines(const std::vector<char32_t>& cps, bool bold,
                                                  float maxWidthBase) const;
    float lineWidthBase(const std::vector<char32_t>& line, bool bold) const;

    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    bool loaded_ = false;
    // Not a vector: its byte-by-byte fill of a megabyte is a start-up cost in a browser.
    std::unique_ptr<std::uint8_t[]> atlas_;
    mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
    // kern() by style and pair: searching the face's tables is slow, labels measure often.
    mutable std::unordered_map<std::uint64_t, float> kerns_;
    // Printable ASCII pairs in a flat table (NaN: not looked up yet), made at the first
    // lookup: the amounts' digits make new pairs for a long time, and a frame allocates nothing.
    static constexpr char32_t kAsciiFirst = 0x20, kAsciiEnd = 0x7F;
    static constexpr std::size_t kAscii = kAsciiEnd - kAsciiFirst;
    mutable std::unique_ptr<float[]> asciiKerns_;
    mutable int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    mutable bool dirty_ = false;
    mutable int dirtyY0_ = 0, dirtyY1_ = kAtlasSize;
    mutable bool fullReported_ = false;
};

}  // namespace vantorum
