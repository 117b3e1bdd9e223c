/*
 * Turns UTF-8 text into positioned glyph quads and keeps the distance-field atlas they sample.
 * Text is decoded to code points, split into lines, and measured with advances and kerning at the
 * base size; layout() then scales the result to the size asked for. A glyph missing from the cache
 * is built from the font outline by make() and packed into the atlas by place(), so measuring text
 * can also change the atlas. load() has to succeed first: it resets the caches and atlas that the
 * other methods share, and without it measure(), layout() and bake() return early.
 */
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/Log.h"
#include "render/GlyphSdf.h"
#include "render/StbTrueType.h"

namespace vantorum {

namespace {

// Reuses the storage of `out`. The byte count is enough to reserve, since a code point takes at
// least one byte. For example C3 A4 gives 0x03 from the lead byte, then (0x03 << 6) | 0x24 = 0xE4.
void decodeUtf8Into(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead byte, or a byte from 0xF8 up, gives one mark by
            // itself.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before its missing bytes would be
        // read.
        bool ok = i + static_cast<std::size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte and the continuation bytes after it, so a broken sequence gives
            // one mark. E2 82 followed by 'A' gives U+FFFD and then 'A', because 'A' is not
            // swallowed.
            ++i;
            while (i < n && (s[i] & 0xC0) == 0x80) ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    decodeUtf8Into(text, out);
    return out;
}

// One parsed font. `info` points into `bytes`, so the bytes must stay unchanged for as long as the
// face is used.
struct Font::Face {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;                          // font units to base-size pixels
    float ascent = 0, descent = 0, lineGap = 0;  // base-size pixels

