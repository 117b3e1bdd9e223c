#include "render/ScreenRegions.h"

#include <algorithm>
#include <cmath>

namespace vantorum {

PixelRect screenBounds(const glm::mat4& clip, Vec3 lo, Vec3 hi, int fbW, int fbH) {
    // Only what lies in front of the camera's plane is drawn (the near plane is further
    // still): the box is cut there, its corners in front and its edges' crossings projected.
    constexpr float kFront = 1e-5f;
    glm::vec4 corners[8];
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] =
            clip * glm::vec4((corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                             (corner & 4) != 0 ? hi.z : lo.z, 1.0f);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool any = false;
    auto add = [&](const glm::vec4& p) {
        const float nx = p.x / p.w, ny = p.y / p.w;
        x0 = std::min(x0, nx);
        x1 = std::max(x1, nx);
        y0 = std::min(y0, ny);
        y1 = std::max(y1, ny);
        any = true;
    };
    for (int a = 0; a < 8; ++a) {
        const glm::vec4& p = corners[a];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.w))
            return PixelRect{0, 0, std::max(fbW, 0), std::max(fbH, 0)};
        if (p.w > kFront) add(p);
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            if (b == a) continue;
            const glm::vec4& q = corners[b];
            if ((p.w > kFront) == (q.w > kFront)) continue;
            add(p + (q - p) * ((kFront - p.w) / (q.w - p.w)));
        }
    }
    if (!any) return PixelRect{};
    // Normalised device coordinates to pixels, y down; a pixel's square wholly.
    const float w = static_cast<float>(fbW), h = static_cast<float>(fbH);
    auto column = [&](float n) { return (n + 1.0f) * 0.5f * w; };
    auto row = [&](float n) { return (1.0f - n) * 0.5f * h; };
    const float left = std::floor(column(x0)) - 1.0f, right = std::ceil(column(x1)) + 1.0f;
    const float top = std::floor(row(y1)) - 1.0f, bottom = std::ceil(row(y0)) + 1.0f;
    PixelRect r;
    r.x0 = static_cast<int>(std::clamp(left, 0.0f, w));
    r.x1 = static_cast<int>(std::clamp(right, 0.0f, w));
    r.y0 = static_cast<int>(std::clamp(top, 0.0f, h));
    r.y1 = static_cast<int>(std::clamp(bottom, 0.0f, h));
    if (r.empty()) return PixelRect{};
    return r;
}

void disjointUnion(const std::vector<PixelRect>& rects, std::vector<PixelRect>& out) {
    out.clear();
    thread_local std::vector<int> rows;
    thread_local std::vector<PixelRect> byLeft;
    rows.clear();
    byLeft.clear();
    for (const PixelRect& r : rects) {
        if (r.empty()) continue;
        byLeft.push_back(r);
        rows.push_back(r.y0);
        rows.push_back(r.y1);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::sort(byLeft.begin(), byLeft.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.x0 < b.x0; });
    std::size_t above = 0, aboveCount = 0;  // the previous band's rects in `out`
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const int y0 = rows[i], y1 = rows[i + 1];
        const std::size_t start = out.size();
        // The columns of the rects across this band, joined where they touch or overlap.
        for (const PixelRect& r : byLeft) {
            if (r.y0 > y0 || r.y1 < y1) continue;
            if (out.size() > start && r.x0 <= out.back().x1)
                out.back().x1 = std::max(out.back().x1, r.x1);
            else
                out.push_back({r.x0, y0, r.x1, y1});
        }
        const std::size_t count = out.size() - start;
        bool same = count > 0 && count == aboveCount;
        for (std::size_t k = 0; same && k < count; ++k) {
            const PixelRect& a = out[above + k];
            const PixelRect& b = out[start + k];
            same = a.x0 == b.x0 && a.x1 == b.x1 && a.y1 == b.y0;
        }
        if (same) {
            for (std::size_t k = 0; k < count; ++k) out[above + k].y1 = y1;
            out.resize(start);
        } else {
            above = start;
            aboveCount = count;
        }
    }
}

void starsInView(const std::vector<StarVertex>& stars, const glm::mat4& clip, float pixelScale,
                 int fbW, int fbH, std::vector<std::uint16_t>& out) {
    out.clear();
    if (fbW <= 0 || fbH <= 0) return;
    // The star shader's point size; a point beside the screen by less than its half size
    // still shows a part (four pixels to spare for the GPU's rounding).
    constexpr float kSpare = 4.0f;
    for (std::size_t i = 0; i < stars.size() && i <= 0xFFFF; ++i) {
        const glm::vec4 p = clip * glm::vec4(stars[i].direction, 1.0f);
        if (!(p.w > 0.0f)) continue;
        const float size = std::max(1.5f, stars[i].size * pixelScale) + kSpare;
        if (std::abs(p.x) <= p.w * (1.0f + size / static_cast<float>(fbW)) &&
            std::abs(p.y) <= p.w * (1.0f + size / static_cast<float>(fbH)))
            out.push_back(static_cast<std::uint16_t>(i));
    }
}

bool hiddenBehindBall(Vec3 centre, float radius, Vec3 farCentre, float farRadius) {
    const double near = glm::length(glm::dvec3(centre)), far = glm::length(glm::dvec3(farCentre));
    if (!(radius > 0.0f) || !(farRadius >= 0.0f) || !(near > radius) || !(far > farRadius))
        return false;
    // The near ball's side facing the camera is nearer than its centre: a ball wholly
    // further than that centre is behind it wherever the near one covers it.
    if (!(far - farRadius > near)) return false;
    // The rays that meet a ball form a cone: the far ball's must lie inside the near one's.
    const double cosApart =
        std::clamp(glm::dot(glm::dvec3(centre), glm::dvec3(farCentre)) / (near * far), -1.0, 1.0);
    return std::acos(cosApart) + std::asin(farRadius / far) < std::asin(radius / near);
}

}  // namespace vantorum
