#include "platform/Widgets.h"

#include <algorithm>
#include <array>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantorum {

float Canvas::scaleFor(float screenW, float screenH) {
    return std::min(screenW / kReferenceWidth, screenH / kReferenceHeight);
}

Widget Widget::at(float ax, float ay, float dx, float dy, float w, float h) {
    Widget r;
    r.anchorMin = r.anchorMax = Vec2{ax, ay};
    r.offsetMin = Vec2{dx - w / 2.0f, dy - h / 2.0f};
    r.offsetMax = Vec2{dx + w / 2.0f, dy + h / 2.0f};
    return r;
}

Widget Widget::fill(float margin) {
    Widget r;
    r.anchorMin = Vec2{0.0f, 0.0f};
    r.anchorMax = Vec2{1.0f, 1.0f};
    r.offsetMin = Vec2{margin, margin};
    r.offsetMax = Vec2{-margin, -margin};
    return r;
}

Rect Widget::placeIn(Rect p, float scale) const {
    float x0 = p.x + anchorMin.x * p.w + offsetMin.x * scale;
    float y0 = p.y + anchorMin.y * p.h + offsetMin.y * scale;
    float x1 = p.x + anchorMax.x * p.w + offsetMax.x * scale;
    float y1 = p.y + anchorMax.y * p.h + offsetMax.y * scale;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Widget::screenRect(float screenW, float screenH) const {
    if (gameObject()) return widgets::screenRect(*gameObject(), screenW, screenH);
    return placeIn(Rect{0.0f, 0.0f, screenW, screenH}, Canvas::scaleFor(screenW, screenH));
}

namespace widgets {

Rect screenRect(const GameObject& object, float screenW, float screenH) {
    // Collect the widgets from the object up to the canvas, then place them top down. The
    // chain is a few widgets deep: kept on the stack, since labels are placed every frame.
    constexpr std::size_t kOnStack = 16;
    std::array<const Widget*, kOnStack> near{};
    std::vector<const Widget*> far;  // only for a deeper chain
    std::size_t n = 0;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->get<Canvas>()) break;
        if (auto* w = o->get<Widget>()) {
            if (n < kOnStack)
                near[n] = w;
            else
                far.push_back(w);
            ++n;
        }
    }
    float scale = Canvas::scaleFor(screenW, screenH);
    Rect r{0.0f, 0.0f, screenW, screenH};
    for (std::size_t i = n; i-- > 0;)
        r = (i < kOnStack ? near[i] : far[i - kOnStack])->placeIn(r, scale);
    return r;
}

TextLabel* firstLabel(GameObject* object) {
    if (!object) return nullptr;
    auto labels = object->getInChildren<TextLabel>();
    return labels.empty() ? nullptr : labels.front();
}

namespace {
bool interactive(const GameObject& o) {
    return o.get<Button>() || o.get<Toggle>();
}
}  // namespace

bool isPointOverWidget(const Scene& scene, Vec2 point, float screenW, float screenH) {
    for (auto* w : scene.findAll<Widget>()) {
        if (!w->blocksTaps || w->gameObject()->pendingDestroy()) continue;
        if (screenRect(*w->gameObject(), screenW, screenH).contains(point)) return true;
    }
    return false;
}

GameObject* topInteractiveAt(const Scene& scene, Vec2 point, float screenW, float screenH) {
    GameObject* top = nullptr;
    for (auto* w : scene.findAll<Widget>()) {
        GameObject* o = w->gameObject();
        if (o->pendingDestroy() || !(w->blocksTaps || interactive(*o))) continue;
        if (screenRect(*o, screenW, screenH).contains(point)) top = o;
    }
    for (GameObject* o = top; o; o = o->parent()) {
        if (interactive(*o)) return o;
        if (o->get<Canvas>()) break;
    }
    return nullptr;
}

std::vector<Button*> buttonsNamed(const Scene& scene, const std::string& handler) {
    std::vector<Button*> out;
    for (auto* b : scene.findAll<Button>())
        if (b->onClick.name == handler && !b->gameObject()->pendingDestroy()) out.push_back(b);
    return out;
}

}  // namespace widgets
}  // namespace vantorum
