#include "render/GlyphSdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/Font.h"
#include "render/StbTrueType.h"

namespace vantorum {
namespace {

std::vector<std::uint8_t> readFont(const char* file) {
    std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The field stb_truetype makes, and ours, of one code point; false when stb makes none.
bool bothFields(const stbtt_fontinfo& info, char32_t cp, float scale, int padding,
                std::vector<std::uint8_t>& theirs, std::vector<std::uint8_t>& ours, int& w,
                int& h) {
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int xoff = 0, yoff = 0;
    unsigned char* made =
        stbtt_GetGlyphSDF(&info, scale, glyph, padding, static_cast<unsigned char>(Font::kOnEdge),
                          Font::kDistPerPixel, &w, &h, &xoff, &yoff);
    if (made == nullptr) return false;
    theirs.assign(made, made + static_cast<std::ptrdiff_t>(w) * h);
    stbtt_FreeSDF(made, nullptr);

    sdf::Box box{xoff, yoff, xoff + w, yoff + h};
    stbtt_vertex* shape = nullptr;
    const int n = stbtt_GetGlyphShape(&info, glyph, &shape);
    std::vector<sdf::Vertex> outline;
    for (int i = 0; i < n; ++i)
        outline.push_back({shape[i].x, shape[i].y, shape[i].cx, shape[i].cy, shape[i].type});
    stbtt_FreeShape(&info, shape);
    ours = sdf::field(outline, scale, box, static_cast<std::uint8_t>(Font::kOnEdge),
                      Font::kDistPerPixel);
    return true;
}

// Every glyph the game shows, in both faces and at the atlas's size as well as a small and a
// large one, comes out byte for byte as stb_truetype's field.
TEST(GlyphSdf, FieldsAreStbTruetypesByteForByte) {
    std::vector<char32_t> chars = Font::commonCharacters();
    for (char32_t c : {0xE9, 0x2022, 0x2026, 0x2192, 0x00B0, 0x00D7}) chars.push_back(c);
    int compared = 0;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::vector<std::uint8_t> bytes = readFont(file);
        if (bytes.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        stbtt_fontinfo info{};
        ASSERT_TRUE(
            stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
        for (const float em : {Font::kBaseSize, 13.0f, 120.0f}) {
            const float scale = stbtt_ScaleForMappingEmToPixels(&info, em);
            const int padding = em == Font::kBaseSize ? Font::kPadding : 3;
            for (char32_t cp : chars) {
                std::vector<std::uint8_t> theirs, ours;
                int w = 0, h = 0;
                if (!bothFields(info, cp, scale, padding, theirs, ours, w, h)) continue;
                ++compared;
                ASSERT_EQ(ours.size(), theirs.size())
                    << file << " U+" << std::hex << static_cast<unsigned>(cp);
                int differ = 0;
                for (std::size_t i = 0; i < ours.size(); ++i) differ += ours[i] != theirs[i];
                EXPECT_EQ(differ, 0)
                    << file << " at " << em << " px, U+" << std::hex << static_cast<unsigned>(cp)
                    << ": " << std::dec << differ << " of " << w << "x" << h << " pixels differ";
            }
        }
    }
    EXPECT_GT(compared, 500);
}

TEST(GlyphSdf, EmptyBoxOrOutlineGivesNoField) {
    const std::vector<sdf::Vertex> square = {{0, 0, 0, 0, sdf::Vertex::kMove},
                                             {100, 0, 0, 0, sdf::Vertex::kLine},
                                             {100, 100, 0, 0, sdf::Vertex::kLine},
                                             {0, 100, 0, 0, sdf::Vertex::kLine},
                                             {0, 0, 0, 0, sdf::Vertex::kLine}};
    EXPECT_TRUE(sdf::field(square, 0.1f, {0, 0, 0, 5}, 128, 20.0f).empty());
    EXPECT_TRUE(sdf::field({}, 0.1f, {0, 0, 5, 5}, 128, 20.0f).empty());
    // A square of 10 pixels (y up in font units, down in the field), padded by 3: 20 levels
    // a pixel, above the edge value inside, below outside.
    const std::vector<std::uint8_t> f = sdf::field(square, 0.1f, {-3, -13, 13, 3}, 128, 20.0f);
    ASSERT_EQ(f.size(), 16u * 16u);
    EXPECT_EQ(f[8 * 16 + 8], 128 + 90);  // the middle's pixel, 4.5 pixels from the nearest side
    EXPECT_EQ(f[8 * 16 + 3], 128 + 10);  // just inside the left side
    EXPECT_EQ(f[8 * 16 + 2], 128 - 10);  // just outside it
    EXPECT_EQ(f[0], 57);                 // a corner of the padding, 3.54 pixels off the corner
    EXPECT_EQ(sdf::field(square, 0.1f, {-3, -13, 13, 3}, 128, 60.0f)[0], 0);  // clamped
}

}  // namespace
}  // namespace vantorum
