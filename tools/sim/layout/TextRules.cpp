#include "Scan.h"

#include <algorithm>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "render/SpriteTones.h"

namespace vantorum::sim::layout {

// Meaningful pictures against their ground, and every text: its box, lines, size, what
// covers it and its contrast.
void textRules(Scan& s) {
    const LayoutRules& rules = s.rules;
    const state::ScreenLayout& layout = s.layout;
    const float dp = s.dp;
    const std::vector<Drawn>& drawn = s.drawn;
    // Pictures that carry meaning (rank stones, locks, stars) against their ground, by the
    // weaker measure for graphics.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Image* img = drawn[i].object->get<Image>();
        Rect shape;
        if (!img || img->color.a <= 0.05f || !shapeOf(*img, drawn[i].rect, shape)) continue;
        const Vec2 centre{shape.x + shape.w * 0.5f, shape.y + shape.h * 0.5f};
        Color behind = groundAt(drawn, i, centre, rules.sky);
        Color ink{img->color.r, img->color.g, img->color.b, 1.0f};
        const Rect r = drawn[i].rect;
        if (img->sprite == "lock" && r.w > r.h * 1.6f) {
            // A wide lock is a plate with a lighter padlock on it, as the renderer tints it.
            behind = blendOver(img->color, behind);
            const Color c = img->color;
            Color tone = spritetones::padlockOnPlate(c);
            tone.a = 0.8f;
            ink = blendOver(tone, behind);
        } else if (img->sprite == "stone") {
            // A stone sits on its own plate of the opposite tone.
            behind = blendOver(spritetones::stonePlate(img->color), behind);
        }
        const float ratio = contrastRatio(ink, behind);
        if (ratio < rules.minIconContrast)
            s.report(drawn[i].object, "icon-contrast",
                     fmt("%.2f:1 (picture %.2f %.2f %.2f", ratio, ink.r, ink.g, ink.b) +
                         fmt(" on %.2f %.2f %.2f), at least %.1f:1", behind.r, behind.g, behind.b,
                             rules.minIconContrast));
    }

    // Texts.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        const TextLabel* label = d.object->get<TextLabel>();
        if (!label || label->text.empty() || label->color.a <= 0.002f) continue;
        const state::TextFacts t = layout.text(*label);
        if (t.lines == 0) continue;  // no font to measure with
        const Rect box = d.rect;
        if (t.width > box.w * 1.001f + 0.5f || t.height > box.h * 1.05f + 0.5f)
            s.report(d.object, "text-box",
                     fmt("block %.0f x %.0f px in a box of %.0f x %.0f", t.width, t.height, box.w,
                         box.h));
        const GameObject* owner = interactiveOwner(d.object);
        const bool caption = owner && owner->get<Button>() &&
                             widgets::firstLabel(const_cast<GameObject*>(owner)) == label;
        const int given =
            1 + static_cast<int>(std::count(label->text.begin(), label->text.end(), '\n'));
        const int allowed = caption ? rules.maxCaptionLines : std::max(given, label->maxLines);
        if (t.lines > allowed)
            s.report(d.object, "lines", fmt("%.0f lines, at most %.0f", t.lines, allowed));
        if (t.fontPx / dp < rules.minTextDp)
            s.report(d.object, "text-size",
                     fmt("%.1f dp (%.1f px), at least %.0f dp", t.fontPx / dp, t.fontPx,
                         rules.minTextDp));

        // A picture over or under the letters themselves.
        float bx = box.x;
        if (label->align == TextAlign::Center) bx = box.x + (box.w - t.width) * 0.5f;
        if (label->align == TextAlign::Right) bx = box.x + box.w - t.width;
        const Rect block{bx, box.y + (box.h - t.height) * 0.5f, t.width, t.height};
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const Drawn& other = drawn[k];
            const Image* img = other.object->get<Image>();
            Rect shape;
            if (!img || img->color.a <= 0.05f || other.object == d.object ||
                !shapeOf(*img, other.rect, shape))
                continue;
            const Rect common = intersection(block, shape);
            if (common.w <= 2.0f || common.h <= 2.0f) continue;
            // Panels drawn between a picture and the text fade the picture; behind a dialog's
            // backdrop and panel little of it is left to see.
            const Vec2 mid{common.x + common.w * 0.5f, common.y + common.h * 0.5f};
            float strength = std::clamp(img->color.a, 0.0f, 1.0f);
            for (std::size_t m = k + 1; m < i; ++m) {
                const Image* ground = drawn[m].object->get<Image>();
                Rect cover;
                if (ground && coverOf(*ground, drawn[m].rect, cover) && cover.contains(mid))
                    strength *= 1.0f - std::clamp(ground->color.a, 0.0f, 1.0f);
            }
            if (strength >= 0.2f)
                s.report(d.object, "covered",
                         "by " + s.nameOf(other.object) +
                             fmt(": %.0f x %.0f px of the text", common.w, common.h));
        }

        // What is behind the text's centre: the pictures drawn before it, bottom up, over
        // the sky.
        const Vec2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
        const Color behind = groundAt(drawn, i + 1, centre, rules.sky);
        // Texts fade in and out; the colour counts at full strength.
        const Color ink{label->color.r, label->color.g, label->color.b, 1.0f};
        const float ratio = contrastRatio(ink, behind);
        if (ratio < rules.minContrast)
            s.report(d.object, "contrast",
                     fmt("%.2f:1 (text %.2f %.2f %.2f", ratio, ink.r, ink.g, ink.b) +
                         fmt(" on %.2f %.2f %.2f), at least %.1f:1", behind.r, behind.g, behind.b,
                             rules.minContrast));
    }
}

}  // namespace vantorum::sim::layout
