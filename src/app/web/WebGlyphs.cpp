#include "app/web/WebGlyphs.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/web/WebFonts.h"
#include "render/Font.h"

// clang-format off
// The batches the page has received from its worker (index.html), in bytes.
EM_JS(int, vt_glyph_bytes, (), {
    var g = window.vantorumGlyphs;
    var n = 0;
    if (g) for (var i = 0; i < g.length; ++i) n += g[i].length;
    return n;
});

EM_JS(void, vt_copy_glyphs, (std::uint8_t* to), {
    var g = window.vantorumGlyphs;
    for (var i = 0; i < g.length; ++i) {
        HEAPU8.set(g[i], to);
        to += g[i].length;
    }
    g.length = 0;
});

EM_JS(int, vt_glyphs_coming, (), { return window.vantorumGlyphWorker ? 1 : 0; });
// clang-format on

namespace vantorum {

namespace {

constexpr std::size_t kBatch = 12;

// Letters first, the small ones by how often English and German use them: what the first
// screen shows comes early.
std::vector<char32_t> bakeOrder() {
    std::vector<char32_t> order;
    for (char c : std::string_view("enitarsolhdcugmbfpwkvzyxjq")) order.push_back(c);
    for (char c : std::string_view("SEATDMIPRNBGLCFHKWOVUZJYXQ")) order.push_back(c);
    for (char32_t c : Font::commonCharacters())
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

// Batch `batch`'s characters; empty past the last.
std::vector<char32_t> batchOf(int batch) {
    static const std::vector<char32_t> order = bakeOrder();
    const std::size_t first = static_cast<std::size_t>(std::max(batch, 0) / 2) * kBatch;
    if (batch < 0 || first >= order.size()) return {};
    return {order.begin() + static_cast<std::ptrdiff_t>(first),
            order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), first + kBatch))};
}

}  // namespace

bool bakeWebGlyph(Renderer& renderer, int index) {
    takeWebGlyphs(renderer);
    const int batch = index / static_cast<int>(kBatch);
    const std::vector<char32_t> chars = batchOf(batch);
    if (chars.empty()) return false;
    const auto at = static_cast<std::size_t>(index) % kBatch;
    if (at < chars.size()) renderer.bakeGlyphs({chars[at]}, batch % 2 == 1);
    return true;
}

bool takeWebGlyphs(Renderer& renderer) {
    const int n = vt_glyph_bytes();
    if (n > 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
        vt_copy_glyphs(bytes.data());
        renderer.adoptGlyphs(bytes.data(), bytes.size());
    }
    return vt_glyphs_coming() != 0;
}

}  // namespace vantorum

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* vantorum_bake_glyphs(int batch) {
    using vantorum::Font;
    static Font font;
    static std::vector<std::uint8_t> out;
    if (!font.loaded() && !font.load(vantorum::webRegularFont(), vantorum::webBoldFont()))
        return nullptr;
    const std::vector<char32_t> chars = vantorum::batchOf(batch);
    if (chars.empty()) return nullptr;
    const std::vector<std::uint8_t> bytes = font.exportGlyphs(chars, batch % 2 == 1);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    out.resize(sizeof size + bytes.size());
    std::memcpy(out.data(), &size, sizeof size);
    std::copy(bytes.begin(), bytes.end(), out.begin() + sizeof size);
    return out.data();
}
