#include "app/web/WebGlyphs.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "app/web/WebFonts.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "scenes/Captions.h"
#include "ui/LocalizationScript.h"

// clang-format off
// The batches the page has been sent so far, in bytes.
EM_JS(int, vt_glyph_bytes, (), {
    var g = window.vantorumGlyphs;
    var n = 0;
    if (g) for (var i = 0; i < g.length; ++i) n += g[i].byteLength;
    return n;
});

EM_JS(void, vt_take_glyphs, (std::uint8_t* to), {
    var g = window.vantorumGlyphs;
    for (var i = 0; i < g.length; ++i) {
        HEAPU8.set(new Uint8Array(g[i]), to);
        to += g[i].byteLength;
    }
    g.length = 0;
});

EM_JS(int, vt_glyphs_coming, (), { return window.vantorumGlyphWorker ? 1 : 0; });
// clang-format on

namespace vantorum {

namespace {

constexpr std::size_t kBatch = 8;

using Order = std::vector<std::pair<bool, char32_t>>;  // bold, character

void add(Order& order, bool bold, const char* utf8) {
    for (const char32_t c : decodeUtf8(utf8))
        if (c != U' ' && std::find(order.begin(), order.end(), std::pair{bold, c}) == order.end())
            order.emplace_back(bold, c);
}

// The first screen's letters in either language: its title and buttons are bold, the
// subtitle and the hints regular.
Order firstScreen() {
    Order o;
    namespace cap = captions;
    for (const cap::Caption& c : {cap::kIntroTitle, cap::kPlay, cap::kIntroStore, cap::kQuit}) {
        add(o, true, c.en);
        add(o, true, c.de);
    }
    add(o, false, cap::kIntroSubtitle.en);
    add(o, false, cap::kIntroSubtitle.de);
    FakeDevice device;
    Platform platform;
    platform.device = &device;
    for (const char* language : {"English", "German"}) {
        device.language = language;
        add(o, false, LocalizationScript::Hint_1(platform).c_str());
        add(o, false, LocalizationScript::Hint_2(platform).c_str());
    }
    return o;
}

// Every other character of the game's texts, in both faces.
Order later(const Order& first) {
    Order o;
    for (const bool bold : {false, true})
        for (const char32_t c : Font::commonCharacters())
            if (std::find(first.begin(), first.end(), std::pair{bold, c}) == first.end())
                o.emplace_back(bold, c);
    return o;
}

const Order& bakeOrder(bool afterFirstFrame) {
    static const Order first = firstScreen();
    static const Order rest = later(first);
    return afterFirstFrame ? rest : first;
}

}  // namespace

bool takeWebGlyphs(Renderer& renderer) {
    const int n = vt_glyph_bytes();
    if (n > 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
        vt_take_glyphs(bytes.data());
        if (!renderer.adoptGlyphs(bytes.data(), bytes.size()))
            logLine("vantorum: the page's glyph worker sent damaged glyphs; the game bakes them");
    }
    return vt_glyphs_coming() != 0;
}

}  // namespace vantorum

// Called by the page's worker in its own copy of the game: the `batch`th few glyphs of the
// first screen's, or with `later` of the rest (the worker bakes those once the first frame
// is drawn, so as not to compete with the start), as Font::exportGlyphs bytes after their
// length (4 bytes); null past the last batch.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* vantorum_bake_glyphs(int batch, int later) {
    using vantorum::Font;
    static Font font;
    static std::vector<std::uint8_t> out;
    if (!font.loaded() && !font.load(vantorum::webRegularFont(), vantorum::webBoldFont()))
        return nullptr;
    const auto& order = vantorum::bakeOrder(later != 0);
    const std::size_t first = static_cast<std::size_t>(std::max(batch, 0)) * vantorum::kBatch;
    if (batch < 0 || first >= order.size()) return nullptr;
    const std::size_t last = std::min(order.size(), first + vantorum::kBatch);
    out.assign(4, 0);
    for (std::size_t i = first; i < last; ++i) {
        const auto bytes = font.exportGlyphs({order[i].second}, order[i].first);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    const auto size = static_cast<std::uint32_t>(out.size() - 4);
    std::memcpy(out.data(), &size, sizeof size);
    return out.data();
}
