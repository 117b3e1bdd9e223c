/*
 * Checks how UTF-8 text is decoded and how a Font loads, measures, lays out and bakes it. Tests on
 * the fixture start with a Font loaded from the installed DejaVu files and are skipped when the
 * regular one cannot be read. Laying out text bakes the glyphs it still lacks into the font's
 * atlas, so the glyph count, the dirty rows and the atlas bytes depend on what a test laid out
 * before. Many expected values are relations between two widths or layouts, which hold without
 * fixed pixel numbers.
 */
#include "render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantorum {
namespace {

TEST(DecodeUtf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // One malformed sequence gives one U+FFFD, not one for each byte: E2 98 before "b" becomes a
    // single replacement, and the "b" that broke it off is still decoded. F4 90 80 80 would be
    // 0x110000, one past the last code point. Some literals are split in two because a hex escape
    // takes every hex digit after it, so "\x80b" would be read as one escape.
    const Case cases[] = {
        {"ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
        {"umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC", {0xE4, 0xF6, 0xFC}},
        {"star sign", "\xE2\x98\x85 5", {0x2605, U' ', U'5'}},
        {"four bytes", "\xF0\x9F\x9A\x80", {0x1F680}},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', 0xFFFD, U'b'}},
        {"cut short at the end", "a\xE2\x98", {U'a', 0xFFFD}},
        {"cut short before ascii",
         "\xE2\x98"
         "b",
         {0xFFFD, U'b'}},
        {"overlong slash", "\xC0\xAF", {0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD}},
        {"past the last code point", "\xF4\x90\x80\x80", {0xFFFD}},
        {"invalid lead byte",
         "\xFF"
         "a",
         {0xFFFD, U'a'}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
}

// A file that cannot be opened gives an empty vector, since the stream then has no bytes to read.
// The callers use that as the sign that the font is not installed.
std::vector<std::uint8_t> readFont(const char* file) {
    std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontTest : public ::testing::Test {
  protected:
    // A skip or a failed assertion in SetUp keeps the test body from running, so the tests on this
    // fixture can use the font without checking it.
    void SetUp() override {
        auto regular = readFont("DejaVuSans.ttf");
        if (regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        // A missing bold file is passed on as empty bytes. That is no load failure: the font then
        // makes its bold letters from the regular face.
        ASSERT_TRUE(font.load(std::move(regular), readFont("DejaVuSans-Bold.ttf")));
    }
    Font font;
};

TEST(FontLoad, RejectsBytesThatAreNoFont) {
    Font f;
    EXPECT_FALSE(f.load({1, 2, 3, 4}, {}));
    EXPECT_FALSE(f.loaded());
    // A font that failed to load can still be asked for widths and layouts; it answers with zero
    // and with no quads.
    EXPECT_EQ(f.measure("abc", 40.0f, false), 0.0f);
    EXPECT_TRUE(f.layout("abc", Rect{0, 0, 100, 50}, 40.0f, TextAlign::Left, false).quads.empty());
}

TEST_F(FontTest, WidthIsThatOfTheWidestLineAndScalesWithSize) {
    float wide = font.measure("abcd", 40.0f, false);
    EXPECT_GT(wide, 0.0f);
    // The width is the largest of the lines and not their sum, so the shorter "ab" adds nothing.
    EXPECT_FLOAT_EQ(font.measure("ab\nabcd", 40.0f, false), wide);
    EXPECT_NEAR(font.measure("abcd", 80.0f, false), wide * 2.0f, 0.01f);
    EXPECT_GT(font.measure("abcd", 40.0f, true), wide);  // bold letters are wider
}

TEST_F(FontTest, WidthIsTheLaidOutWidestLine) {
    // Blanks: leading ones count, trailing ones do not; tabs are blanks, CR is nothing.
    for (const char* text : {"Mine", "  Mine", "Mine   ", "a\tb", "ab\r\nabcd  \n", "\n\n", "   ",
                             "", "12.5K \xE2\x98\x85", "\xC3\xA4\xFF\xC3", "W A V E\n x"}) {
        for (bool bold : {false, true}) {
            // Wrapping and shrinking are both off, so the empty box has no effect and lay.width is
            // the text's own width at 40 pixels. The two functions must agree, or a caller that
            // sizes a box with measure would get a layout that does not fit it.
            const auto lay =
                font.layout(text, Rect{0, 0, 0, 0}, 40.0f, TextAlign::Left, bold, false, false);
            EXPECT_FLOAT_EQ(font.measure(text, 40.0f, bold), lay.width) << text << bold;
        }
    }
}

TEST_F(FontTest, StarSignAndUmlautsHaveGlyphs) {
    Rect box{0, 0, 1000, 100};
    for (const char* text : {"\xE2\x98\x85", "\xC3\xA4", "\xC3\xB6", "\xC3\xBC"}) {
        auto lay = font.layout(text, box, 40.0f, TextAlign::Left, false);
        ASSERT_EQ(lay.quads.size(), 1u) << text;
        EXPECT_GT(lay.quads[0].x1 - lay.quads[0].x0, 5.0f) << text;
    }
}

TEST_F(FontTest, AlignmentPlacesLinesInTheBox) {
    // The box spans x 100 to 700 and y 50 to 250, so the expected places are 100 for the left
    // edge, 700 for the right edge and (400, 150) for the middle. A quad bounds a glyph's cell in
    // the atlas and not its advance, hence the tolerances of several pixels.
    Rect box{100, 50, 600, 200};
    auto left = font.layout("Mine", box, 40.0f, TextAlign::Left, false, false, false);
    auto right = font.layout("Mine", box, 40.0f, TextAlign::Right, false, false, false);
    auto centre = font.layout("Mine", box, 40.0f, TextAlign::Center, false, false, false);
    ASSERT_FALSE(left.quads.empty());
    EXPECT_NEAR(left.quads.front().x0, box.x, 8.0f);
    EXPECT_NEAR(right.quads.back().x1, box.x + box.w, 8.0f);
    float mid = (centre.quads.front().x0 + centre.quads.back().x1) * 0.5f;
    EXPECT_NEAR(mid, box.x + box.w * 0.5f, 6.0f);
    // Centred vertically: the letters sit around the box's middle.
    float top = centre.quads.front().y0, bottom = centre.quads.front().y1;
    // The letters differ in height, so the text's top and bottom have to be gathered over all
    // quads.
    for (const auto& q : centre.quads) {
        top = std::min(top, q.y0);
        bottom = std::max(bottom, q.y1);
    }
    EXPECT_NEAR((top + bottom) * 0.5f, box.y + box.h * 0.5f, 10.0f);
}

TEST_F(FontTest, LineBreaksAndWrapping) {
    Rect box{0, 0, 300, 1000};
    auto two = font.layout("one\ntwo", box, 40.0f, TextAlign::Left, false);
    EXPECT_EQ(two.lines, 2);
    // The empty line between two breaks counts as a line of its own.
    auto empty = font.layout("a\n\nb", box, 40.0f, TextAlign::Left, false);
    EXPECT_EQ(empty.lines, 3);

    const char* sentence = "Tap a star system, then a planet, and build a station there.";
    auto wrapped = font.layout(sentence, box, 40.0f, TextAlign::Left, false, true, false);
    EXPECT_GT(wrapped.lines, 2);
    // The last glyph's quad may reach a little past the box, so 4 pixels are allowed.
    for (const auto& q : wrapped.quads) EXPECT_LE(q.x1, box.x + box.w + 4.0f);
    auto unwrapped = font.layout(sentence, box, 40.0f, TextAlign::Left, false, false, false);
    EXPECT_EQ(unwrapped.lines, 1);
}

TEST_F(FontTest, AStarSignEndsNoLineItGoesOnWithItsAmount) {
    // Just wide enough for the words up to the sign: the sign goes down with its amount.
    const float wide = font.measure("The pirates took \u2605", 40.0f, false) + 4.0f;
    Rect box{0, 0, wide, 1000};
    auto wrapped = font.layout("The pirates took \u2605 11,045,050", box, 40.0f, TextAlign::Left,
                               false, true, false);
    auto broken = font.layout("The pirates took\n\u2605 11,045,050", box, 40.0f, TextAlign::Left,
                              false, true, false);
    // The line count alone would not prove the rule, as a break after the sign also gives two
    // lines. Each glyph is therefore compared with the same text broken by hand before the sign.
    ASSERT_EQ(wrapped.lines, 2);
    ASSERT_EQ(wrapped.quads.size(), broken.quads.size());
    for (std::size_t i = 0; i < wrapped.quads.size(); ++i) {
        EXPECT_FLOAT_EQ(wrapped.quads[i].x0, broken.quads[i].x0) << i;
        EXPECT_FLOAT_EQ(wrapped.quads[i].y0, broken.quads[i].y0) << i;
    }
    // A sign that is not alone ("3300 ★!") breaks as any word.
    auto money = font.layout("You received 3300 \u2605!", Rect{0, 0, 2000, 1000}, 40.0f,
                             TextAlign::Left, false, true, false);
    EXPECT_EQ(money.lines, 1);
}

// "Forschungszentrum" at 40 pixels is too wide for 120, so the size drops, but to no less than 20.
// In a box 10 wide it stops at exactly 20 and the text runs over. Text that already fits keeps its
// size and is not enlarged.
TEST_F(FontTest, FittingShrinksTextThatIsTooWideButNotBelowHalf) {
    Rect narrow{0, 0, 120, 60};
    auto fitted = font.layout("Forschungszentrum", narrow, 40.0f, TextAlign::Center, false);
    EXPECT_LT(fitted.sizePx, 40.0f);
    EXPECT_GE(fitted.sizePx, 20.0f);
    auto roomy = font.layout("ok", narrow, 40.0f, TextAlign::Center, false);
    EXPECT_FLOAT_EQ(roomy.sizePx, 40.0f);
    auto tiny =
        font.layout("Forschungszentrum", Rect{0, 0, 10, 60}, 40.0f, TextAlign::Center, false);
    EXPECT_FLOAT_EQ(tiny.sizePx, 20.0f);
}

TEST_F(FontTest, GlyphsAreBakedOnceAndMarkTheAtlas) {
    font.layout("abc", Rect{0, 0, 500, 100}, 40.0f, TextAlign::Left, false);
    // The first layout has marked the atlas, so the mark must be cleared after it for the next
    // check to mean anything.
    font.clearDirty();
    int baked = font.glyphCount();
    // The same letters in another order and at another size need no new glyphs: one baked glyph
    // serves every size.
    font.layout("cab", Rect{0, 0, 500, 100}, 64.0f, TextAlign::Left, false);
    EXPECT_EQ(font.glyphCount(), baked);
    EXPECT_FALSE(font.dirty());
    font.layout("\xE2\x98\x85", Rect{0, 0, 500, 100}, 40.0f, TextAlign::Left, false);
    EXPECT_TRUE(font.dirty());
    // Only the rows of the new glyph need uploading, and they hold its distances.
    int first = font.dirtyFirstRow(), last = font.dirtyLastRow();
    ASSERT_LT(first, last);
    EXPECT_LT(last - first, Font::kAtlasSize / 4);
    int inside = 0;
    for (int y = first; y < last; ++y)
        for (int x = 0; x < Font::kAtlasSize; ++x)
            if (font.atlas()[static_cast<std::size_t>(y) * Font::kAtlasSize + x] >= Font::kOnEdge)
                ++inside;
    EXPECT_GT(inside, 100);
}

// Where a glyph lands in the atlas must not depend on which thread finishes first. One thread and
// four are therefore given the same characters in the same order, and the whole atlases are
// compared.
TEST_F(FontTest, BakingAheadOnThreadsGivesTheAtlasAndLayoutsOfBakingOnDemand) {
    // The game's texts, with a character twice and one the font lacks.
    std::vector<char32_t> chars = Font::commonCharacters();
    chars.push_back(U'a');
    chars.push_back(0x1F680);
    const std::string text = "Forschung \xE2\x98\x85 12.5 \xC3\x9C";
    auto regular = readFont("DejaVuSans.ttf");
    auto bold = readFont("DejaVuSans-Bold.ttf");
    Font single, threaded;
    // The bytes are passed without std::move because both fonts load them.
    ASSERT_TRUE(single.load(regular, bold));
    ASSERT_TRUE(threaded.load(regular, bold));
    single.bake(chars, false, 1);
    single.bake(chars, true, 1);
    threaded.bake(chars, false, 4);
    threaded.bake(chars, true, 4);
    EXPECT_EQ(threaded.glyphCount(), single.glyphCount());
    // Per face, the repeated "a" adds nothing and the character the font lacks adds one entry,
    // which makes the common characters plus one, times two faces.
    EXPECT_EQ(threaded.glyphCount(), 2 * static_cast<int>(Font::commonCharacters().size() + 1));
    constexpr std::size_t kBytes = static_cast<std::size_t>(Font::kAtlasSize) * Font::kAtlasSize;
    EXPECT_TRUE(std::equal(threaded.atlas(), threaded.atlas() + kBytes, single.atlas()));

    // Nothing more is baked for the game's texts, and they lay out as on demand.
    const int baked = threaded.glyphCount();
    const Rect box{0, 0, 600, 100};
    const auto ahead = threaded.layout(text, box, 40.0f, TextAlign::Left, true);
    EXPECT_EQ(threaded.glyphCount(), baked);
    const auto onDemand = font.layout(text, box, 40.0f, TextAlign::Left, true);
    ASSERT_EQ(ahead.quads.size(), onDemand.quads.size());
    for (std::size_t i = 0; i < ahead.quads.size(); ++i) {
        EXPECT_FLOAT_EQ(ahead.quads[i].x0, onDemand.quads[i].x0) << i;
        EXPECT_FLOAT_EQ(ahead.quads[i].y1, onDemand.quads[i].y1) << i;
        // Only the width in the atlas is compared. The fixture's font bakes just this text's
        // glyphs, so they may sit elsewhere in its atlas and u0 itself may differ.
        EXPECT_FLOAT_EQ(ahead.quads[i].u1 - ahead.quads[i].u0,
                        onDemand.quads[i].u1 - onDemand.quads[i].u0)
            << i;
    }
}

// Ink and clipping of one laid-out glyph, read back from the atlas: pixels on or inside the
// edge, and whether any of them touches the glyph's rectangle (a letter cut off there).
struct GlyphInk {
    int inside = 0;
    bool touchesBorder = false;
};
GlyphInk inkOf(const Font& f, const GlyphQuad& q) {
    // Texture coordinates are fractions of the atlas side. Rounding matters because a product such
    // as 12.9999 would be cut to 12 and shift the rectangle by a pixel.
    const auto at = [](float uv) { return static_cast<int>(std::lround(uv * Font::kAtlasSize)); };
    const int x0 = at(q.u0), x1 = at(q.u1), y0 = at(q.v0), y1 = at(q.v1);
    GlyphInk ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (f.atlas()[static_cast<std::size_t>(y) * Font::kAtlasSize + x] < Font::kOnEdge)
                continue;
            ++ink.inside;
            // The rectangle is half-open, so its last column is x1 - 1: for columns 20 to 30,
            // those tested are 20 and 29.
            if (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1) ink.touchesBorder = true;
        }
    return ink;
}

TEST_F(FontTest, BoldWithoutABoldFaceIsTheRegularLetterGrownAndNotCut) {
    Font grown;
    ASSERT_TRUE(grown.load(readFont("DejaVuSans.ttf"), {}));
    const Rect box{0, 0, 2000, 100};
    // Thin and round letters, wide ones, the star, an umlaut's dots and a descender.
    for (const char* text : {"il", "Forschung", "W", "\xE2\x98\x85 1.234", "\xC3\x9C", "gj"}) {
        const float regular = grown.measure(text, 40.0f, false);
        const float bold = grown.measure(text, 40.0f, true);
        // Every letter's advance grows by its sides and some room, a blank's by less; the
        // bold file's letters are about as wide.
        float wider = 0.0f;
        // The text with the star has six visible characters and one blank, so it should grow by
        // six times kBoldAdvance plus one kBoldBlankAdvance. Both are pixels at kBaseSize, hence
        // the scaling to 40 below.
        for (const char32_t c : decodeUtf8(text))
            wider += c == U' ' ? Font::kBoldBlankAdvance : Font::kBoldAdvance;
        EXPECT_NEAR(bold - regular, wider * 40.0f / Font::kBaseSize, 0.01f) << text;
        EXPECT_NEAR(bold, font.measure(text, 40.0f, true), 0.08f * bold) << text;

        const auto thin = grown.layout(text, box, 40.0f, TextAlign::Left, false, false, false);
        const auto thick = grown.layout(text, box, 40.0f, TextAlign::Left, true, false, false);
        // Both layouts must have the same glyphs in the same order, since the loop pairs them by
        // index.
        ASSERT_EQ(thin.quads.size(), thick.quads.size()) << text;
        for (std::size_t i = 0; i < thick.quads.size(); ++i) {
            const GlyphInk a = inkOf(grown, thin.quads[i]), b = inkOf(grown, thick.quads[i]);
            // Grown letters need over a quarter more pixels on or inside the edge: 400 regular
            // ones call for more than 500. Ink on the border of the rectangle would mean that the
            // cell was too small for the grown shape.
            EXPECT_GT(b.inside, a.inside * 5 / 4) << text << " glyph " << i;
            EXPECT_FALSE(b.touchesBorder) << text << " glyph " << i;
        }
    }
}

TEST_F(FontTest, UnknownCharactersDrawAReplacement) {
    // These four bytes decode to the single code point 0x1F680, so exactly one quad is expected
    // and not one per byte.
    auto lay = font.layout("\xF0\x9F\x9A\x80", Rect{0, 0, 500, 100}, 40.0f, TextAlign::Left, false);
    EXPECT_EQ(lay.quads.size(), 1u);
}

}  // namespace
}  // namespace vantorum
