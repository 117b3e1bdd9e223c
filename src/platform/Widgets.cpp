/*
 * Turns anchored widgets into screen rectangles and finds which of them a tap meets.
 * Canvas::layoutFor settles the area, scale and orientation; widgets::screenRect then applies
 * Widget::placeIn from the outermost widget below the canvas down to the object, each result
 * serving as the parent of the next. The queries for the topmost interactive object test such
 * rectangles in scene order and let the last hit win, then climb from it to the Button or Toggle
 * that takes the tap.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <array>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace vantorum {

CanvasLayout Canvas::layoutFor(float screenW, float screenH, Insets insets) {
    CanvasLayout c;
    // Insets larger than the screen leave an empty area rather than a negative one.
    const float left = std::clamp(insets.left, 0.0f, screenW);
    const float top = std::clamp(insets.top, 0.0f, screenH);
    // Negative right and bottom insets count as 0, and insets that together exceed the screen give
    // an area of zero size.
    c.area = Rect{left, top, std::max(0.0f, screenW - left - std::max(0.0f, insets.right)),
                  std::max(0.0f, screenH - top - std::max(0.0f, insets.bottom))};
    c.landscape = c.area.w > c.area.h;
    // The smaller ratio wins, so both reference sides fit: 1080 x 2400 upright gives min(1, 1.25)
    // = 1, and 2400 x 1080 sideways gives min(1, 1.5) = 1. A square area counts as upright.
    c.scale = c.landscape ? std::min(c.area.h / kReferenceWidth, c.area.w / kReferenceWideWidth)
                          : std::min(c.area.w / kReferenceWidth, c.area.h / kReferenceHeight);
    // A window shrunk to nothing still divides by a positive scale.
    if (!(c.scale > 0.0f)) c.scale = 1e-3f;
    return c;
}

float Canvas::scaleFor(float screenW, float screenH) {
    return layoutFor(screenW, screenH).scale;
}

CanvasLayout Canvas::layout(float screenW, float screenH) const {
    const GameObject* o = gameObject();
    // The insets are read on each call, so a change of them shows in the next layout.
    return layoutFor(screenW, screenH, o ? o->scene().platform().safeArea : Insets{});
}

Widget Widget::at(float ax, float ay, float dx, float dy, float w, float h) {
    Widget r;
    r.anchorMin = r.anchorMax = Vec2{ax, ay};
    // Half the size goes to either side of the moved centre: dx 10 and w 200 give offsets of -90
    // and 110.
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

Widget Widget::orWide(const Widget& landscape) const {
    Widget r = *this;
    // Only the other widget's four fields are taken; a `wide` of its own is dropped.
    r.wide = landscape.placement();
    return r;
}

Rect Widget::placeIn(Rect p, float scale, bool landscape) const {
    const Placement own{anchorMin, anchorMax, offsetMin, offsetMax};
    const Placement& pl = landscape && wide ? *wide : own;
    // Anchors grow with the parent, offsets with the canvas scale: in a parent 800 wide at x 100,
    // anchor 0.5 and offset 20 at scale 0.5 give 100 + 400 + 10 = 510.
    float x0 = p.x + pl.anchorMin.x * p.w + pl.offsetMin.x * scale;
    float y0 = p.y + pl.anchorMin.y * p.h + pl.offsetMin.y * scale;
    float x1 = p.x + pl.anchorMax.x * p.w + pl.offsetMax.x * scale;
    float y1 = p.y + pl.anchorMax.y * p.h + pl.offsetMax.y * scale;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Widget::screenRect(float screenW, float screenH) const {
    if (gameObject()) return widgets::screenRect(*gameObject(), screenW, screenH);
    // Without an object there are no ancestors to place it in, so the whole screen without insets
    // serves as the parent.
    const CanvasLayout c = Canvas::layoutFor(screenW, screenH);
    return placeIn(c.area, c.scale, c.landscape);
}

namespace widgets {

void placeAt(GameObject& object, Rect r, float screenW, float screenH) {
    Widget* w = object.get<Widget>();
    if (!w) return;
    const float scale = Canvas::scaleFor(screenW, screenH);
    if (scale <= 0.0f) return;
    const Rect parent = object.parent() ? screenRect(*object.parent(), screenW, screenH)
                                        : Rect{0.0f, 0.0f, screenW, screenH};
    w->anchorMin = w->anchorMax = Vec2{0.0f, 0.0f};
    w->offsetMin = Vec2{(r.x - parent.x) / scale, (r.y - parent.y) / scale};
    w->offsetMax = Vec2{(r.x + r.w - parent.x) / scale, (r.y + r.h - parent.y) / scale};
}

Rect screenRect(const GameObject& object, float screenW, float screenH) {
    // Collect the widgets from the object up to the canvas, then place them top down. The
    // chain is a few widgets deep: kept on the stack, since labels are placed every frame.
    constexpr std::size_t kOnStack = 16;
    std::array<const Widget*, kOnStack> near{};
    std::vector<const Widget*> far;  // only for a deeper chain
    std::size_t n = 0;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // The canvas test comes first, so a Widget on the canvas object itself takes no part.
        if ((canvas = o->get<Canvas>())) break;
        if (auto* w = o->get<Widget>()) {
            if (n < kOnStack)
                near[n] = w;
            else
                far.push_back(w);
            ++n;
        }
    }
    const CanvasLayout c =
        canvas ? canvas->layout(screenW, screenH) : Canvas::layoutFor(screenW, screenH);
    Rect r = c.area;
    // The walk stored the object first, so counting down starts at the outermost widget. With n =
    // 18 the order is far[1], far[0], then near[15] to near[0]; with n = 0 the canvas area is the
    // answer.
    for (std::size_t i = n; i-- > 0;)
        r = (i < kOnStack ? near[i] : far[i - kOnStack])->placeIn(r, c.scale, c.landscape);
    return r;
}

TextLabel* firstLabel(GameObject* object) {
    if (!object) return nullptr;
    auto labels = object->getInChildren<TextLabel>();
    return labels.empty() ? nullptr : labels.front();
}

namespace {
bool interactive(const GameObject& o) {
    const Button* b = o.get<Button>();
    // An inert button does not count, but a Toggle on the same object still does.
    return (b && !b->inert) || o.get<Toggle>();
}
// The Button or Toggle object that owns the topmost widget under a point, or null.
GameObject* interactiveOwner(GameObject* top) {
    for (GameObject* o = top; o; o = o->parent()) {
        // Tested before the canvas check, so a Button or Toggle on the canvas object itself is
        // still found.
        if (interactive(*o)) return o;
        if (o->get<Canvas>()) break;
    }
    return nullptr;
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
        // A widget with blocksTaps off lets the tap through to what lies under it, unless it is
        // itself a live Button or Toggle.
        if (o->pendingDestroy() || !(w->blocksTaps || interactive(*o))) continue;
        // The loop must run to the end: a later widget lies on top and replaces an earlier hit.
        if (screenRect(*o, screenW, screenH).contains(point)) top = o;
    }
    return interactiveOwner(top);
}

std::vector<TapCandidate> tapCandidates(const Scene& scene, float screenW, float screenH) {
    std::vector<TapCandidate> out;
    for (auto* w : scene.findAll<Widget>()) {
        GameObject* o = w->gameObject();
        // This has to stay the same test as in topInteractiveAt, or the two ways of asking would
        // disagree.
        if (o->pendingDestroy() || !(w->blocksTaps || interactive(*o))) continue;
        // The rectangle is measured now and the pointer is a bare one, so the list holds only
        // while layout and objects stay as they are.
        out.push_back({o, screenRect(*o, screenW, screenH)});
    }
    return out;
}

GameObject* topInteractiveAmong(const std::vector<TapCandidate>& candidates, Vec2 point) {
    GameObject* top = nullptr;
    for (const TapCandidate& c : candidates)
        if (c.rect.contains(point)) top = c.object;
    // Owners are looked up at this point, so a button that turned inert after the candidates were
    // collected is passed over.
    return interactiveOwner(top);
}

std::vector<Button*> buttonsNamed(const Scene& scene, const std::string& handler) {
    std::vector<Button*> out;
    // Inert buttons are included, and the name must match exactly.
    for (auto* b : scene.findAll<Button>())
        if (b->onClick.name == handler && !b->gameObject()->pendingDestroy()) out.push_back(b);
    return out;
}

}  // namespace widgets
}  // namespace vantorum
