#include "app/web/WebGlyphs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "render/Font.h"

namespace vantorum {

namespace {

// Letters first, the small ones by how often English and German use them, in runs of a dozen
// of each face: what the first screen shows comes early.
constexpr std::size_t kRun = 12;

std::vector<char32_t> bakeOrder() {
    std::vector<char32_t> order;
    for (char c : std::string_view("enitarsolhdcugmbfpwkvzyxjq")) order.push_back(c);
    for (char c : std::string_view("SEATDMIPRNBGLCFHKWOVUZJYXQ")) order.push_back(c);
    for (char32_t c : Font::commonCharacters())
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

}  // namespace

bool bakeWebGlyph(Renderer& renderer, int index) {
    static const std::vector<char32_t> order = bakeOrder();
    if (index < 0) return false;
    const auto i = static_cast<std::size_t>(index);
    // Run r of the regular face, then the same characters bold.
    const std::size_t run = i / (2 * kRun), at = run * kRun + i % kRun;
    const bool bold = (i / kRun) % 2 == 1;
    if (run * kRun >= order.size()) return false;
    if (at < order.size()) renderer.bakeGlyphs({order[at]}, bold);
    return true;
}

}  // namespace vantorum
