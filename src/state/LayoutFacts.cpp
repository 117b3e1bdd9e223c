/*
 * Answers layout questions about one screen: what kind a widget is, where it lies, how its text
 * comes out and whether a tap reaches it. Rectangles and tap hits are delegated to the widget
 * model, text to the font's own layout. One font and one cache of text results are shared by the
 * whole process, so every ScreenLayout profits from texts laid out earlier. The font is either
 * handed over through useFont() or looked for on disk at the first request.
 */
#include "state/LayoutFacts.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMeasure.h"
#include "render/Font.h"

namespace vantorum::state {

namespace {

#if !defined(__EMSCRIPTEN__)
// C stdio rather than streams: streams would add to a build's size.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char buf[16384];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    // An empty file counts as unreadable, just like one that can't be opened.
    return !out.empty();
}
#endif

struct FontHolder {
    std::unique_ptr<Font> font;
    bool tried = false;
};

FontHolder& holder() {
    static FontHolder h;
    return h;
}

// Laying a text out costs far more than a state, and a screen's texts change seldom.
struct TextKey {
    // Only a view: a key stored in the cache must point at a string that lives as long as its
    // entry.
    std::string_view text;
    float size, w, h;
    bool bold;
    bool operator==(const TextKey&) const = default;
};
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextKey& k) const {
        std::size_t x = std::hash<std::string_view>{}(k.text);
        for (float v : {k.size, k.w, k.h}) x = x * 1000003u ^ std::hash<float>{}(v);
        return x ^ (k.bold ? 0x9e3779b9u : 0u);
    }
};
struct Cache {
    // The keys' texts live in `texts`, which never moves them (a node-based list).
    std::unordered_map<std::string, char> texts;
    std::unordered_map<TextKey, TextFacts, KeyHash> facts;
};
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

void useFont(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold) {
    auto font = std::make_unique<Font>();
    // A failed load leaves no font at all, and since `tried` is set below, the disk is not
    // searched afterwards.
    if (!font->load(std::move(regular), std::move(bold))) font.reset();
    holder().font = std::move(font);
    holder().tried = true;
    // The cached facts were measured with the previous font.
    cache().facts.clear();
}

const TextMeasure& textMeasure() {
    static const FunctionTextMeasure measure([](std::string_view t, float px, bool bold) {
        // Asked for on each call, so the one static measure follows a later useFont().
        const Font* font = textFont();
        return font ? font->measure(t, px, bold) : 0.0f;
    });
    return measure;
}

const Font* textFont() {
    FontHolder& h = holder();
    if (!h.tried) {
        // Set before the search, so a failed one is not repeated at every measurement.
        h.tried = true;
#if !defined(__EMSCRIPTEN__)  // the page has no files: it gives its font by useFont()
        std::vector<std::string> dirs;
        if (const char* d = std::getenv("VANTORUM_FONT_DIR")) dirs.emplace_back(d);
        for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                              "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
            dirs.emplace_back(d);
        for (const auto& d : dirs) {
            std::vector<std::uint8_t> regular, bold;
            if (!readFile(d + "/DejaVuSans.ttf", regular)) continue;
            // The bold face is optional; the regular one decides whether a folder counts.
            if (!readFile(d + "/DejaVuSans-Bold.ttf", bold)) bold.clear();
            auto font = std::make_unique<Font>();
            if (font->load(std::move(regular), std::move(bold))) h.font = std::move(font);
            // The first folder with a readable regular face ends the search, even if the font
            // fails to load.
            break;
        }
#endif
    }
    return h.font.get();
}

const std::string& kindName(WidgetKind kind) {
    // In the order of WidgetKind, whose value is the index.
    static const std::string names[] = {"button", "text", "image", "toggle", "panel"};
    return names[static_cast<int>(kind)];
}

// The first match wins, so a button that also has an image is still a Button.
WidgetKind kindOf(const GameObject& o) {
    if (o.get<Toggle>()) return WidgetKind::Toggle;
    if (o.get<Button>()) return WidgetKind::Button;
    if (o.get<TextLabel>()) return WidgetKind::Text;
    if (const Image* img = o.get<Image>(); img && img->sprite != "panel") return WidgetKind::Image;
    return WidgetKind::Panel;
}

// Tap candidates are gathered once here, while rect() asks the widget model anew: after the scene
// changes, build a new layout.
ScreenLayout::ScreenLayout(const Scene& scene, float screenW, float screenH)
    : w_(screenW),
      h_(screenH),
      scale_(Canvas::scaleFor(screenW, screenH)),
      candidates_(widgets::tapCandidates(scene, screenW, screenH)) {}

Rect ScreenLayout::rect(const GameObject& object) const {
    return widgets::screenRect(object, w_, h_);
}

TextFacts ScreenLayout::text(const TextLabel& label) const {
    const Font* font = textFont();
    if (!font || label.text.empty() || !label.gameObject()) return {};
    const Rect box = rect(*label.gameObject());
    // As the renderer draws it: the reference size scaled to the screen, wrapped and fitted.
    const TextKey key{label.text, label.fontSize * scale_, box.w, box.h, label.bold};
    Cache& c = cache();
    if (auto it = c.facts.find(key); it != c.facts.end()) return it->second;
    if (c.facts.size() > 4096) {  // texts with changing numbers come and go
        // Facts go first, because their keys view the strings in `texts`.
        c.facts.clear();
        c.texts.clear();
    }
    const Font::Layout lay = font->layout(label.text, box, key.size, label.align, label.bold);
    TextFacts facts{lay.sizePx, lay.lines, lay.width, lay.height};
    auto [text, fresh] = c.texts.try_emplace(label.text, 0);
    (void)fresh;
    TextKey kept = key;
    // The lookup key views the caller's label, which may change or vanish; the stored key views
    // the cache's own copy.
    kept.text = text->first;
    c.facts.emplace(kept, facts);
    return facts;
}

bool ScreenLayout::reachable(const GameObject& object) const {
    const Rect r = rect(object);
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return widgets::topInteractiveAmong(candidates_, centre) == &object;
}

// Probes 5 by 5 points at 10, 30, 50, 70 and 90 percent of each side: for x = 100 and w = 200 that
// is 120, 160, 200, 240 and 280.
bool ScreenLayout::reachableAnywhere(const GameObject& object) const {
    const Rect r = rect(object);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const Vec2 at{r.x + r.w * (0.1f + 0.2f * static_cast<float>(i)),
                          r.y + r.h * (0.1f + 0.2f * static_cast<float>(j))};
            if (widgets::topInteractiveAmong(candidates_, at) == &object) return true;
        }
    return false;
}

}  // namespace vantorum::state