    bool init() {
        if (bytes.empty()) return false;
        int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return false;
        // Maps the em square to kBaseSize pixels: a font with 2048 units per em gets 48 / 2048,
        // about 0.0234. The descent below is usually negative, which is why heights are computed
        // as ascent - descent.
        scale = stbtt_ScaleForMappingEmToPixels(&info, kBaseSize);
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        ascent = static_cast<float>(a) * scale;
        descent = static_cast<float>(d) * scale;
        lineGap = static_cast<float>(g) * scale;
        return true;
    }
    // Glyph index 0 is the font's "missing glyph", so it counts as not having the character.
    bool has(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
};

// Defined here rather than in the header because destroying the unique_ptr<Face> members needs the
// complete Face type.
Font::Font() = default;
Font::~Font() = default;

// Cached glyphs and kerns belong to the previous fonts and atlas, so they are dropped before the
// new faces are read. A bad regular font makes the load fail; a bad bold font just falls back to
// the regular one.
bool Font::load(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold) {
    loaded_ = false;
    glyphs_.clear();
    kerns_.clear();
    asciiKerns_.reset();
    // The trailing () zeroes the megabyte; 0 is the far-outside end of the distance scale, so
    // unused space draws as empty.
    atlas_.reset(new std::uint8_t[static_cast<std::size_t>(kAtlasSize) * kAtlasSize]());
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    // The whole atlas is marked as changed, so that what was uploaded for an earlier font gets
    // replaced.
    dirty_ = true;
    dirtyY0_ = 0;
    dirtyY1_ = kAtlasSize;
    regular_ = std::make_unique<Face>();
    regular_->bytes = std::move(regular);
    if (!regular_->init()) {
        logLine("render: the regular font could not be read");
        regular_.reset();
        return false;
    }
    bold_.reset();
    if (!bold.empty()) {
        bold_ = std::make_unique<Face>();
        bold_->bytes = std::move(bold);
        if (!bold_->init()) {
            logLine("render: the bold font could not be read; using the regular one");
            bold_.reset();
        }
    }
    loaded_ = true;
    return true;
}

// Needs a loaded regular face; bold quietly becomes regular when there is no bold face.
const Font::Face& Font::face(bool bold) const {
    return (bold && bold_) ? *bold_ : *regular_;
}

// Uses the regular face for bold text too, so both styles have the same line spacing. Before a
// font is loaded, 1.2 em stands in.
float Font::lineHeight(float sizePx) const {
    if (!loaded_) return sizePx * 1.2f;
    const Face& f = *regular_;
    return (f.ascent - f.descent + f.lineGap) * sizePx / kBaseSize;
}

float Font::ascent(float sizePx, bool bold) const {
    if (!loaded_) return sizePx;
    return face(bold).ascent * sizePx / kBaseSize;
}

struct Font::Bitmap {
    Glyph glyph;                    // advance and offsets; placed by place()
    std::vector<std::uint8_t> sdf;  // w x h distances, empty for a blank glyph
    int w = 0, h = 0;
};

// Builds a glyph without touching the cache or the atlas, which is what lets bake() run it on
// several threads. The result has no atlas position until place() gives it one.
Font::Bitmap Font::make(bool bold, char32_t cp) const {
    Bitmap b;
    const Face* f = &face(bold);
    char32_t use = cp;
    // A character the bold face lacks is borrowed from the regular face before any replacement
    // mark is tried. It is not thickened then, since `grow` below applies only when there is no
    // bold face at all.
    if (!f->has(use) && f != regular_.get() && regular_->has(use)) f = regular_.get();
    if (!f->has(use)) {
        // Missing from the font (or its subset): show the replacement mark or a '?'.
        if (f->has(0xFFFD))
            use = 0xFFFD;
        else
            use = '?';
    }
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(use), &adv, &lsb);
    b.glyph.advance = static_cast<float>(adv) * f->scale;
    const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(use));
    sdf::Box box;
    stbtt_GetGlyphBitmapBoxSubpixel(&f->info, index, f->scale, f->scale, 0.0f, 0.0f, &box.x0,
                                    &box.y0, &box.x1, &box.y1);
    // Bold without a bold face: the edge is baked kBoldGrow outside the outline, the field
    // reaches as far past that edge as a regular one, and the letter sits in the middle of
    // its wider advance.
    const bool grow = bold && !bold_;
    const bool blank = box.x0 == box.x1 || box.y0 == box.y1;
    if (grow) b.glyph.advance += blank ? kBoldBlankAdvance : kBoldAdvance;
    // A blank has an advance but no distances, so place() reserves no atlas room for it.
    if (blank) return b;
    // Grown letters need room for the moved edge as well as the field's reach: 6 + ceil(1.5) = 8
    // pixels a side.
    const int pad = grow ? kPadding + static_cast<int>(std::ceil(kBoldGrow)) : kPadding;
    box.x0 -= pad;
    box.y0 -= pad;
    box.x1 += pad;
    box.y1 += pad;
    stbtt_vertex* shape = nullptr;
    const int n = stbtt_GetGlyphShape(&f->info, index, &shape);
    std::vector<sdf::Vertex> outline(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        outline[static_cast<std::size_t>(i)] = {shape[i].x, shape[i].y, shape[i].cx, shape[i].cy,
                                                shape[i].type};
    // stb_truetype allocated the shape, so it is released once the vertices are copied.
    stbtt_FreeShape(&f->info, shape);
    // Raising the value at the true outline moves the drawn edge outwards. Grown letters get 128 +
    // 1.5 * 128 / 6 = 160 on the outline, and 1.5 pixels outside it the value has fallen by 32 to
    // 128, which is kOnEdge.
    const float onEdge = static_cast<float>(kOnEdge) + (grow ? kBoldGrow * kDistPerPixel : 0.0f);
    b.sdf = sdf::field(outline, f->scale, box, static_cast<std::uint8_t>(std::lround(onEdge)),
                       kDistPerPixel);
    b.w = box.x1 - box.x0;
    b.h = box.y1 - box.y0;
    // Half of the extra advance goes to the left of the letter, 1.75 pixels, which centres it.
    b.glyph.xoff = static_cast<float>(box.x0) + (grow ? kBoldAdvance * 0.5f : 0.0f);
    b.glyph.yoff = static_cast<float>(box.y0);
    return b;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, with a pixel between
// neighbours so that filtering does not mix them. The returned reference survives later
// insertions, because unordered_map does not move its elements, but not a new load().
const Font::Glyph& Font::place(std::uint64_t key, Bitmap& b) const {
    Glyph g;
    g.advance = b.glyph.advance;
    const int w = b.w, h = b.h;
    if (!b.sdf.empty() && w > 0 && h > 0) {
        if (shelfX_ + w + 1 > kAtlasSize) {
            shelfY_ += shelfH_ + 1;
            shelfX_ = 1;
            shelfH_ = 0;
        }
        // A glyph that does not fit is still cached, with its advance and w == 0. Text keeps its
        // spacing, and the glyph is not built again on each use.
        if (shelfY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) {
            if (!fullReported_) logLine("render: the glyph atlas is full; some letters stay blank");
            fullReported_ = true;
        } else {
            for (int row = 0; row < h; ++row)
                std::copy_n(b.sdf.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                            atlas_.get() + static_cast<std::ptrdiff_t>(shelfY_ + row) * kAtlasSize +
                                shelfX_);
            g.x = shelfX_;
            g.y = shelfY_;
            g.w = w;
            g.h = h;
            g.xoff = b.glyph.xoff;
            g.yoff = b.glyph.yoff;
            shelfX_ += w + 1;
            shelfH_ = std::max(shelfH_, h);
            dirty_ = true;
            // After clearDirty() the range is empty (first 1024, last 0), so min and max shrink it
            // to exactly the rows written since.
            dirtyY0_ = std::min(dirtyY0_, g.y);
            dirtyY1_ = std::max(dirtyY1_, g.y + h);
        }
    }
    b.sdf = {};
    return glyphs_.emplace(key, g).first->second;
}

// Needs a loaded font. A miss changes the cache and perhaps the atlas although the method is
// const, so concurrent calls are not allowed.
const Font::Glyph& Font::glyph(bool bold, char32_t cp) const {
    const std::uint64_t key = keyOf(bold, cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Bitmap b = make(bold, cp);
    return place(key, b);
}

void Font::bake(const std::vector<char32_t>& chars, bool bold, int threads) const {
    if (!loaded_) return;
    std::vector<char32_t> todo;
    for (char32_t c : chars)
        if (glyphs_.find(keyOf(bold, c)) == glyphs_.end() &&
            std::find(todo.begin(), todo.end(), c) == todo.end())
            todo.push_back(c);
    // Sized before the threads start, so each one writes to its own elements and nothing is
    // reallocated under them.
    std::vector<Bitmap> made(todo.size());
    auto work = [&](std::size_t first, std::size_t step) {
        // Threads take interleaved characters: with 4 threads, the second makes numbers 1, 5, 9
        // and so on. The calling thread takes the share that starts at 0.
        for (std::size_t i = first; i < todo.size(); i += step) made[i] = make(bold, todo[i]);
    };
    const std::size_t n = static_cast<std::size_t>(std::clamp(threads, 1, 16));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < n; ++t) helpers.emplace_back(work, t, n);
    work(0, n);
    // place() changes the shared map, shelves and atlas, so it has to wait until the helpers are
    // done.
    for (std::thread& t : helpers) t.join();
    for (std::size_t i = 0; i < todo.size(); ++i) place(keyOf(bold, todo[i]), made[i]);
}

std::vector<char32_t> Font::commonCharacters() {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c < 0x7F; ++c) out.push_back(c);
    for (char32_t c :
         {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC, 0x201C, 0x201E, 0x25C0, 0x2605, 0x2715})
        out.push_back(c);
    return out;
}

// Returns the pair's adjustment in base-size pixels; callers scale it. Printable ASCII pairs go to
// the flat table and other pairs to the map.
float Font::kern(bool bold, char32_t a, char32_t b) const {
    float* ascii = nullptr;
    if (a >= kAsciiFirst && a < kAsciiEnd && b >= kAsciiFirst && b < kAsciiEnd) {
        if (!asciiKerns_) {
            asciiKerns_ = std::make_unique<float[]>(2 * kAscii * kAscii);
            std::fill_n(asciiKerns_.get(), 2 * kAscii * kAscii,
                        std::numeric_limits<float>::quiet_NaN());
        }
        // Indexed by style, first and second character. Bold 'A' then 'V' is (95 + 33) * 95 + 54 =
        // 12214.
        ascii =
            &asciiKerns_[((bold ? kAscii : 0) + (a - kAsciiFirst)) * kAscii + (b - kAsciiFirst)];
        if (!std::isnan(*ascii)) return *ascii;
    }
    // 21 bits hold any code point up to U+10FFFF, so the two characters and the style bit above
    // them cannot overlap.
    const std::uint64_t key = (static_cast<std::uint64_t>(bold) << 42) |
                              (static_cast<std::uint64_t>(a & 0x1FFFFF) << 21) | (b & 0x1FFFFF);
    if (const auto it = kerns_.find(key); it != kerns_.end()) return it->second;
    const Face& f = face(bold);
    const float k = static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a),
                                                                     static_cast<int>(b))) *
                    f.scale;
    if (ascii)
        *ascii = k;
    else
        kerns_.emplace(key, k);
    return k;
}

