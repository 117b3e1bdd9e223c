#include "platform/TextMeasure.h"

#include <algorithm>

namespace vantorum {

float EstimatedTextMeasure::width(std::string_view utf8, float sizePx, bool bold) const {
    // Wider than the game's faces draw most letters (about 0.6 em regular, 0.7 bold), so a
    // box sized by it holds the text.
    const float advance = bold ? 0.78f : 0.7f;
    float widest = 0.0f, line = 0.0f;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
        } else if ((c & 0xC0u) != 0x80u) {  // one per code point
            line += advance;
        }
    }
    return std::max(widest, line) * sizePx;
}

float textWidth(const TextMeasure* measure, std::string_view utf8, float sizePx, bool bold) {
    if (measure) {
        const float w = measure->width(utf8, sizePx, bold);
        if (w > 0.0f || utf8.empty()) return w;
    }
    static const EstimatedTextMeasure estimate;
    return estimate.width(utf8, sizePx, bold);
}

}  // namespace vantorum
