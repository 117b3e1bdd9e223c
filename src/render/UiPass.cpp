/*
 * Turns scene objects into sprites and text for the 2D batch, all in framebuffer pixels. The
 * constructor works out the scales; labels3D projects world positions straight to framebuffer
 * pixels, while markers and widgets start from screen coordinates and pass through toFramebuffer.
 * The widget walk hands rectangle and dimming down by value but keeps the canvas's scale and
 * orientation in members, so uiScale() afterwards tells that of the last canvas walked.
 */
#include "render/UiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace vantorum {

namespace {
Color dimmed(Color c, float dim) {
    return {c.r * dim, c.g * dim, c.b * dim, c.a};
}
}  // namespace

UiPass::UiPass(Batch2D& batch, const Font& font, float screenW, float screenH, float fbW, float fbH)
    : batch_(batch), font_(font), screenW_(screenW), screenH_(screenH), fbW_(fbW), fbH_(fbH) {
    // A screen size of zero or less takes the framebuffer's, so the scale for that axis comes out
    // as 1.
    if (screenW_ <= 0.0f) screenW_ = fbW_;
    if (screenH_ <= 0.0f) screenH_ = fbH_;
    sx_ = screenW_ > 0.0f ? fbW_ / screenW_ : 1.0f;
    sy_ = screenH_ > 0.0f ? fbH_ / screenH_ : 1.0f;
    layoutScale_ = Canvas::scaleFor(screenW_, screenH_);
    // The smaller axis scale keeps letters and corners from outgrowing a stretched screen: sx_ 2,
    // sy_ 1.5 and a layout scale of 1 give 1.5.
    uiScale_ = layoutScale_ * std::min(sx_, sy_);
}

void UiPass::labels3D(const Scene& scene, const glm::mat4& viewProj) {
    for (const TextLabel3D* label : scene.findAll<TextLabel3D>()) {
        const GameObject* o = label->gameObject();
        if (!o || o->pendingDestroy() || label->text.empty() || label->color.a <= 0.0f ||
            label->onDisplay)
            continue;
        glm::vec4 clip = viewProj * glm::vec4(o->position(), 1.0f);
        if (clip.w <= 0.05f) continue;  // behind the camera
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        if (ndc.z > 1.0f || std::abs(ndc.x) > 1.5f || std::abs(ndc.y) > 1.5f) continue;
        // Pixel height of one world-sized line at that depth.
        float px = label->size * viewProj[1][1] * 0.5f * fbH_ / clip.w;
        // Size 2, viewProj[1][1] 1.5, fbH_ 1000 and clip.w 50 give 30 px; at that height anything
        // above 80 is held at 80.
        if (px < 7.0f) continue;
        px = std::min(px, fbH_ * 0.08f);
        float x = (ndc.x * 0.5f + 0.5f) * fbW_;
        float y = (0.5f - ndc.y * 0.5f) * fbH_;
        float lines =
            1.0f + static_cast<float>(std::count(label->text.begin(), label->text.end(), '\n'));
        // Centred on the projected point: two lines of 30 px start 36 above y and span 72.
        Rect box{x - fbW_, y - px * lines * 0.6f, fbW_ * 2.0f, px * lines * 1.2f};
        batch_.text(font_, label->text, box, label->color, px, TextAlign::Center, true,
                    std::max(1.5f, px * 0.08f), false, false);
    }
}

void UiPass::markers(const std::vector<GuiDraw>& draws) {
    for (const GuiDraw& d : draws)
        batch_.sprite(d.texture, toFramebuffer(d.rect), {1, 1, 1, 1}, 0.0f);
}

void UiPass::widgets(const Scene& scene) {
    Rect screen{0.0f, 0.0f, screenW_, screenH_};
    for (const GameObject* root : scene.roots()) walk(*root, screen, false, 1.0f);
}

void UiPass::walk(const GameObject& o, Rect parent, bool inCanvas, float dim) {
    if (!o.activeSelf() || o.pendingDestroy()) return;
    Rect rect = parent;
    if (const Canvas* canvas = o.get<Canvas>()) {
        const CanvasLayout c = canvas->layout(screenW_, screenH_);
        rect = c.area;
        // Set before the children are walked, as their placeIn and font sizes read these members.
        layoutScale_ = c.scale;
        uiScale_ = layoutScale_ * std::min(sx_, sy_);
        landscape_ = c.landscape;
        inCanvas = true;
    } else if (const Widget* w = o.get<Widget>()) {
        rect = w->placeIn(parent, layoutScale_, landscape_);
    }
    if (inCanvas) {
        // The darker value also goes down to the children, so a held button's caption darkens with
        // its plate.
        if (const Button* b = o.get<Button>(); b && b->pressed) dim *= 0.68f;
        Rect fb = toFramebuffer(rect);
        if (const Image* img = o.get<Image>())
            batch_.sprite(img->sprite, fb, dimmed(img->color, dim), img->cornerRadius * uiScale_);
        if (const Toggle* t = o.get<Toggle>()) batch_.toggleSwitch(fb, t->isOn, dim);
        if (const TextLabel* l = o.get<TextLabel>(); l && !l->text.empty()) {
            // A thin dark edge keeps letters readable where they cross a bright sun.
            float px = l->fontSize * uiScale_;
            batch_.text(font_, l->text, fb, dimmed(l->color, dim), px, l->align, l->bold,
                        std::max(1.0f, px * 0.05f));
        }
    }
    for (const GameObject* child : o.children()) walk(*child, rect, inCanvas, dim);
}

}  // namespace vantorum
