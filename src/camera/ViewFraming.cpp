#include "camera/ViewFraming.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantorum {

namespace {

float distanceTo(const Rect& r, Vec2 c) {
    const float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.w)});
    const float dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

// Steps of the search: zooms this far apart, shifts on a grid this many cells a side.
constexpr float kZoomStep = 0.05f;
constexpr int kShiftCells = 24;
// Of the largest zoom that clears everything this much is taken, to leave room around.
constexpr float kZoomShare = 0.92f;
// Clearance beyond this share of the screen's short side counts no more; then a pixel of
// room weighs as much as this many pixels of the view's middle off the screen's.
constexpr float kEnoughRoom = 0.06f;
constexpr float kCentring = 0.25f;

float anchorRadius(const Framing& f, std::size_t i) {
    return i < f.anchorRadii.size() ? f.anchorRadii[i] : 0.0f;
}

}  // namespace

Vec2 throughLens(Vec2 p, const LensSetting& lens, float w, float h) {
    const Vec2 c{w * 0.5f, h * 0.5f};
    return Vec2{c.x + lens.zoom * (p.x - c.x) + lens.shift.x * c.x,
                c.y + lens.zoom * (p.y - c.y) - lens.shift.y * c.y};
}

int framingFaults(const Framing& f, const LensSetting& lens, bool withSideRoom, float* room) {
    const float w = f.screenW, h = f.screenH;
    int faults = 0;
    float least = 1e30f;
    float left = 1e30f, right = -1e30f;
    std::vector<Vec2> at;
    at.reserve(f.targets.size());
    for (const FramingTarget& t : f.targets) {
        const Vec2 q = throughLens(t.point, lens, w, h);
        at.push_back(q);
        const float edgeRoom =
            std::min({q.x - t.radius, w - q.x - t.radius, q.y - t.radius, h - q.y - t.radius}) -
            f.edge;
        least = std::min(least, edgeRoom);
        if (edgeRoom < 0.0f) ++faults;
        for (const Rect& o : f.obstacles) {
            const float d = distanceTo(o, q) - t.radius;
            least = std::min(least, d);
            if (d < 0.0f) ++faults;
        }
        left = std::min(left, q.x - t.radius);
        right = std::max(right, q.x + t.radius);
    }
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size(); ++j) {
            const float d = glm::distance(at[i], at[j]) - f.targets[i].radius - f.targets[j].radius;
            if (d < 0.0f) ++faults;
        }
    for (std::size_t i = 0; i < f.anchors.size(); ++i) {
        const Vec2 q = throughLens(f.anchors[i], lens, w, h);
        const float r = anchorRadius(f, i) * lens.zoom;
        if (q.x - r < 0.0f || q.y - r < 0.0f || q.x + r > w || q.y + r > h) ++faults;
        for (const Rect& o : f.obstacles)
            if (o.contains(q)) ++faults;
    }
    if (withSideRoom && !f.targets.empty() && (left < f.sideRoom || right > w - f.sideRoom))
        ++faults;
    if (room) *room = least;
    return faults;
}

LensSetting frameView(const Framing& f) {
    const LensSetting none;
    const float w = f.screenW, h = f.screenH;
    if (f.targets.empty() || w <= 0.0f || h <= 0.0f) return none;
    if (f.keepIfClear && framingFaults(f, none) == 0) return none;

    // The box of everything the view shows, without a lens.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    auto grow = [&](Vec2 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const FramingTarget& t : f.targets) grow(t.point);
    for (const Vec2 a : f.anchors) grow(a);
    const Vec2 c{w * 0.5f, h * 0.5f};
    // Where the view's middle goes: the screen's, or that of its free part.
    const Vec2 aim = f.free.w > 0.0f && f.free.h > 0.0f
                         ? Vec2{f.free.x + f.free.w * 0.5f, f.free.y + f.free.h * 0.5f}
                         : c;

    struct Best {
        LensSetting lens;
        int faults = INT_MAX;
        float score = -1e30f;
    };
    Best fewest;                // the fewest faults, where nothing clears
    std::vector<Best> clearAt;  // per zoom step, the best clear setting (faults 0)
    Best cheapest;              // keeping: the clear setting nearest to none
    const int steps = static_cast<int>(std::round((f.maxZoom - f.minZoom) / kZoomStep));
    for (int s = steps; s >= 0; --s) {
        const float z = f.minZoom + kZoomStep * static_cast<float>(s);
        // Shifts that keep the whole box on the screen.
        float loX = -(c.x + z * (minX - c.x)), hiX = w - (c.x + z * (maxX - c.x));
        float loY = -(c.y + z * (minY - c.y)), hiY = h - (c.y + z * (maxY - c.y));
        if (loX > hiX) loX = hiX = (loX + hiX) * 0.5f;
        if (loY > hiY) loY = hiY = (loY + hiY) * 0.5f;
        Best atZoom;
        for (int i = 0; i <= kShiftCells; ++i)
            for (int j = 0; j <= kShiftCells; ++j) {
                const float sx = loX + (hiX - loX) * static_cast<float>(i) / kShiftCells;
                const float sy = loY + (hiY - loY) * static_cast<float>(j) / kShiftCells;
                const LensSetting lens{z, Vec2{sx / c.x, -sy / c.y}};
                float room = 0.0f;
                const int faults = framingFaults(f, lens, true, &room);
                const float change =
                    2.0f * std::fabs(z - 1.0f) + std::fabs(sx) / w + std::fabs(sy) / h;
                // Of equally flawed settings: kept, the nearest to none; else the roomiest.
                const float score = f.keepIfClear ? -change : room;
                if (faults < fewest.faults || (faults == fewest.faults && score > fewest.score))
                    fewest = {lens, faults, score};
                if (faults != 0) continue;
                // Room enough, then the view's middle nearest the screen's.
                const Vec2 mid =
                    throughLens(Vec2{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}, lens, w, h);
                const float fit = std::min(room, kEnoughRoom * std::min(w, h)) -
                                  kCentring * glm::distance(mid, aim);
                if (fit > atZoom.score) atZoom = {lens, 0, fit};
                if (-change > cheapest.score) cheapest = {lens, 0, -change};
            }
        if (atZoom.faults == 0) clearAt.push_back(atZoom);
    }
    if (f.keepIfClear) return cheapest.faults == 0 ? cheapest.lens : fewest.lens;
    if (clearAt.empty()) return fewest.lens;
    // clearAt runs from the largest zoom down.
    const float wanted = clearAt.front().lens.zoom * kZoomShare;
    for (const Best& b : clearAt)
        if (b.lens.zoom <= wanted + 1e-4f) return b.lens;
    return clearAt.front().lens;
}

}  // namespace vantorum