// Trailing blanks are left out, so a wrapped line is aligned by its visible text and the blank
// after its last word cannot push it over the limit. A line of blanks has width 0.
float Font::lineWidthBase(const std::vector<char32_t>& line, bool bold) const {
    float w = 0.0f;
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == U' ') --end;
    for (std::size_t i = 0; i < end; ++i) {
        w += glyph(bold, line[i]).advance;
        if (i > 0) w += kern(bold, line[i - 1], line[i]);
    }
    return w;
}

// Fills lines greedily, paragraph by paragraph. An empty paragraph still gives an empty line, so
// the result has at least one line, which layout() relies on when it computes lines.size() - 1.
std::vector<std::vector<char32_t>> Font::breakLines(const std::vector<char32_t>& cps, bool bold,
                                                    float maxWidthBase) const {
    std::vector<std::vector<char32_t>> lines;
    std::vector<char32_t> para;
    auto flushParagraph = [&]() {
        std::vector<char32_t> line;
        std::size_t i = 0;
        while (i < para.size()) {
            // The next word with the blanks that follow it; a lone ★ keeps its amount with
            // it, so "★" never ends a line and "11,045,050" starts the next.
            auto wordEnd = [&](std::size_t k) {
                while (k < para.size() && para[k] != U' ') ++k;
                while (k < para.size() && para[k] == U' ') ++k;
                return k;
            };
            std::size_t j = wordEnd(i);
            if (para[i] == U'\u2605' && i + 1 < para.size() && para[i + 1] == U' ') j = wordEnd(j);
            std::vector<char32_t> candidate = line;
            candidate.insert(candidate.end(), para.begin() + static_cast<std::ptrdiff_t>(i),
                             para.begin() + static_cast<std::ptrdiff_t>(j));
            // A word too wide for the limit is put on a line of its own instead of being split;
            // without the empty check an empty line would come before it.
            if (!line.empty() && lineWidthBase(candidate, bold) > maxWidthBase) {
                lines.push_back(std::move(line));
                line.assign(para.begin() + static_cast<std::ptrdiff_t>(i),
                            para.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                line = std::move(candidate);
            }
            i = j;
        }
        lines.push_back(std::move(line));
        para.clear();
    };
    for (char32_t c : cps) {
        if (c == U'\n') {
            flushParagraph();
        } else if (c == U'\r') {
            // Dropped, so "\r\n" counts as one break.
            continue;
        } else {
            para.push_back(c == U'\t' ? U' ' : c);
        }
    }
    flushParagraph();
    return lines;
}

// Has to agree with breakLines() and lineWidthBase(), or a label's measured width would differ
// from its laid-out one.
float Font::measure(std::string_view utf8, float sizePx, bool bold) const {
    if (!loaded_) return 0.0f;
    // The lines breakLines gives without a width limit, each summed as lineWidthBase sums
    // it (trailing blanks left out), without building them: labels measure every frame.
    thread_local std::vector<char32_t> cps;
    decodeUtf8Into(utf8, cps);
    float w = 0.0f, line = 0.0f;
    std::size_t at = 0, blanks = 0;
    char32_t prev = 0;
    auto add = [&](char32_t c) {
        line += glyph(bold, c).advance;
        if (at > 0) line += kern(bold, prev, c);
        prev = c;
        ++at;
    };
    for (char32_t c : cps) {
        if (c == U'\n') {
            w = std::max(w, line);
            line = 0.0f;
            at = blanks = 0;
        } else if (c == U'\r') {
            continue;
        } else if (c == U' ' || c == U'\t') {
            ++blanks;
        } else {
            // Blanks are held back until a visible character follows. In "a  b " the two inner
            // blanks are added before 'b', and the last one is never counted.
            for (; blanks > 0; --blanks) add(U' ');
            add(c);
        }
    }
    // The last line has no '\n' to close it, so it is compared here.
    w = std::max(w, line);
    return w * sizePx / kBaseSize;
}

Font::Layout Font::layout(std::string_view utf8, Rect box, float sizePx, TextAlign align, bool bold,
                          bool wrap, bool fit) const {
    Layout out;
    if (!loaded_ || sizePx <= 0.0f) return out;
    auto cps = decodeUtf8(utf8);
    const Face& f = face(bold);
    float size = sizePx;
    std::vector<std::vector<char32_t>> lines;
    std::vector<float> widths;
    float width = 0.0f, height = 0.0f;
    // Lines are broken afresh at each size, since smaller text fits more words on a line. Each
    // step takes 8% off, and the ninth is held at half the asked size, where the loop stops even
    // if the block still does not fit.
    for (int attempt = 0;; ++attempt) {
        float scale = size / kBaseSize;
        // The limit is converted to base-size units: a box 240 wide at size 24 has scale 0.5 and
        // allows 480.
        float maxBase =
            (wrap && box.w > 0.0f) ? box.w / scale : std::numeric_limits<float>::infinity();
        lines = breakLines(cps, bold, maxBase);
        widths.clear();
        width = 0.0f;
        for (const auto& l : lines) {
            widths.push_back(lineWidthBase(l, bold) * scale);
            width = std::max(width, widths.back());
        }
        float lh = lineHeight(size);
        height = static_cast<float>(lines.size() - 1) * lh + (f.ascent - f.descent) * scale;
        // The small tolerances keep rounding or a slight overhang from shrinking the text. A width
        // or height of 0 means no limit, and a single line is not shrunk for its height.
        bool tooWide = box.w > 0.0f && width > box.w * 1.001f;
        bool tooTall = lines.size() > 1 && box.h > 0.0f && height > box.h * 1.05f;
        if (!fit || (!tooWide && !tooTall) || size <= sizePx * 0.5f || attempt > 12) break;
        size = std::max(sizePx * 0.5f, size * 0.92f);
    }
    float scale = size / kBaseSize;
    float lh = lineHeight(size);
    // A block taller than the box sticks out equally above and below.
    float top = box.y + (box.h - height) * 0.5f;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float x = box.x;
        if (align == TextAlign::Center)
            x = box.x + (box.w - widths[li]) * 0.5f;
        else if (align == TextAlign::Right)
            x = box.x + box.w - widths[li];
        float baseline = top + static_cast<float>(li) * lh + f.ascent * scale;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) x += kern(bold, line[i - 1], line[i]) * scale;
            const Glyph& g = glyph(bold, line[i]);
            // Blanks and glyphs that found no atlas room give no quad but still move the pen by
            // their advance.
            if (g.w > 0) {
                GlyphQuad q;
                // The offsets include the padding around the glyph, so a quad is larger than the
                // visible letter and may overlap its neighbours.
                q.x0 = x + g.xoff * scale;
                q.y0 = baseline + g.yoff * scale;
                q.x1 = q.x0 + static_cast<float>(g.w) * scale;
                q.y1 = q.y0 + static_cast<float>(g.h) * scale;
                q.u0 = static_cast<float>(g.x) * inv;
                q.v0 = static_cast<float>(g.y) * inv;
                q.u1 = static_cast<float>(g.x + g.w) * inv;
                q.v1 = static_cast<float>(g.y + g.h) * inv;
                out.quads.push_back(q);
            }
            x += g.advance * scale;
        }
    }
    out.sizePx = size;
    out.lines = static_cast<int>(lines.size());
    out.width = width;
    out.height = height;
    return out;
}

}  // namespace vantorum
